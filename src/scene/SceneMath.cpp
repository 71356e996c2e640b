/*
 * Implements the scene's matrix and vector helpers in row-vector, left-handed form: products, view
 * and projection matrices, axis rotations, scaling and translation, an inverse, reflection and
 * shadow matrices, and point transforms. Each function is pure and keeps no state between calls.
 * The two private helpers scale vectors and planes to unit length and leave zero-length input
 * unchanged. Matrices are built on a zero-initialised Mat4, so each builder sets only the entries
 * that differ from zero or identity.
 */
#include "scene/SceneMath.h"

#include <cmath>

namespace {

// A zero vector stays zero rather than turning into NaNs.
Vec3 normalised(const Vec3 &v)
{
    const float length = std::sqrt(vec3Dot(v, v));
    if (length == 0.0f)
        return v;
    return {v.x / length, v.y / length, v.z / length};
}

Plane normalisedPlane(const Plane &p)
{
    // Dividing d along with the normal keeps the same set of points on the plane; a zero normal
    // returns the plane unchanged.
    const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
    if (length == 0.0f)
        return p;
    return {p.a / length, p.b / length, p.c / length, p.d / length};
}

} // namespace

Vec3 vec3Subtract(const Vec3 &a, const Vec3 &b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3 vec3Cross(const Vec3 &a, const Vec3 &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float vec3Dot(const Vec3 &a, const Vec3 &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Mat4 Mat4::identity()
{
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        r.m[i][i] = 1.0f;
    return r;
}

Mat4 operator*(const Mat4 &a, const Mat4 &b)
{
    Mat4 r;
    // Plain row-by-column product; with row vectors v * (A * B) equals (v * A) * B, which is why A
    // acts first.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row][k] * b.m[k][col];
            r.m[row][col] = sum;
        }
    }
    return r;
}

bool operator==(const Mat4 &a, const Mat4 &b)
{
    // Exact comparison of all sixteen floats through std::array, with no tolerance.
    return a.m == b.m;
}

Mat4 matrixLookAtLH(const Vec3 &eye, const Vec3 &at, const Vec3 &up)
{
    const Vec3 zAxis = normalised(vec3Subtract(at, eye));
    // If up is parallel to the view direction the cross product is zero, and the x and y axes both
    // come out zero.
    const Vec3 xAxis = normalised(vec3Cross(up, zAxis));
    const Vec3 yAxis = vec3Cross(zAxis, xAxis);
    Mat4 r = Mat4::identity();
    r.m[0] = {xAxis.x, yAxis.x, zAxis.x, 0.0f};
    r.m[1] = {xAxis.y, yAxis.y, zAxis.y, 0.0f};
    r.m[2] = {xAxis.z, yAxis.z, zAxis.z, 0.0f};
    // Row 3 holds minus the eye's coordinate on each axis, so the eye itself maps to the origin.
    r.m[3] = {-vec3Dot(xAxis, eye), -vec3Dot(yAxis, eye), -vec3Dot(zAxis, eye), 1.0f};
    return r;
}

Mat4 matrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar)
{
    // For example fovY = pi/2 gives yScale 1, and aspect 4/3 then gives xScale 0.75.
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    const float xScale = yScale / aspect;
    Mat4 r;
    r.m[0][0] = xScale;
    r.m[1][1] = yScale;
    // m[2][3] = 1 copies view z into w, so after the divide depth runs from 0 at zNear to 1 at
    // zFar.
    r.m[2][2] = zFar / (zFar - zNear);
    r.m[2][3] = 1.0f;
    r.m[3][2] = -zNear * zFar / (zFar - zNear);
    return r;
}

