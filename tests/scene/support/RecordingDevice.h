#pragma once
#include "scene/Device.h"

#include <map>
#include <vector>

// A Device that draws nothing and records every call, so tests can check the exact
// sequence a frame sends (transforms, materials, states, draws) without a GPU. It also
// keeps the meshes and textures it hands out, to find leaks and to look at proxies.
class RecordingDevice final : public Device {
public:
    enum class Kind {
        Transform, Light, Ambient, Material, Texture, TextureStage, Cull, AlphaBlend, Clear,
        BeginScene, EndScene, DrawSubset, DrawFloorQuad, Scissor, ClipPlane
    };
    struct Call {
        Kind kind;
        TransformKind transformKind = TransformKind::World;
        Mat4 matrix;
        ::Material material;
        PointLight light;
        TextureId texture = 0;
        TextureStageMode stage = TextureStageMode::ModulateColourTextureAlpha;
        CullMode cull = CullMode::CounterClockwise;
        bool on = false;
        std::uint32_t argb = 0;
        MeshId mesh = 0;
        int part = 0;
        std::optional<QRect> scissor;
        std::optional<Plane> clipPlane;
    };
    // The state in force when a draw call was made.
    struct Draw {
        bool floorQuad = false;
        MeshId mesh = 0;
        int part = 0;
        Mat4 world;
        ::Material material;
        TextureId texture = 0;
        TextureStageMode stage = TextureStageMode::ModulateColourTextureAlpha;
        CullMode cull = CullMode::CounterClockwise;
        bool blend = false;
        std::optional<QRect> scissor;
        std::optional<Plane> clipPlane;
    };

    bool valid = true;
    // Mesh creations fail from this count on (-1: never), to stand in for a full device.
    int meshesBeforeFailure = -1;
    // What invisibleAlpha() answers (an 8-bit target's is 0.49 / 255).
    float invisible = 0;
    QSize target{500, 500};
    int samples = 1;

    bool isValid() const override { return valid; }
    QSize targetSize() const override { return target; }
    int targetSamples() const override { return samples; }
    int maxTargetSide() const override { return 16384; }
    int maxSamples() const override { return 4; }
    bool setTarget(QSize size, int sampleCount) override
    {
        target = size;
        samples = sampleCount;
        return true;
    }

    void setTransform(TransformKind kind, const Mat4 &matrix) override;
    void setLight(const PointLight &light) override;
    void setAmbient(const Colour4 &level) override;
    void setMaterial(const ::Material &material) override;
    void setTexture(TextureId texture) override;
    void setTextureStage(TextureStageMode mode) override;
    void setCullMode(CullMode mode) override;
    void setAlphaBlend(bool on) override;
    void setScissor(const std::optional<QRect> &pixels) override;
    void setClipPlane(const std::optional<Plane> &worldPlane) override;
    float invisibleAlpha() const override { return invisible; }
    Mat4 transform(TransformKind kind) const override;
    void clear(std::uint32_t argb, float depth) override;
    void beginScene() override;
    void endScene() override;
    void drawSubset(MeshId mesh, int part) override;
    void drawFloorQuad() override;
    // Recorded as the separate calls it stands for (world, material, draw per piece and
    // layer), and counted in layerStacks.
    void drawLayerStack(const std::vector<StackPiece> &pieces, const std::vector<StackLayer> &layers) override;
    TextureId createTexture(const QImage &picture, bool mipmapped,
                            TextureWrap wrap = TextureWrap::ClampToEdge) override;
    void releaseTexture(TextureId texture) override;
    MeshId createMesh(const MeshData &mesh) override;
    void releaseMesh(MeshId mesh) override;
    QImage readBack() override { return {}; }

    std::vector<Call> calls;
    std::vector<Draw> draws;
    std::map<MeshId, MeshData> liveMeshes;
    std::map<TextureId, QSize> liveTextures;
    std::map<TextureId, TextureWrap> textureWraps;
    Mat4 view = Mat4::identity();
    Mat4 projection = Mat4::identity();
    int layerStacks = 0;

    void clearRecord();
    std::vector<Draw> drawsOf(MeshId mesh) const;
    std::vector<Draw> floorDraws() const;

private:
    Draw m_state;
    std::uint32_t m_nextId = 1;
};
