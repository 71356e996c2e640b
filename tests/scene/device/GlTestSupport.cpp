/*
 * Builds the meshes and materials the GL device tests draw, and turns read-back pixels into an
 * Rgba that gtest can print and compare. A test makes a MeshData with quadMesh or clipRect,
 * uploads it with emissiveMaterial set so that lighting does not change the colour, then checks
 * the pixels it reads back with pixelAt and near.
 */
#include "GlTestSupport.h"

#include <cstdlib>
#include <ostream>

MeshData quadMesh(const Vec3 &topLeft, const Vec3 &topRight, const Vec3 &bottomRight, const Vec3 &bottomLeft,
                  const Vec3 &normal, bool reversed)
{
    MeshData mesh;
    // Texture coordinates follow the corner order (0,0), (1,0), (1,1), (0,1), so u grows to the
    // right and v grows downwards from the top-left corner.
    mesh.vertices = {
        {topLeft, normal, 0, 0},
        {topRight, normal, 1, 0},
        {bottomRight, normal, 1, 1},
        {bottomLeft, normal, 0, 1},
    };
    // Reversing swaps the last two indices of each triangle, so 0,1,2 becomes 0,2,1. This flips
    // the winding, so the quad faces the other way.
    if (reversed)
        mesh.indices = {0, 2, 1, 0, 3, 2};
    else
        mesh.indices = {0, 1, 2, 0, 2, 3};
    // There is a single part, and its 6 matches the number of indices above, so one draw of part 0
    // covers both triangles.
    mesh.parts = {{0, 0, 6}};
    return mesh;
}

MeshData clipRect(float left, float top, float right, float bottom, float z, bool reversed)
{
    return quadMesh({left, top, z}, {right, top, z}, {right, bottom, z}, {left, bottom, z}, {0, 0, -1}, reversed);
}

Material emissiveMaterial(float r, float g, float b, float alpha)
{
    Material material;
    // Diffuse is black, so lighting adds no colour. The alpha passed in still rides on diffuse,
    // while the emissive alpha stays 1.
    material.diffuse = {0, 0, 0, alpha};
    material.emissive = {r, g, b, 1};
    return material;
}

Rgba pixelAt(const QImage &image, int x, int y)
{
    // QRgb packs all four channels into one integer. They are split into ints here so that a
    // failing test shows each channel by itself.
    const QRgb c = image.pixel(x, y);
    return {qRed(c), qGreen(c), qBlue(c), qAlpha(c)};
}

// gtest finds this printer by argument-dependent lookup, next to Rgba, and uses it when it prints
// an Rgba in a failure message.
void PrintTo(const Rgba &c, std::ostream *os)
{
    *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

bool near(const Rgba &a, const Rgba &b, int tolerance)
{
    // The bound is inclusive and is applied to each channel. With a tolerance of 2, a red of 100
    // against 102 passes, but 100 against 103 fails.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance
        && std::abs(a.a - b.a) <= tolerance;
}
