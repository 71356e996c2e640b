#include "scene/FloorShortcut.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Point {
    double x = 0, z = 0;
};

double cross(const Point &o, const Point &a, const Point &b)
{
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Counter-clockwise hull (x right, z up), Andrew's monotone chain.
std::vector<Point> convexHull(std::vector<Point> points)
{
    std::sort(points.begin(), points.end(), [](const Point &a, const Point &b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    if (points.size() < 3)
        return points;
    std::vector<Point> hull(2 * points.size());
    std::size_t k = 0;
    for (const Point &p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        const Point &p = points[i];
        while (k >= lower && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    hull.resize(k - 1);
    return hull;
}

struct ClipPoint {
    double x = 0, y = 0, z = 0, w = 0;
};

Point between(const Point &a, const Point &b, double t)
{
    return {a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t};
}

ClipPoint between(const ClipPoint &a, const ClipPoint &b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

// Keeps the part of a convex polygon where a linear distance is >= 0.
template <typename P, typename Distance>
std::vector<P> keepInside(const std::vector<P> &polygon, Distance distance)
{
    std::vector<P> result;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const P &a = polygon[i], &b = polygon[(i + 1) % polygon.size()];
        const double da = distance(a), db = distance(b);
        if (da >= 0)
            result.push_back(a);
        if ((da > 0 && db < 0) || (da < 0 && db > 0))
            result.push_back(between(a, b, da / (da - db)));
    }
    return result;
}

double area(const std::vector<Point> &polygon)
{
    double sum = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point &a = polygon[i], &b = polygon[(i + 1) % polygon.size()];
        sum += a.x * b.z - b.x * a.z;
    }
    return sum / 2;
}

// Triangles covering the square minus a convex counter-clockwise hole around `centre`,
// without overlap: the plane is cut into the sectors between the rays from the centre
// through consecutive hole vertices; in each, the floor between the hole's edge and the
// square's border is convex (sector, square and the edge's outer side all are) and is
// fanned. Neighbouring pieces share their ray edge exactly.
std::vector<std::array<Point, 3>> squareWithHole(double s, const std::vector<Point> &hole, const Point &centre)
{
    auto angle = [&](const Point &p) {
        const double a = std::atan2(p.z - centre.z, p.x - centre.x);
        return a < 0 ? a + 2 * kPi : a;
    };
    auto toBorder = [&](const Point &p) {
        const double dx = p.x - centre.x, dz = p.z - centre.z;
        double t = 1e300;
        if (dx > 0) t = std::min(t, (s - centre.x) / dx);
        if (dx < 0) t = std::min(t, (-s - centre.x) / dx);
        if (dz > 0) t = std::min(t, (s - centre.z) / dz);
        if (dz < 0) t = std::min(t, (-s - centre.z) / dz);
        return Point{centre.x + dx * t, centre.z + dz * t};
    };
    const Point corners[4] = {{s, s}, {-s, s}, {-s, -s}, {s, -s}};
    std::vector<Point> border;
    for (const Point &v : hole)
        border.push_back(toBorder(v));

    std::vector<std::array<Point, 3>> triangles;
    const std::size_t n = hole.size();
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t k = (j + 1) % n;
        const double from = angle(hole[j]);
        double to = angle(hole[k]);
        if (to < from)
            to += 2 * kPi;
        // v_j, out to the border, round the border's corners, in to v_k.
        std::vector<Point> piece = {hole[j], border[j]};
        std::vector<std::pair<double, Point>> inside;
        for (const Point &corner : corners) {
            double a = angle(corner);
            if (a < from)
                a += 2 * kPi;
            if (a > from && a < to)
                inside.emplace_back(a, corner);
        }
        std::sort(inside.begin(), inside.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
        for (const auto &entry : inside)
            piece.push_back(entry.second);
        piece.push_back(border[k]);
        piece.push_back(hole[k]);
        for (std::size_t i = 1; i + 1 < piece.size(); ++i)
            triangles.push_back({piece[0], piece[i], piece[i + 1]});
    }
    return triangles;
}

} // namespace

std::optional<MeshData> buildOpenFloorMesh(const FloorShortcutInput &in)
{
    const double eyeY = in.eye.y;
    const double h0 = in.deepestLayer;
    const double s = in.halfSize;
    if (!(eyeY > in.meshHeight + 1e-3) || std::abs(in.eye.x) >= s || std::abs(in.eye.z) >= s)
        return std::nullopt;

    // Where each line of sight through a corner meets the deepest layer.
    std::vector<Point> hits;
    for (const Vec3 &p : in.occluders) {
        if (!(p.y < eyeY - 1e-3))
            return std::nullopt; // something at or above eye height: its lines of sight miss the floor
        const double t = (h0 - eyeY) / (p.y - eyeY);
        hits.push_back({in.eye.x + (p.x - in.eye.x) * t, in.eye.z + (p.z - in.eye.z) * t});
    }
    std::vector<Point> hole = convexHull(hits);
    hole = keepInside(hole, [s](const Point &p) { return s - p.x; });
    hole = keepInside(hole, [s](const Point &p) { return s + p.x; });
    hole = keepInside(hole, [s](const Point &p) { return s - p.z; });
    hole = keepInside(hole, [s](const Point &p) { return s + p.z; });
    const std::vector<Point> square = {{-s, -s}, {s, -s}, {s, s}, {-s, s}};

    std::vector<std::array<Point, 3>> triangles;
    if (hole.size() < 3 || area(hole) < 1e-6) {
        triangles = {{square[0], square[1], square[2]}, {square[0], square[2], square[3]}};
    } else {
        Point centre;
        for (const Point &p : hole) {
            centre.x += p.x / static_cast<double>(hole.size());
            centre.z += p.z / static_cast<double>(hole.size());
        }
        triangles = squareWithHole(s, hole, centre);
    }

    // The square's lighting at its corners, for the height the layers are at.
    const double cornerX[4] = {s, s, -s, -s}, cornerZ[4] = {s, -s, s, -s};
    double nDotL[4];
    for (int k = 0; k < 4; ++k) {
        const double dx = in.light.x - cornerX[k], dy = in.light.y - in.colourHeight, dz = in.light.z - cornerZ[k];
        nDotL[k] = std::max(dy / std::sqrt(dx * dx + dy * dy + dz * dz), 0.0);
    }
    // A channel that reaches full at some corners only would be spread differently.
    for (double f : in.floorColour) {
        int full = 0;
        for (double n : nDotL)
            full += f * (1 + in.lightLevel) + f * in.lightLevel * n >= 1.0 ? 1 : 0;
        if (full != 0 && full != 4)
            return std::nullopt;
    }
    // The square is the strip (s,s), (s,-s), (-s,s), (-s,-s): two triangles split along
    // x + z = 0; across each the lighting is spread linearly.
    auto squareNDotL = [&](double x, double z) {
        if (x + z >= 0) {
            const double b = (nDotL[0] - nDotL[2]) / (2 * s), c = (nDotL[0] - nDotL[1]) / (2 * s);
            return nDotL[0] + b * (x - s) + c * (z - s);
        }
        const double b = (nDotL[1] - nDotL[3]) / (2 * s), c = (nDotL[2] - nDotL[3]) / (2 * s);
        return nDotL[3] + b * (x + s) + c * (z + s);
    };

    MeshData mesh;
    const double toMesh = (in.meshHeight - eyeY) / (h0 - eyeY);
    for (const auto &triangle : triangles) {
        for (const Point &p : triangle) {
            MeshVertex vertex;
            const double x = in.eye.x + (p.x - in.eye.x) * toMesh;
            const double z = in.eye.z + (p.z - in.eye.z) * toMesh;
            vertex.position = {static_cast<float>(x), in.meshHeight, static_cast<float>(z)};
            // A unit normal at the wanted angle to the light: n = t l + sqrt(1 - t^2) w.
            double lx = in.light.x - x, ly = in.light.y - in.meshHeight, lz = in.light.z - z;
            const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
            lx /= ll, ly /= ll, lz /= ll;
            double wx = lz, wy = 0, wz = -lx; // perpendicular to l (l x up)
            double wl = std::sqrt(wx * wx + wz * wz);
            if (wl < 1e-9) {
                wx = 1, wz = 0, wl = 1;
            }
            wx /= wl, wz /= wl;
            const double t = std::clamp(squareNDotL(x, z), 0.0, 1.0);
            const double u = std::sqrt(1 - t * t);
            vertex.normal = {static_cast<float>(t * lx + u * wx), static_cast<float>(t * ly + u * wy),
                             static_cast<float>(t * lz + u * wz)};
            mesh.vertices.push_back(vertex);
        }
        // Clockwise as seen from above (the eye), like the floor's front side.
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size() - 3);
        const Vec3 &a = mesh.vertices[base].position, &b = mesh.vertices[base + 1].position, &c = mesh.vertices[base + 2].position;
        const double ny = (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
        if (ny >= 0)
            mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
        else
            mesh.indices.insert(mesh.indices.end(), {base, base + 2, base + 1});
    }
    mesh.parts = {{0, 0, static_cast<std::uint32_t>(mesh.indices.size())}};
    return mesh;
}

namespace {

ClipPoint toClip(const Vec3 &p, const Mat4 &m)
{
    auto column = [&](int c) {
        return static_cast<double>(p.x) * m.m[0][c] + static_cast<double>(p.y) * m.m[1][c]
            + static_cast<double>(p.z) * m.m[2][c] + m.m[3][c];
    };
    return {column(0), column(1), column(2), column(3)};
}

// The part of a convex polygon inside the view: in front of the near plane (z >= 0 in
// clip space) and within the four sides (-w <= x, y <= w).
std::vector<ClipPoint> clipToView(std::vector<ClipPoint> polygon)
{
    polygon = keepInside(polygon, [](const ClipPoint &p) { return p.z; });
    polygon = keepInside(polygon, [](const ClipPoint &p) { return p.w - p.x; });
    polygon = keepInside(polygon, [](const ClipPoint &p) { return p.w + p.x; });
    polygon = keepInside(polygon, [](const ClipPoint &p) { return p.w - p.y; });
    return keepInside(polygon, [](const ClipPoint &p) { return p.w + p.y; });
}

// Pixels around the points (all in front of the eye), with a margin for rounding.
QRect boundsOnTarget(const std::vector<ClipPoint> &points, QSize target)
{
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    for (const ClipPoint &p : points) {
        if (!(p.w > 0))
            return QRect(QPoint(0, 0), target);
        const double x = (p.x / p.w + 1) / 2 * target.width();
        const double y = (1 - p.y / p.w) / 2 * target.height();
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    const QRect whole(QPoint(0, 0), target);
    if (points.empty() || right < -2 || left > target.width() + 2 || bottom < -2 || top > target.height() + 2)
        return {};
    const int x0 = static_cast<int>(std::floor(std::max(left, -2.0))) - 2;
    const int y0 = static_cast<int>(std::floor(std::max(top, -2.0))) - 2;
    const int x1 = static_cast<int>(std::ceil(std::min(right, target.width() + 2.0))) + 2;
    const int y1 = static_cast<int>(std::ceil(std::min(bottom, target.height() + 2.0))) + 2;
    return QRect(QPoint(x0, y0), QPoint(x1, y1)).intersected(whole);
}

} // namespace

std::optional<QRegion> singleLayerRegion(const LayerRegionInput &in)
{
    QRegion region;
    // Around what was drawn: the hole in the open floor is where lines of sight through
    // those points meet the deepest layer, and they meet the screen where the points do.
    std::vector<ClipPoint> occluders;
    for (const Vec3 &p : in.occluders) {
        occluders.push_back(toClip(p, in.viewProjection));
        if (occluders.back().z < 0)
            return std::nullopt;
    }
    region += boundsOnTarget(occluders, in.target);

    // Along each edge: between the edge of the topmost layer and that of the deepest.
    const float s = in.halfSize;
    const Vec3 corners[4] = {{s, 0, s}, {-s, 0, s}, {-s, 0, -s}, {s, 0, -s}};
    for (int k = 0; k < 4; ++k) {
        const Vec3 &a = corners[k], &b = corners[(k + 1) % 4];
        const std::vector<ClipPoint> quad = {
            toClip({a.x, in.topLayer, a.z}, in.viewProjection), toClip({b.x, in.topLayer, b.z}, in.viewProjection),
            toClip({b.x, in.deepestLayer, b.z}, in.viewProjection), toClip({a.x, in.deepestLayer, a.z}, in.viewProjection)};
        region += boundsOnTarget(clipToView(quad), in.target);
    }
    return region;
}
