#pragma once
#include "scene/Device.h"
#include "scene/SceneDevice.h"
#include "scene/gl/GlContext.h"

#include <QString>
#include <memory>

class LightingProgram;

// The render device on OpenGL 3.3 core. It renders into a framebuffer object of its
// own (colour RGBA8 + 24-bit depth) of a size fixed at creation, in the context it is
// given (EGL surfaceless or Qt's), making that context current whenever it touches GL.
// Device state (transforms, light, material, stage mode, cull, blend) is kept on the CPU
// and sent with each draw. See Device.h for the semantics it reproduces.
//
// The target can be remade at another size or with several samples per pixel
// (setTarget), for final pictures larger than the live view or anti-aliased.
//
// Textures: v = 0 is the picture's top row; mipmapped textures filter trilinearly from a
// box-filtered chain (MipChain.h), clamped ones also anisotropically (up to 16) where
// the driver offers it.
class GlDevice final : public Device {
public:
    // Takes ownership of the context. Check isValid()/failure() afterwards.
    GlDevice(std::unique_ptr<GlContext> context, QSize targetSize);
    ~GlDevice() override;
    GlDevice(const GlDevice &) = delete;
    GlDevice &operator=(const GlDevice &) = delete;

    bool isValid() const override;
    QSize targetSize() const override { return m_size; }
    int targetSamples() const override;
    int maxTargetSide() const override { return m_maxSide; }
    int maxSamples() const override { return m_maxSamples; }
    bool setTarget(QSize size, int samples) override;
    DeviceFailure failure() const { return m_failure; }
    // Why creation failed, for the log and the command line.
    const QString &failureReason() const { return m_failureReason; }

    // GL_RENDERER and GL_VERSION of the context.
    const QString &rendererName() const { return m_renderer; }
    const QString &versionText() const { return m_version; }
    GlContext *context() const { return m_context.get(); }

    // The render target's colour texture, for a widget in a context sharing with this
    // one. GL's orientation: its first row is the bottom of the picture. A multisampled
    // target's texture holds the picture as of the last readBack.
    unsigned int colourTexture() const;
    // One level of a texture made by createTexture, top row first (a null picture for an
    // unknown texture or level). For checks of the reduced copies.
    QImage textureLevel(TextureId texture, int level);
    int textureLevelCount(TextureId texture) const;
    // How a texture made by createTexture is sampled, as GL holds it (nullopt for an
    // unknown texture). For checks.
    struct TextureSampling {
        TextureWrap wrap = TextureWrap::ClampToEdge;
        float anisotropy = 1;
    };
    std::optional<TextureSampling> textureSampling(TextureId texture);

    void setTransform(TransformKind kind, const Mat4 &matrix) override;
    Mat4 transform(TransformKind kind) const override;
    void setLight(const PointLight &light) override;
    void setAmbient(const Colour4 &level) override;
    void setMaterial(const Material &material) override;
    void setTexture(TextureId texture) override;
    void setTextureStage(TextureStageMode mode) override;
    void setCullMode(CullMode mode) override;
    void setAlphaBlend(bool on) override;
    void setScissor(const std::optional<QRect> &pixels) override;
    void setClipPlane(const std::optional<Plane> &worldPlane) override;
    // 0.49 / 255 when blending at that alpha was seen to leave the target's levels as
    // they were (checked when the device is made), else 0.
    float invisibleAlpha() const override { return m_invisibleAlpha; }

    void clear(std::uint32_t argb, float depth) override;
    void beginScene() override;
    void endScene() override;

    void drawSubset(MeshId mesh, int part) override;
    void drawFloorQuad() override;
    // One instanced draw per stack (more only for stacks beyond the buffer texture's size).
    void drawLayerStack(const std::vector<StackPiece> &pieces, const std::vector<StackLayer> &layers) override;

    TextureId createTexture(const QImage &picture, bool mipmapped,
                            TextureWrap wrap = TextureWrap::ClampToEdge) override;
    // The anisotropy clamped mipmapped textures get (1 when the driver offers none).
    float maxAnisotropy() const { return m_maxAnisotropy; }
    void releaseTexture(TextureId texture) override;
    MeshId createMesh(const MeshData &mesh) override;
    void releaseMesh(MeshId mesh) override;

    QImage readBack() override;

private:
    struct Resources;
    struct StackMesh;
    struct Target;

    // Makes a target in the current context; an empty answer, or why it failed.
    QString makeTarget(QSize size, int samples, Target &target) const;
    void fail(DeviceFailure failure, const QString &reason);
    float measureInvisibleAlpha();
    bool bind();
    // Sends the device state with the program for the current texture stage; returns it.
    const LightingProgram &prepareDraw();
    // The merged mesh of these pieces (made on first use); null when it has no triangles.
    const StackMesh *prepareStackMesh(const std::vector<StackPiece> &pieces);

    std::unique_ptr<GlContext> m_context;
    QSize m_size;
    DeviceFailure m_failure = DeviceFailure::None;
    QString m_failureReason;
    QString m_renderer;
    QString m_version;
    int m_maxSide = 0;
    int m_maxSamples = 1;

    Mat4 m_world = Mat4::identity();
    Mat4 m_view = Mat4::identity();
    Mat4 m_projection = Mat4::identity();
    PointLight m_light;
    bool m_lightEnabled = false;
    Colour4 m_ambient;
    Material m_material;
    TextureId m_texture = 0;
    TextureStageMode m_stageMode = TextureStageMode::ModulateColourTextureAlpha;
    CullMode m_cullMode = CullMode::CounterClockwise;
    bool m_blend = false;
    std::optional<QRect> m_scissor;
    std::optional<Plane> m_clipPlane;
    float m_invisibleAlpha = 0;
    float m_maxAnisotropy = 1;

    // Declared last so that it goes first, while the context is still alive.
    std::unique_ptr<Resources> m_gl;
};

// Makes a GL device in a fresh EGL surfaceless context (command line, display-free
// tests) or in a Qt context (GUI). The size is the render target's in pixels.
DeviceCreation createEglDevice(QSize targetSize = QSize(500, 500));
DeviceCreation createQtDevice(QSize targetSize = QSize(500, 500));
DeviceCreation createGlDevice(GlContextCreation context, QSize targetSize);
