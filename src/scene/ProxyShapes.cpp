#include "scene/ProxyShapes.h"

#include "scene/SceneMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Adds a triangle wound clockwise as seen from the side its `outward` direction points
// to (in a left-handed frame that is (b - a) x (c - a) pointing outward).
void addTriangle(MeshData &mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3 &outward)
{
    const Vec3 &pa = mesh.vertices[a].position;
    const Vec3 normal = vec3Cross(vec3Subtract(mesh.vertices[b].position, pa), vec3Subtract(mesh.vertices[c].position, pa));
    if (vec3Dot(normal, outward) < 0)
        std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

std::uint32_t addVertex(MeshData &mesh, const Vec3 &position, const Vec3 &normal, float u, float v)
{
    mesh.vertices.push_back({position, normal, u, v});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

void finish(MeshData &mesh)
{
    mesh.parts = {{0, 0, static_cast<std::uint32_t>(mesh.indices.size())}};
    // One plain white material, as generated shapes carry.
    Material material;
    material.diffuse = {1, 1, 1, 1};
    mesh.materials = {material};
}

} // namespace

MeshData makeBoxMesh(float width, float height, float depth)
{
    MeshData mesh;
    const float hx = width / 2, hy = height / 2, hz = depth / 2;
    // Each side: its outward normal and two in-plane axes scaled to the half extents.
    struct Side {
        Vec3 normal, axisU, axisV;
    };
    const Side sides[6] = {
        {{-1, 0, 0}, {0, 0, hz}, {0, hy, 0}}, {{1, 0, 0}, {0, 0, hz}, {0, hy, 0}},
        {{0, -1, 0}, {hx, 0, 0}, {0, 0, hz}}, {{0, 1, 0}, {hx, 0, 0}, {0, 0, hz}},
        {{0, 0, -1}, {hx, 0, 0}, {0, hy, 0}}, {{0, 0, 1}, {hx, 0, 0}, {0, hy, 0}},
    };
    for (const Side &side : sides) {
        const Vec3 centre{side.normal.x * hx, side.normal.y * hy, side.normal.z * hz};
        std::uint32_t corner[4];
        const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k) {
            const float su = signs[k][0], sv = signs[k][1];
            const Vec3 p{centre.x + su * side.axisU.x + sv * side.axisV.x,
                         centre.y + su * side.axisU.y + sv * side.axisV.y,
                         centre.z + su * side.axisU.z + sv * side.axisV.z};
            corner[k] = addVertex(mesh, p, side.normal, (su + 1) / 2, (1 - sv) / 2);
        }
        addTriangle(mesh, corner[0], corner[1], corner[2], side.normal);
        addTriangle(mesh, corner[0], corner[2], corner[3], side.normal);
    }
    finish(mesh);
    return mesh;
}

MeshData makeCylinderMesh(float radius1, float radius2, float length, int slices, int stacks)
{
    MeshData mesh;
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 1);
    const float pi = 3.14159265358979f;
    const float z0 = -length / 2;
    const float slope = length > 0 ? (radius1 - radius2) / length : 0;

    // Side: (stacks + 1) rings of slices + 1 vertices (the seam repeated for u).
    for (int s = 0; s <= stacks; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(stacks);
        const float radius = radius1 + (radius2 - radius1) * t;
        for (int k = 0; k <= slices; ++k) {
            const float angle = 2 * pi * static_cast<float>(k) / static_cast<float>(slices);
            const float c = std::cos(angle), sn = std::sin(angle);
            Vec3 normal{c, sn, slope};
            const float len = std::sqrt(vec3Dot(normal, normal));
            normal = {normal.x / len, normal.y / len, normal.z / len};
            addVertex(mesh, {radius * c, radius * sn, z0 + length * t}, normal,
                      static_cast<float>(k) / static_cast<float>(slices), t);
        }
    }
    const auto ring = static_cast<std::uint32_t>(slices + 1);
    for (int s = 0; s < stacks; ++s) {
        for (int k = 0; k < slices; ++k) {
            const std::uint32_t a = static_cast<std::uint32_t>(s) * ring + static_cast<std::uint32_t>(k);
            const std::uint32_t b = a + 1, c = a + ring, d = a + ring + 1;
            const Vec3 &outward = mesh.vertices[a].normal;
            addTriangle(mesh, a, b, d, outward);
            addTriangle(mesh, a, d, c, outward);
        }
    }
    // The two end caps as fans around a centre vertex.
    for (int end = 0; end < 2; ++end) {
        const float z = end == 0 ? z0 : z0 + length;
        const float radius = end == 0 ? radius1 : radius2;
        const Vec3 normal{0, 0, end == 0 ? -1.0f : 1.0f};
        const std::uint32_t centre = addVertex(mesh, {0, 0, z}, normal, 0.5f, 0.5f);
        const std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
        for (int k = 0; k < slices; ++k) {
            const float angle = 2 * pi * static_cast<float>(k) / static_cast<float>(slices);
            addVertex(mesh, {radius * std::cos(angle), radius * std::sin(angle), z}, normal,
                      0.5f + std::cos(angle) / 2, 0.5f - std::sin(angle) / 2);
        }
        for (int k = 0; k < slices; ++k) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(k);
            const std::uint32_t b = first + static_cast<std::uint32_t>((k + 1) % slices);
            addTriangle(mesh, centre, a, b, normal);
        }
    }
    finish(mesh);
    return mesh;
}
