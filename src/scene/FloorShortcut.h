#pragma once
#include "scene/MeshData.h"
#include "scene/SceneMath.h"

#include <QRegion>
#include <QSize>

#include <optional>
#include <vector>

// The fading floor drawn with fewer passes, for a camera above the floor.
//
// Where no model or mirror image lies on a pixel's line of sight, every fading layer
// shows there, one over the other, all in the floor colour: together they are one layer
// of opacity 1 - (1 - a0)(1 - a1)... So the floor is split, as seen from the eye, into
// the part in front of which nothing stands ("open floor") and the rest. The open floor
// becomes one mesh. Drawn with opacity 0 before the layers, it keeps them off the open
// floor (it is nearer the eye than any layer, so they fail the depth test there); drawn
// again after them with the combined opacity, it lays the combined layer exactly where
// the single layers were kept off (same mesh, same depth). The rest - around the model
// and its mirror image, and the far edge where the deeper layers end - keeps its single
// layers.
//
// The mesh's normals are chosen so that each vertex is lit like the floor square at the
// same place (the square is lit at its far corners and the colour spread between them),
// so the combined layer has the floor colour the single layers have.
struct FloorShortcutInput {
    Vec3 eye;                      // world position of the camera
    Vec3 light;                    // world position of the point light
    float lightLevel = 1;          // LightBright
    float floorColour[3] = {1, 1, 1}; // 0..1
    float halfSize = 2500;         // the floor square spans -halfSize..halfSize in x and z
    float deepestLayer = 0;        // height of the deepest layer that is drawn
    float colourHeight = 0;        // height whose square lighting the mesh copies
    float meshHeight = 0;          // between the top layer and the floor
    std::vector<Vec3> occluders;   // world corners of everything drawn before the floor
};

// The open-floor mesh (one part, in world coordinates), or nothing when the shortcut
// cannot be exact: the eye not above every corner, outside the floor square, or a
// colour channel lit past full at some corners of the square but not at others.
std::optional<MeshData> buildOpenFloorMesh(const FloorShortcutInput &input);

// Where single fading layers can still show once the open floor mesh is drawn at depth,
// as target pixels (top row 0): around everything drawn before the floor, and along the
// floor's edges, where the deeper layers end before the upper ones do. Everywhere else
// the open floor's depth keeps them off, so drawing them only here changes no pixel.
struct LayerRegionInput {
    Mat4 viewProjection;         // world to clip space (depth 0..w)
    QSize target;
    float halfSize = 2500;       // the floor square, as in FloorShortcutInput
    float deepestLayer = 0;      // heights of the deepest and the topmost single layer
    float topLayer = 0;
    std::vector<Vec3> occluders; // as in FloorShortcutInput
};

// Nothing when the region cannot be bounded (something drawn behind the eye).
std::optional<QRegion> singleLayerRegion(const LayerRegionInput &input);
