#include "scene/MeshData.h"

#include <algorithm>

// An empty mesh has the empty box at the origin.

Vec3 MeshData::boundsMin() const
{
    if (vertices.empty())
        return {};
    Vec3 low = vertices.front().position;
    for (const MeshVertex &vertex : vertices) {
        low.x = std::min(low.x, vertex.position.x);
        low.y = std::min(low.y, vertex.position.y);
        low.z = std::min(low.z, vertex.position.z);
    }
    return low;
}

Vec3 MeshData::boundsMax() const
{
    if (vertices.empty())
        return {};
    Vec3 high = vertices.front().position;
    for (const MeshVertex &vertex : vertices) {
        high.x = std::max(high.x, vertex.position.x);
        high.y = std::max(high.y, vertex.position.y);
        high.z = std::max(high.z, vertex.position.z);
    }
    return high;
}