Mat4 matrixRotationX(float radians)
{
    const float c = std::cos(radians), s = std::sin(radians);
    Mat4 r = Mat4::identity();
    r.m[1][1] = c;
    // With row vectors the sine sits at [1][2] and its negative at [2][1], the transpose of the
    // column-vector layout.
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

Mat4 matrixRotationY(float radians)
{
    const float c = std::cos(radians), s = std::sin(radians);
    Mat4 r = Mat4::identity();
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

Mat4 matrixRotationZ(float radians)
{
    const float c = std::cos(radians), s = std::sin(radians);
    Mat4 r = Mat4::identity();
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

Mat4 matrixScaling(float sx, float sy, float sz)
{
    Mat4 r = Mat4::identity();
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    return r;
}

Mat4 matrixTranslation(float tx, float ty, float tz)
{
    Mat4 r = Mat4::identity();
    r.m[3] = {tx, ty, tz, 1.0f};
    return r;
}

bool matrixInverse(const Mat4 &matrix, Mat4 &inverse)
{
    // Gauss-Jordan elimination with partial pivoting, in double precision so that the
    // large translations of the scene (thousands of units) keep their accuracy.
    double a[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            a[row][col] = matrix.m[row][col];
            a[row][col + 4] = row == col ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row) {
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col]))
                pivot = row;
        }
        // Only an exactly zero pivot counts as singular; tiny pivots are divided through.
        if (a[pivot][col] == 0.0) {
            inverse = Mat4::identity();
            return false;
        }
        // Whole rows are swapped, including the right half that becomes the inverse.
        if (pivot != col) {
            for (int k = 0; k < 8; ++k)
                std::swap(a[pivot][k], a[col][k]);
        }
        // The pivot row is scaled to 1 and the column is then cleared from every other row, above
        // and below. This leaves the identity on the left and the inverse on the right.
        const double scale = 1.0 / a[col][col];
        for (int k = 0; k < 8; ++k)
            a[col][k] *= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == col || a[row][col] == 0.0)
                continue;
            const double factor = a[row][col];
            for (int k = 0; k < 8; ++k)
                a[row][k] -= factor * a[col][k];
        }
    }
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col)
            inverse.m[row][col] = static_cast<float>(a[row][col + 4]);
    }
    return true;
}

Mat4 matrixReflect(const Plane &plane)
{
    const Plane p = normalisedPlane(plane);
    const float n[4] = {p.a, p.b, p.c, p.d};
    Mat4 r = Mat4::identity();
    // This builds I - 2 n n^T in columns 0..2, with row 3 using d as the fourth entry. For example
    // the plane y = 5, stored as (0,1,0,-5), gives m[1][1] = -1 and m[3][1] = 10, so y maps to 10
    // - y. Column 3 stays (0,0,0,1).
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col)
            r.m[row][col] -= 2.0f * n[row] * n[col];
    }
    return r;
}

Mat4 matrixShadow(const Vec4 &light, const Plane &plane)
{
    // M = (P . L) I - P^T L with the plane normalised. Every point maps onto the plane
    // along the light. This sign keeps w positive for a light on the plane's positive
    // side (the scene's light above the floor), so the flattened geometry is not
    // clipped away.
    const Plane p = normalisedPlane(plane);
    const float n[4] = {p.a, p.b, p.c, p.d};
    const float l[4] = {light.x, light.y, light.z, light.w};
    // With the plane normalised and w = 1, d is the light's signed distance from the plane.
    const float d = p.a * light.x + p.b * light.y + p.c * light.z + p.d * light.w;
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col)
            r.m[row][col] = (row == col ? d : 0.0f) - n[row] * l[col];
    }
    return r;
}

Plane planeFromPoints(const Vec3 &a, const Vec3 &b, const Vec3 &c)
{
    // The normal follows the winding of a, b, c. Collinear points give a zero normal, and then d
    // is 0.
    const Vec3 normal = normalised(vec3Cross(vec3Subtract(b, a), vec3Subtract(c, a)));
    return {normal.x, normal.y, normal.z, -vec3Dot(normal, a)};
}

Vec3 vec3TransformCoord(const Vec3 &v, const Mat4 &m)
{
    float out[4];
    for (int col = 0; col < 4; ++col)
        out[col] = v.x * m.m[0][col] + v.y * m.m[1][col] + v.z * m.m[2][col] + m.m[3][col];
    // When w is exactly 0 the coordinates come back undivided.
    if (out[3] == 0.0f)
        return {out[0], out[1], out[2]};
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}
