#pragma once
#include "scene/MeshData.h"

#include <QString>
#include <optional>

// Reads one mesh file (DirectX .x text, or anything Assimp reads) into the scene's
// left-handed frame: clockwise front faces, v = 0 at the top of the picture. Triangles
// are grouped into parts by their material number, and the file's materials are kept in
// file order so that part i can be drawn with material i. Node transforms of the file
// are applied, so a file with several frames comes out as one mesh.
// nullopt when the file is missing, unreadable or holds no triangles.
std::optional<MeshData> loadMeshFile(const QString &path, QString *error = nullptr);
