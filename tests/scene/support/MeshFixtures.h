#pragma once
#include "scene/MeshData.h"

#include <QString>
#include <array>
#include <vector>

// Small DirectX .x text files for geometry and frame tests: axis-aligned boxes whose six
// sides carry chosen part (material) numbers. Sides in order -x, +x, -y, +y, -z, +z.
struct BoxFixture {
    Vec3 low{-50, -50, -50};
    Vec3 high{50, 50, 50};
    std::array<int, 6> partOfSide{0, 0, 0, 0, 0, 0};
    // One diffuse colour per material; the material count is its size.
    std::vector<Colour4> materials{{1, 1, 1, 1}};
};

// Writes the box as .x text; false when the file cannot be written.
bool writeBoxX(const QString &path, const BoxFixture &box);

// Writes stand-ins for all nine shipped meshes (with the part numbers and material
// counts the models draw) and the two extra textures into folder.
bool writeFixtureDataFolder(const QString &folder);
