#pragma once
#include "scene/MeshData.h"

#include <QImage>
#include <QRgb>
#include <cstdint>

// Geometry and pixel helpers for the GL device tests.

// A quad with corners given top-left, top-right, bottom-right, bottom-left as seen on
// screen; the two triangles run in that order (clockwise on screen, so front facing)
// unless reversed. u, v run 0..1 from the top-left corner. One part, number 0.
MeshData quadMesh(const Vec3 &topLeft, const Vec3 &topRight, const Vec3 &bottomRight, const Vec3 &bottomLeft,
                  const Vec3 &normal = {0, 0, -1}, bool reversed = false);
// A rectangle in clip space (identity transforms) at depth z, x and y in -1..1.
MeshData clipRect(float left, float top, float right, float bottom, float z, bool reversed = false);

// Material that shows its emissive colour unchanged whatever the lighting.
Material emissiveMaterial(float r, float g, float b, float alpha = 1.0f);

// Pixel as (r, g, b, a) for readable failures.
struct Rgba {
    int r, g, b, a;
    friend bool operator==(const Rgba &, const Rgba &) = default;
};
Rgba pixelAt(const QImage &image, int x, int y);
void PrintTo(const Rgba &c, std::ostream *os);
// True when every channel differs by at most tolerance.
bool near(const Rgba &a, const Rgba &b, int tolerance);
