#pragma once
#include "scene/MeshData.h"

// The plain shapes the shadow is drawn with. Both are single-part meshes (part 0)
// centred on the origin, with outward normals and clockwise front faces.

// A box width x height x depth along x, y and z.
MeshData makeBoxMesh(float width, float height, float depth);
// A cylinder along z from z = -length/2 (radius1) to z = +length/2 (radius2), closed
// at both ends, with `slices` segments around and `stacks` rings along its length.
MeshData makeCylinderMesh(float radius1, float radius2, float length, int slices, int stacks);
