#pragma once
#include "scene/MeshData.h"
#include "scene/SceneMath.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>
#include <vector>

// The operations the scene draws with. GlDevice renders them with OpenGL into an
// offscreen target; RecordingDevice records them for tests. The semantics are those of
// a fixed-function pipeline:
//  - transforms are row-vector matrices (SceneMath.h); projection is left-handed with
//    depth 0..1 mapped by the device;
//  - lighting is per vertex: one point light with range and attenuation, diffuse,
//    ambient, specular (local viewer), emissive, a global ambient level, material alpha
//    = diffuse alpha;
//  - front faces are clockwise on screen; CullMode::CounterClockwise (the default)
//    culls counter-clockwise triangles;
//  - texture stage 0 combines the texture with the lit colour (TextureStageMode); with no
//    texture bound, colour and alpha are the lit colour's;
//  - blending when on is source alpha / inverse source alpha;
//  - a scissor rectangle, when set, limits every draw (not clear) to its pixels.
// Calls never throw; a device that could not be created draws nothing.

using TextureId = std::uint32_t; // 0 = no texture
using MeshId = std::uint32_t;    // 0 = no mesh

enum class TransformKind { World, View, Projection };
// How a texture is sampled beyond its edges. A face picture ends at the face's edge, so
// its outer texels must not blend with the opposite side's; only the floor tiles.
enum class TextureWrap { ClampToEdge, Repeat };
enum class CullMode { None, Clockwise, CounterClockwise };

// Texture stage 0's colour and alpha operations.
enum class TextureStageMode {
    // colour = texture x diffuse, alpha = texture alone (the device's initial mode)
    ModulateColourTextureAlpha,
    // colour = texture x diffuse, alpha = texture x diffuse (the fading floor layers)
    ModulateColourAndAlpha,
};

struct PointLight {
    Vec3 position;
    Colour4 diffuse;
    Colour4 specular;
    Colour4 ambient;
    float range = 0;
    float attenuation0 = 1, attenuation1 = 0, attenuation2 = 0;
    friend bool operator==(const PointLight &, const PointLight &) = default;
};

// One piece of a layer stack: part `part` of `mesh`, placed by `transform` times the
// layer's world transform (or by the layer's world alone when `relative` is false).
struct StackPiece {
    MeshId mesh = 0;
    int part = 0;
    bool relative = false;
    Mat4 transform = Mat4::identity();
};

// One layer of a stack: its world transform and the alpha that replaces the material's
// diffuse alpha for this layer (0..1 as drawn; the lighting limits it).
struct StackLayer {
    Mat4 world;
    float alpha = 0;
};

class Device {
public:
    virtual ~Device() = default;

    virtual bool isValid() const = 0;
    // Pixel size of the render target.
    virtual QSize targetSize() const = 0;
    // Samples per pixel of the render target (1: a plain target).
    virtual int targetSamples() const = 0;
    // The largest side a render target may have and the most samples per pixel the
    // device offers (1 when it cannot multisample).
    virtual int maxTargetSide() const = 0;
    virtual int maxSamples() const = 0;
    // Draws from now on into a target of `size` pixels with `samples` samples per pixel;
    // a multisampled target is resolved to one colour per pixel by readBack. What was
    // drawn before is gone. False, with the target as it was, when the device cannot
    // make that target (too large, too many samples, out of memory).
    virtual bool setTarget(QSize size, int samples) = 0;

    virtual void setTransform(TransformKind kind, const Mat4 &matrix) = 0;
    // The transform last set of that kind (identity before any).
    virtual Mat4 transform(TransformKind kind) const = 0;
    // The first light; setting it also enables it.
    virtual void setLight(const PointLight &light) = 0;
    // The global ambient level, each channel 0..1 (white is 1, 1, 1, 1).
    virtual void setAmbient(const Colour4 &level) = 0;
    virtual void setMaterial(const Material &material) = 0;
    virtual void setTexture(TextureId texture) = 0;
    virtual void setTextureStage(TextureStageMode mode) = 0;
    virtual void setCullMode(CullMode mode) = 0;
    virtual void setAlphaBlend(bool on) = 0;
    // Draws touch only the target's pixels inside `pixels` (top row 0); none: the whole
    // target. Clearing is never limited.
    virtual void setScissor(const std::optional<QRect> &pixels) = 0;
    // Draws keep only what lies where a·x + b·y + c·z + d >= 0 for this plane in world
    // space; none: nothing is clipped. The mirror pass keeps its image below the floor.
    virtual void setClipPlane(const std::optional<Plane> &worldPlane) = 0;

    // A blended draw whose source alpha is at most this leaves every pixel as it was
    // (each channel moves by less than half a level of the target and rounds back); it
    // can change only depth. 0 when the device cannot say.
    virtual float invisibleAlpha() const = 0;

    // Clears colour (ARGB, 0xAARRGGBB) and depth.
    virtual void clear(std::uint32_t argb, float depth) = 0;
    virtual void beginScene() = 0;
    virtual void endScene() = 0;

    virtual void drawSubset(MeshId mesh, int part) = 0;
    // The 5000 x 5000 floor square in the plane y = 0 whose texture repeats 100 times.
    virtual void drawFloorQuad() = 0;
    // Draws a stack of translucent copies of the same pieces: for each layer in order, each
    // piece in order, exactly as setTransform(World, piece.transform x layer.world), a
    // material equal to the current one but with diffuse alpha = layer.alpha, and
    // drawSubset(piece.mesh, piece.part) would, with the current texture, stage, culling
    // and blending. The picture is the same as those separate draws; a device may draw
    // the whole stack at once. Afterwards the world transform and material are those of
    // the last piece drawn, as if they had been set one by one.
    virtual void drawLayerStack(const std::vector<StackPiece> &pieces, const std::vector<StackLayer> &layers) = 0;

    // Textures from pictures; mipmapped textures get a full chain of reduced copies.
    // Clamped mipmapped textures (the face pictures) are also filtered anisotropically
    // where the device offers it, so a face seen at a slant stays sharp.
    // Returns 0 when the picture is null or the device cannot make it.
    virtual TextureId createTexture(const QImage &picture, bool mipmapped,
                                    TextureWrap wrap = TextureWrap::ClampToEdge) = 0;
    virtual void releaseTexture(TextureId texture) = 0;
    virtual MeshId createMesh(const MeshData &mesh) = 0;
    virtual void releaseMesh(MeshId mesh) = 0;

    // The last frame drawn, top row first, Format_ARGB32.
    virtual QImage readBack() = 0;
};
