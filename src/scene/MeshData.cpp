#include "scene/MeshData.h"

#include <algorithm>

// An empty mesh has the empty box at the origin.

namespace {

// The lowest (pick = min) or highest (pick = max) coordinate on each axis.
template <typename Pick>
Vec3 boundsCorner(const std::vector<MeshVertex> &vertices, Pick pick)
{
    if (vertices.empty())
        return {};
    Vec3 corner = vertices.front().position;
    for (const MeshVertex &vertex : vertices) {
        corner.x = pick(corner.x, vertex.position.x);
        corner.y = pick(corner.y, vertex.position.y);
        corner.z = pick(corner.z, vertex.position.z);
    }
    return corner;
}

} // namespace

Vec3 MeshData::boundsMin() const
{
    return boundsCorner(vertices, [](float a, float b) { return std::min(a, b); });
}

Vec3 MeshData::boundsMax() const
{
    return boundsCorner(vertices, [](float a, float b) { return std::max(a, b); });
}
