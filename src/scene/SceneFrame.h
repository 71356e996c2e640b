#pragma once
#include "scene/Device.h"
#include "scene/SceneSettings.h"

#include <array>
#include <optional>
#include <vector>

class ModelGeometry;

// Draws the scene once: camera, light, the textured model, its mirror image under a
// floor of stacked translucent layers, and a soft shadow of stacked flattened proxies.
// Reads the settings; writes only FloorY and, when the camera is below the floor,
// CameraY. This is the reference frame: every pass is drawn the plain way.
class SceneFrame {
public:
    SceneFrame(Device &device, SceneSettings &settings, const SceneTextures &textures, const ModelGeometry &geometry);

    // One whole frame, from clear to endScene. Presenting it is the caller's job.
    void RenderFrame();

    // Draws the current model with the current world transform. rotation is the
    // model's rotation (times the mirror for the mirror image); only the report's
    // binding rings use it. When not mirrored, sets FloorY to the lowest corner + 1.
    void DrawModel(const Mat4 &rotation, bool mirrored);

    // Whether the frame may take the faster paths that give the same picture: leaving
    // out floor and shadow layers that cannot change a pixel (transparent, under an
    // opaque layer, or so faint that the device blends them without a trace), one
    // combined layer for the open floor with the single layers drawn only where they can
    // still show (drawFloor), the CD's disc shadow from a disc not cut into rings along
    // its 0.01 thickness, and the shadow layers handed to the device as one stack. On by default;
    // off draws every pass the plain way, which is the reference the faster frame is
    // checked against.
    void setFasterPaths(bool on) { m_fasterPaths = on; }

    // The world transform last set.
    const Mat4 &world() const { return m_world; }
    void setWorld(const Mat4 &world);

    // The model material every frame starts with.
    static Material modelMaterial();
    // Opacity of shadow layer i (1-based) of `layers` at the given strength. At
    // strength 255 the divisor would be 0: the shadow is then as dark as at 254.
    static float shadowLayerAlpha(int i, int layers, int strength);
    // Opacity of fading floor layer i (0..25) at reflection level 0..255, limited to
    // 0..1 as the lighting limits a vertex's alpha.
    static float floorLayerAlpha(int i, int reflectionLevel);

private:
    void setupCameraAndLight();
    void drawFloor();
    bool cameraAboveFloor() const;
    Vec3 eyePosition() const;
    // model: the model's scaling times its rotation, as the frame placed it.
    void drawShadow(const Mat4 &model);
    // The shadow proxies DrawShadowProxies draws, each placed relative to a layer.
    std::vector<StackPiece> shadowPieces() const;
    // Draws the shadow proxies (shadowPieces, worked out once for all the layers) with
    // the current world transform, which the caller restores afterwards.
    void DrawShadowProxies(const std::vector<StackPiece> &pieces);
    void useTexture(TextureId texture);
    void useFaceTexture(int slot);
    void useFileMaterial(int mesh, int index);
    void draw(int mesh, std::initializer_list<int> parts);
    // Notes mesh k as drawn where the current world puts it: its bounding-box corners
    // join what stands in front of the floor. Returns them; nullopt when it is absent.
    std::optional<std::array<Vec3, 8>> notePlaced(int mesh);
    // notePlaced, and lowers `lowest` to the mesh's lowest corner.
    void lowerTo(int mesh, Vec3 &lowest);
    void drawBoxModel(Vec3 &lowest);
    void drawCdModel(Vec3 &lowest);
    void drawCoverModel(const Mat4 &rotation, Vec3 &lowest);
    void drawBoxSetModel(Vec3 &lowest);
    int bookCount() const;

    Device &m_device;
    SceneSettings &m_settings;
    const SceneTextures &m_textures;
    const ModelGeometry &m_geometry;
    Mat4 m_world = Mat4::identity();
    Mat4 m_view = Mat4::identity();
    bool m_fasterPaths = true;
    // Corners of everything drawn before the floor in this frame (model and mirror),
    // once per placed mesh.
    std::vector<Vec3> m_drawnCorners;
};
