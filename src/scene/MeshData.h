#pragma once
#include "scene/SceneMath.h"

#include <QString>
#include <cstdint>
#include <vector>

// One vertex as the scene draws it: position, normal, one texture coordinate pair
// (v = 0 is the top row of the picture).
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    float u = 0, v = 0;
};

struct Colour4 {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Colour4 &, const Colour4 &) = default;
};

// Fixed-function material: diffuse, ambient, specular, emissive and specular power.
struct Material {
    Colour4 diffuse;
    Colour4 ambient;
    Colour4 specular;
    Colour4 emissive;
    float power = 0;
    friend bool operator==(const Material &, const Material &) = default;
};

// A range of triangles that carries one part number (attribute).
struct MeshPart {
    int part = 0;
    std::uint32_t firstIndex = 0; // into MeshData::indices
    std::uint32_t indexCount = 0;
};

// A triangle mesh ready for the device: triangles grouped into parts; materials as read
// from the mesh file (part i normally uses material i).
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices; // three per triangle, clockwise front faces
    std::vector<MeshPart> parts;
    std::vector<Material> materials;

    // Axis-aligned bounding box of the positions.
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;
};
