// The OpenGL device on an EGL surfaceless context (no display needed).
#include "GlTestSupport.h"

#include "scene/gl/GlDevice.h"
#include "scene/gl/MipChain.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Side of the square target each fixture device renders to; probes use kSize / 2 for the centre
// and kSize - 1 or kSize - 3 near the edges, so the checks scale with it.
constexpr int kSize = 64;

// Each test gets a fresh device, so state set by one test (culling, blending, scissor, transforms)
// does not reach the next. Inside a test that state does carry between loop cases, which is why
// each case resets what it depends on.
class GlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp makes gtest skip the test body, so no test runs against an
        // invalid device.
        DeviceCreation creation = createEglDevice(QSize(kSize, kSize));
        ASSERT_TRUE(creation.device && creation.device->isValid()) << "no OpenGL through EGL surfaceless";
        // The downcast relies on createEglDevice having built a GlDevice. release hands ownership
        // from the creation result to the fixture.
        device.reset(static_cast<GlDevice *>(creation.device.release()));
    }

    // Draws a mesh once with the current state and frees it.
    void draw(const MeshData &mesh)
    {
        // Id 0 means the mesh was refused. The ASSERT only returns from this helper, so the caller
        // goes on and reads back an undrawn frame. Only part 0 is drawn, and the mesh is released
        // at once, so ids do not pile up across loop cases.
        const MeshId id = device->createMesh(mesh);
        ASSERT_NE(id, 0u);
        device->drawSubset(id, 0);
        device->releaseMesh(id);
    }

    std::unique_ptr<GlDevice> device;
};

TEST_F(GlDeviceTest, ClearFillsTheTargetWithColourAndAlpha)
{
    EXPECT_EQ(device->targetSize(), QSize(kSize, kSize));
    EXPECT_FALSE(device->rendererName().isEmpty());
    // The colour is packed as 0xAARRGGBB: alpha 0x80, red 0x33, green 0x66, blue 0x99. That is why
    // the expected Rgba, ordered red, green, blue, alpha, reads {0x33, 0x66, 0x99, 0x80}. The
    // second argument is the depth the buffer is cleared to.
    device->clear(0x80336699u, 1.0f);
    const QImage frame = device->readBack();
    ASSERT_EQ(frame.size(), QSize(kSize, kSize));
    EXPECT_EQ(frame.format(), QImage::Format_ARGB32);
    // Opposite corners are both checked, so a clear that covered only part of the target would
    // show.
    EXPECT_EQ(pixelAt(frame, 0, 0), (Rgba{0x33, 0x66, 0x99, 0x80}));
    EXPECT_EQ(pixelAt(frame, kSize - 1, kSize - 1), (Rgba{0x33, 0x66, 0x99, 0x80}));
}

TEST_F(GlDeviceTest, ReadBackPutsTheTopRowFirst)
{
    device->clear(0xFF000000u, 1.0f);
    device->setMaterial(emissiveMaterial(1, 0, 0));
    // Rows 0..31 of the 64-row picture are covered. GL keeps rows bottom-up, so row 2 reading red
    // and row 61 black shows that readBack turns them top-first.
    draw(clipRect(-1, 1, 1, 0, 0.5f)); // upper half of the screen
    const QImage frame = device->readBack();
    EXPECT_EQ(pixelAt(frame, kSize / 2, 2), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(frame, kSize / 2, kSize - 3), (Rgba{0, 0, 0, 255}));
}

TEST_F(GlDeviceTest, TextureRowZeroIsTheTopOfThePicture)
{
    // Rows 0..3 are red and rows 4..7 blue. Stretched over the whole target, row 16 (kSize / 4)
    // samples red and row 48 blue; an unflipped upload would swap them.
    QImage picture(1, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        picture.setPixel(0, y, y < 4 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    const TextureId texture = device->createTexture(picture, false);
    ASSERT_NE(texture, 0u);
    device->clear(0xFF000000u, 1.0f);
    device->setMaterial(emissiveMaterial(1, 1, 1));
    device->setTexture(texture);
    draw(clipRect(-1, 1, 1, -1, 0.5f)); // v = 0 along the top edge
    const QImage frame = device->readBack();
    EXPECT_EQ(pixelAt(frame, kSize / 2, kSize / 4), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(frame, kSize / 2, 3 * kSize / 4), (Rgba{0, 0, 255, 255}));
}

TEST_F(GlDeviceTest, CullModeNamesTheWindingThatIsDropped)
{
    struct Case {
        const char *name;
        bool counterClockwise;
        CullMode mode;
        bool drawn;
    };
    // CullMode::CounterClockwise, which the case names call the default, drops counter-clockwise
    // rects and keeps clockwise ones, so the mode names the winding that vanishes. None keeps
    // both.
    const Case cases[] = {
        {"clockwise, default culling", false, CullMode::CounterClockwise, true},
        {"counter-clockwise, default culling", true, CullMode::CounterClockwise, false},
        {"clockwise, clockwise culled", false, CullMode::Clockwise, false},
        {"counter-clockwise, clockwise culled", true, CullMode::Clockwise, true},
        {"counter-clockwise, no culling", true, CullMode::None, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        device->clear(0xFF000000u, 1.0f);
        // Set in every case because the mode stays on the device from the previous iteration.
        device->setCullMode(c.mode);
        device->setMaterial(emissiveMaterial(0, 1, 0));
        draw(clipRect(-0.5f, 0.5f, 0.5f, -0.5f, 0.5f, c.counterClockwise));
        const Rgba centre = pixelAt(device->readBack(), kSize / 2, kSize / 2);
        EXPECT_EQ(centre, (c.drawn ? Rgba{0, 255, 0, 255} : Rgba{0, 0, 0, 255}));
    }
}

TEST_F(GlDeviceTest, DepthTestKeepsTheNearerSurfaceAndDepthRunsZeroToOne)
{
    // Near then far, and far then near: the near (green) one wins both times.
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near first" : "far first");
        device->clear(0xFF000000u, 1.0f);
        for (int i = 0; i < 2; ++i) {
            // With nearFirst true, i = 0 draws the near green rect at z 0.2 and i = 1 the far red
            // one at 0.8; with nearFirst false the order flips. Green must win both times, so the
            // depth test, not the draw order, decides.
            const bool drawNear = (i == 0) == nearFirst;
            device->setMaterial(drawNear ? emissiveMaterial(0, 1, 0) : emissiveMaterial(1, 0, 0));
            draw(clipRect(-1, 1, 1, -1, drawNear ? 0.2f : 0.8f));
        }
        EXPECT_EQ(pixelAt(device->readBack(), kSize / 2, kSize / 2), (Rgba{0, 255, 0, 255}));
    }

    // Depth 0..1 is visible; below 0 (in front of the near plane) and past 1 is not,
    // as with a depth range of 0..1 rather than GL's -1..1.
    const std::pair<float, bool> depths[] = {{0.01f, true}, {0.99f, true}, {-0.25f, false}, {1.01f, false}};
    for (const auto &[z, visible] : depths) {
        SCOPED_TRACE(z);
        device->clear(0xFF000000u, 1.0f);
        device->setMaterial(emissiveMaterial(1, 1, 1));
        draw(clipRect(-1, 1, 1, -1, z));
        // The material is white, so green alone tells a drawn pixel (255) from the black clear
        // (0).
        EXPECT_EQ(pixelAt(device->readBack(), kSize / 2, kSize / 2).g, visible ? 255 : 0);
    }
}

TEST_F(GlDeviceTest, BlendingMixesColourAndKeepsAlphaOverTransparentClear)
{
    struct Case {
        const char *name;
        std::uint32_t clear;
        bool blend;
        Rgba expected;
    };
    // Worked with red at alpha 0.5: colour blends as src * a + dst * (1 - a), giving red 128 over
    // black and green 128 over white. Alpha comes out as src + dst * (1 - a): 0.5 over 0 and 1.0
    // over 1, not the 0.25 the colour factors would give. With blending off the source is written
    // unchanged, alpha included.
    const Case cases[] = {
        // Half-transparent red on a transparent clear: the picture's alpha shows the
        // coverage, as a transparent render needs.
        {"over transparent black", 0x00000000u, true, {128, 0, 0, 128}},
        {"over opaque white", 0xFFFFFFFFu, true, {255, 128, 128, 255}},
        {"blending off", 0xFFFFFFFFu, false, {255, 0, 0, 128}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        device->clear(c.clear, 1.0f);
        // Set in each case, since the previous case's blend state would otherwise remain.
        device->setAlphaBlend(c.blend);
        device->setMaterial(emissiveMaterial(1, 0, 0, 0.5f));
        draw(clipRect(-1, 1, 1, -1, 0.5f));
        const Rgba centre = pixelAt(device->readBack(), kSize / 2, kSize / 2);
        // The tolerance of 1 absorbs 0.5 * 255 = 127.5 rounding either way.
        EXPECT_TRUE(near(centre, c.expected, 1)) << ::testing::PrintToString(centre);
    }
}

TEST_F(GlDeviceTest, TextureStageChoosesWhereAlphaComesFrom)
{
    const TextureId texture = device->createTexture(solidPicture(2, 2, QColor(255, 255, 255, 128)), false);
    ASSERT_NE(texture, 0u);
    struct Case {
        const char *name;
        TextureId texture;
        TextureStageMode mode;
        int alpha;
    };
    // Expected alphas: ModulateColourTextureAlpha takes the texel's 128 alone.
    // ModulateColourAndAlpha multiplies it by the material's 0.5, giving 64. With texture 0 the
    // material's 0.5 gives 128 again. The transparent clear makes the read alpha equal the source
    // alpha whether blending is on or off, as the blend cases above show.
    const Case cases[] = {
        {"texture alone", texture, TextureStageMode::ModulateColourTextureAlpha, 128},
        {"texture x diffuse", texture, TextureStageMode::ModulateColourAndAlpha, 64},
        {"no texture: the material's", 0, TextureStageMode::ModulateColourTextureAlpha, 128},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        device->clear(0x00000000u, 1.0f);
        device->setTexture(c.texture);
        device->setTextureStage(c.mode);
        device->setMaterial(emissiveMaterial(1, 1, 1, 0.5f));
        draw(clipRect(-1, 1, 1, -1, 0.5f));
        EXPECT_NEAR(pixelAt(device->readBack(), kSize / 2, kSize / 2).a, c.alpha, 1);
    }
}

// The fixed-function lighting formula, in view space, for one vertex.
struct Lighting {
    // Red, green and blue results, each clamped to 0..1. The ambient, diffuse and emissive terms
    // are summed here; specular is kept apart so the caller can add it after texturing.
    float diffuse[3];
    float specular[3];
};

// The eye is at the view-space origin, so the direction to the viewer is -p / |p|, and H is the
// normalised sum of that and L. Attenuation scales the light's ambient as well as its diffuse and
// specular. Specular is zeroed whenever nDotL is 0, even if nDotH is positive.
Lighting fixedFunction(const Vec3 &p, const Vec3 &n, const PointLight &light, const Colour4 &global,
                       const Material &m)
{
    const float lx = light.position.x - p.x, ly = light.position.y - p.y, lz = light.position.z - p.z;
    const float d = std::sqrt(lx * lx + ly * ly + lz * lz);
    // Example from the lit test: vertex (10, 10, 100) and light (0, 0, 50) give d = sqrt(2700) ≈
    // 51.96. A range of 40 makes att 0. Attenuations 0.5, 0.01 and 0.0001 give 1 / (0.5 + 0.52 +
    // 0.27) ≈ 0.775.
    const float att = d > light.range
        ? 0.0f
        : 1.0f / (light.attenuation0 + light.attenuation1 * d + light.attenuation2 * d * d);
    const float L[3] = {lx / d, ly / d, lz / d};
    const float N[3] = {n.x, n.y, n.z};
    // Clamped at 0 so a light behind the surface adds no diffuse rather than taking some away.
    const float nDotL = std::max(0.0f, N[0] * L[0] + N[1] * L[1] + N[2] * L[2]);
    const float pLength = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    float H[3] = {L[0] - p.x / pLength, L[1] - p.y / pLength, L[2] - p.z / pLength};
    const float hLength = std::sqrt(H[0] * H[0] + H[1] * H[1] + H[2] * H[2]);
    for (float &h : H)
        h /= hLength;
    const float nDotH = std::max(0.0f, N[0] * H[0] + N[1] * H[1] + N[2] * H[2]);
    const float specularFactor = nDotL > 0 ? std::pow(nDotH, m.power) * att : 0.0f;

    const float ma[3] = {m.ambient.r, m.ambient.g, m.ambient.b};
    const float md[3] = {m.diffuse.r, m.diffuse.g, m.diffuse.b};
    const float ms[3] = {m.specular.r, m.specular.g, m.specular.b};
    const float me[3] = {m.emissive.r, m.emissive.g, m.emissive.b};
    const float ga[3] = {global.r, global.g, global.b};
    const float la[3] = {light.ambient.r, light.ambient.g, light.ambient.b};
    const float ld[3] = {light.diffuse.r, light.diffuse.g, light.diffuse.b};
    const float ls[3] = {light.specular.r, light.specular.g, light.specular.b};
    Lighting out{};
    for (int i = 0; i < 3; ++i) {
        // With att 0 only ma * ga + me remains; for red that is 0.3 * 0.1 + 0.05 = 0.08.
        out.diffuse[i] = std::clamp(ma[i] * (ga[i] + att * la[i]) + md[i] * ld[i] * nDotL * att + me[i], 0.0f, 1.0f);
        out.specular[i] = std::clamp(ms[i] * ls[i] * specularFactor, 0.0f, 1.0f);
    }
    return out;
}

TEST_F(GlDeviceTest, LitTexturedQuadMatchesTheFixedFunctionFormula)
{
    // A quad seen head-on with the light on its axis: all four corners are lit alike,
    // so the middle pixel shows the per-vertex result. The world scales the quad by 2
    // (normals must come out unit length again) and the view moves it 50 units nearer.
    Material material;
    material.diffuse = {0.6f, 0.5f, 0.4f, 1.0f};
    material.ambient = {0.3f, 0.35f, 0.25f, 1.0f};
    material.specular = {0.5f, 0.4f, 0.3f, 1.0f};
    material.emissive = {0.05f, 0.0f, 0.1f, 0.0f};
    material.power = 4.0f;
    const Colour4 global{0.1f, 0.12f, 0.08f, 1.0f};
    const QRgb texel = qRgb(200, 150, 100);
    // Mipmapped, but single-coloured, so every level equals the texel and filtering cannot shift
    // the result.
    const TextureId texture = device->createTexture(solidPicture(4, 4, QColor(texel)), true);
    ASSERT_NE(texture, 0u);

    struct Case {
        const char *name;
        float lightWorldZ;
        float range;
        Vec3 attenuation;
    };
    // The quad ends up at view z 100 (world 75, scaled by 2 to 150, then moved 50 nearer) with
    // corners at (±10, ±10). A light at world z 100 sits at view z 50, between the eye and the
    // quad. At world z 200 it sits at view z 150, behind the quad, where nDotL is 0.
    const Case cases[] = {
        {"in front, attenuated", 100.0f, 1000.0f, {0.5f, 0.01f, 0.0001f}},
        {"in front, unattenuated", 100.0f, 1000.0f, {1.0f, 0.0f, 0.0f}},
        {"out of range", 100.0f, 40.0f, {1.0f, 0.0f, 0.0f}},
        {"behind the quad", 200.0f, 1000.0f, {1.0f, 0.002f, 0.0f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PointLight light;
        light.position = {0, 0, c.lightWorldZ};
        light.diffuse = {0.8f, 0.7f, 0.6f, 1};
        light.ambient = {0.2f, 0.25f, 0.3f, 1};
        light.specular = {1.0f, 0.9f, 0.8f, 1};
        light.range = c.range;
        light.attenuation0 = c.attenuation.x;
        light.attenuation1 = c.attenuation.y;
        light.attenuation2 = c.attenuation.z;

        device->clear(0xFF000000u, 1.0f);
        // 3.14 / 4 is roughly a 45 degree field of view with a square aspect. Near 1 and far 10000
        // keep view z 100 well inside the depth range.
        device->setTransform(TransformKind::Projection, matrixPerspectiveFovLH(3.14f / 4.0f, 1.0f, 1.0f, 10000.0f));
        device->setTransform(TransformKind::View, matrixTranslation(0, 0, -50));
        device->setTransform(TransformKind::World, matrixScaling(2, 2, 2));
        device->setLight(light);
        device->setAmbient(global);
        device->setMaterial(material);
        device->setTexture(texture);
        draw(quadMesh({-5, 5, 75}, {5, 5, 75}, {5, -5, 75}, {-5, -5, 75}, {0, 0, -1}));

        // The expectation is worked in view space, so only the light is shifted by the view's -50.
        // The point passed is the corner after scaling and translation; by symmetry every corner
        // gives the same value.
        PointLight viewLight = light;
        viewLight.position = {0, 0, c.lightWorldZ - 50};
        const Lighting lit = fixedFunction({10, 10, 100}, {0, 0, -1}, viewLight, global, material);
        const float tex[3] = {qRed(texel) / 255.0f, qGreen(texel) / 255.0f, qBlue(texel) / 255.0f};
        int expected[3];
        for (int i = 0; i < 3; ++i)
            expected[i] = static_cast<int>(std::lround(std::min(1.0f, tex[i] * lit.diffuse[i] + lit.specular[i]) * 255));
        const Rgba centre = pixelAt(device->readBack(), kSize / 2, kSize / 2);
        EXPECT_TRUE(near(centre, Rgba{expected[0], expected[1], expected[2], 255}, 2))
            << ::testing::PrintToString(centre) << " expected " << expected[0] << ", " << expected[1] << ", "
            << expected[2];
    }
}

TEST_F(GlDeviceTest, FloorQuadFacesUpAndFillsTheViewFromAbove)
{
    device->clear(0xFF000000u, 1.0f);
    device->setTransform(TransformKind::Projection, matrixPerspectiveFovLH(3.14f / 4.0f, 1.0f, 1.0f, 10000.0f));
    // The eye is 100 units above the origin, looking straight down with +z as up. The floor quad
    // must reach the corner pixel as well as the centre.
    device->setTransform(TransformKind::View, matrixLookAtLH({0, 100, 0}, {0, 0, 0}, {0, 0, 1}));
    device->setMaterial(emissiveMaterial(0, 0, 1));
    device->drawFloorQuad();
    const QImage frame = device->readBack();
    EXPECT_EQ(pixelAt(frame, 0, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(frame, kSize / 2, kSize / 2), (Rgba{0, 0, 255, 255}));

    // From below it is a back face and culled.
    device->clear(0xFF000000u, 1.0f);
    // The same view from 100 units below: the quad now shows its back, and the current cull mode
    // drops it, leaving the black clear.
    device->setTransform(TransformKind::View, matrixLookAtLH({0, -100, 0}, {0, 0, 0}, {0, 0, 1}));
    device->drawFloorQuad();
    EXPECT_EQ(pixelAt(device->readBack(), kSize / 2, kSize / 2), (Rgba{0, 0, 0, 255}));
}

TEST_F(GlDeviceTest, MipmappedTexturesCarryABoxFilteredChain)
{
    QImage picture(4, 2, QImage::Format_ARGB32);
    const QRgb row0[4] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(100, 0, 0), qRgb(0, 100, 0)};
    const QRgb row1[4] = {qRgb(0, 0, 255), qRgb(0, 0, 0), qRgb(100, 0, 0), qRgb(0, 100, 1)};
    for (int x = 0; x < 4; ++x) {
        picture.setPixel(x, 0, row0[x]);
        picture.setPixel(x, 1, row1[x]);
    }
    const TextureId mipmapped = device->createTexture(picture, true);
    // A 4x2 picture halves to 2x1, then 1x1, giving three levels in all.
    ASSERT_EQ(device->textureLevelCount(mipmapped), 3);
    const QImage level0 = device->textureLevel(mipmapped, 0);
    const QImage level1 = device->textureLevel(mipmapped, 1);
    const QImage level2 = device->textureLevel(mipmapped, 2);
    ASSERT_EQ(level0.size(), QSize(4, 2));
    EXPECT_EQ(pixelAt(level0, 1, 0), (Rgba{255, 255, 255, 255})); // top row first
    EXPECT_EQ(pixelAt(level0, 0, 1), (Rgba{0, 0, 255, 255}));
    ASSERT_EQ(level1.size(), QSize(2, 1));
    // Level 1 averages each 2x2 block, rounding to nearest. Left block: red (255) / 4 = 63.75 →
    // 64, blue (255 + 255) / 4 = 127.5 → 128. Right block: red 200 / 4 = 50, blue 1 / 4 = 0.25 →
    // 0.
    EXPECT_EQ(pixelAt(level1, 0, 0), (Rgba{64, 64, 128, 255}));
    EXPECT_EQ(pixelAt(level1, 1, 0), (Rgba{50, 50, 0, 255}));
    ASSERT_EQ(level2.size(), QSize(1, 1));
    // Level 2 averages the two level-1 texels: (64 + 50) / 2 = 57 and (128 + 0) / 2 = 64.
    EXPECT_EQ(pixelAt(level2, 0, 0), (Rgba{57, 57, 64, 255}));
    // Asking past the last level gives a null image.
    EXPECT_TRUE(device->textureLevel(mipmapped, 3).isNull());

    const TextureId single = device->createTexture(picture, false);
    EXPECT_EQ(device->textureLevelCount(single), 1);
    device->releaseTexture(single);
    // Once released, the id reports no levels.
    EXPECT_EQ(device->textureLevelCount(single), 0);

    // Odd sizes halve down to 1 x 1 too.
    const std::vector<QImage> odd = boxFilteredMipChain(QImage(5, 3, QImage::Format_RGB32));
    ASSERT_EQ(odd.size(), 3u);
    EXPECT_EQ(odd[1].size(), QSize(2, 1));
    EXPECT_EQ(odd[2].size(), QSize(1, 1));
    // A null picture is refused with id 0.
    EXPECT_EQ(device->createTexture(QImage(), true), 0u);
}

TEST_F(GlDeviceTest, RejectsMeshesThatWouldReadOutsideTheirVertices)
{
    MeshData broken = clipRect(-1, 1, 1, -1, 0.5f);
    // Index 17 points past the rect's vertices, so the whole mesh is refused; an empty mesh is
    // refused too.
    broken.indices[4] = 17;
    EXPECT_EQ(device->createMesh(broken), 0u);
    EXPECT_EQ(device->createMesh(MeshData{}), 0u);

    // A part reaching past the index list is dropped; the good one still draws.
    MeshData overlong = clipRect(-1, 1, 1, -1, 0.5f);
    // Only the added part is out of bounds. draw uses part 0, which must still render full white.
    overlong.parts.push_back({0, 3, 600});
    device->clear(0xFF000000u, 1.0f);
    device->setMaterial(emissiveMaterial(1, 1, 1));
    draw(overlong);
    EXPECT_EQ(pixelAt(device->readBack(), kSize / 2, kSize / 2), (Rgba{255, 255, 255, 255}));
}

TEST_F(GlDeviceTest, ScissorLimitsDrawsButNotClearing)
{
    device->clear(0xFF000000u, 1.0f);
    // The rect covers x 8..23 and y 4..13, counted from the picture's top, while GL's scissor
    // counts from the bottom. The probes just inside and just outside each edge catch a missed
    // flip or an off-by-one.
    device->setScissor(QRect(8, 4, 16, 10)); // top row 0, as the picture reads
    device->setMaterial(emissiveMaterial(1, 0, 0));
    draw(clipRect(-1, 1, 1, -1, 0.5f));
    const QImage frame = device->readBack();
    const Rgba red{255, 0, 0, 255}, black{0, 0, 0, 255};
    EXPECT_EQ(pixelAt(frame, 8, 4), red);
    EXPECT_EQ(pixelAt(frame, 23, 13), red);
    EXPECT_EQ(pixelAt(frame, 7, 4), black);
    EXPECT_EQ(pixelAt(frame, 8, 3), black);
    EXPECT_EQ(pixelAt(frame, 24, 13), black);
    EXPECT_EQ(pixelAt(frame, 23, 14), black);

    // Pixel (0, 63) lies outside the scissor that is still set, yet turns blue, so clearing
    // ignores the scissor.
    device->clear(0xFF0000FFu, 1.0f);
    EXPECT_EQ(pixelAt(device->readBack(), 0, kSize - 1), (Rgba{0, 0, 255, 255}));
    // nullopt removes the scissor, and the same draw now reaches that corner.
    device->setScissor(std::nullopt);
    draw(clipRect(-1, 1, 1, -1, 0.5f));
    EXPECT_EQ(pixelAt(device->readBack(), 0, kSize - 1), red);
}

// The device says which alpha blends without a trace; checked here over a picture of
// many levels in every channel, white and black alike, and against the least alpha
// that does show.
TEST_F(GlDeviceTest, InvisibleAlphaLeavesEveryLevelAsItWas)
{
    // At 0.49 / 255 no blend can move a channel by half a level. For a white source the change is
    // alpha * (255 - dst) ≤ 0.49; for a black one it is alpha * dst ≤ 0.49. 8-bit rounding
    // therefore restores every level.
    EXPECT_FLOAT_EQ(device->invisibleAlpha(), 0.49f / 255.0f) << "an 8-bit target rounding to the nearest level";
    QImage levels(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            levels.setPixel(x, y, qRgba(16 * y + x, 255 - (16 * y + x), (37 * (16 * y + x)) % 256, (16 * x + y)));
    const TextureId texture = device->createTexture(levels, false);
    ASSERT_NE(texture, 0u);

    auto blendOver = [&](float alpha) {
        // Blending is off for the base draw so the texture's alpha, not a mix with the clear,
        // lands in the target and is compared too.
        device->setAlphaBlend(false);
        device->clear(0xFF000000u, 1.0f);
        device->setTexture(texture);
        device->setMaterial(emissiveMaterial(1, 1, 1));
        draw(clipRect(-1, 1, 1, -1, 0.5f));
        const QImage before = device->readBack();
        device->setTexture(0);
        device->setAlphaBlend(true);
        // White, then black, at z 0.4, nearer than the base at 0.5, so both pass depth. Between
        // them, any alpha that leaves a trace pushes some channel up or down.
        for (float source : {1.0f, 0.0f}) {
            device->setMaterial(emissiveMaterial(source, source, source, alpha));
            draw(clipRect(-1, 1, 1, -1, 0.4f));
        }
        return std::make_pair(before, device->readBack());
    };
    const auto [before, after] = blendOver(device->invisibleAlpha());
    EXPECT_EQ(before, after);
    // 1 / 255 must show: under white, a channel at 0 gains 255 * (1 / 255) = 1 level.
    const auto [plain, marked] = blendOver(1.0f / 255.0f);
    EXPECT_NE(plain, marked);
}

TEST(GlDeviceCreation, ImpossibleTargetSizeIsACreationFailure)
{
    // A zero-width target cannot be built. A device object still comes back, but invalid, with the
    // failure set and a reason naming the size as "0 x 500".
    DeviceCreation creation = createEglDevice(QSize(0, 500));
    ASSERT_TRUE(creation.device);
    EXPECT_FALSE(creation.device->isValid());
    EXPECT_EQ(creation.failure, DeviceFailure::CreationFailed);
    EXPECT_TRUE(creation.reason.contains(QStringLiteral("0 x 500"))) << creation.reason.toStdString();
    // Every call on it is harmless.
    creation.device->clear(0xFFFFFFFFu, 1.0f);
    creation.device->drawFloorQuad();
    EXPECT_EQ(creation.device->createTexture(QImage(2, 2, QImage::Format_RGB32), true), 0u);
    EXPECT_TRUE(creation.device->readBack().isNull());

    // A default GlContextCreation reports NoGraphics, not CreationFailed.
    EXPECT_EQ(createGlDevice(GlContextCreation{}, QSize(8, 8)).failure, DeviceFailure::NoGraphics);
}

} // namespace

// A slanted edge across the target, drawn plain and with 4 samples per pixel: only the
// multisampled target, resolved on read-back, has pixels between the two colours.
TEST_F(GlDeviceTest, MultisampledTargetIsResolvedOnReadBack)
{
    // The test is skipped, not failed, on devices offering fewer than 4 samples.
    if (device->maxSamples() < 4)
        GTEST_SKIP() << "the device offers " << device->maxSamples() << " samples";
    const auto partlyCovered = [&] {
        device->clear(0xFF000000u, 1.0f);
        device->setMaterial(emissiveMaterial(1, 1, 1));
        // The right edge runs from x 0.3 at the top to -0.3 at the bottom, so it crosses every row
        // on a slant. With one sample, each pixel is wholly white or wholly black.
        draw(quadMesh({-1, 1, 0.5f}, {0.3f, 1, 0.5f}, {-0.3f, -1, 0.5f}, {-1, -1, 0.5f}));
        const QImage frame = device->readBack();
        int between = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const int level = qRed(frame.pixel(x, y));
                // Levels strictly between 10 and 245 count as partly covered, leaving a margin for
                // rounding at full or no coverage.
                between += level > 10 && level < 245;
            }
        }
        return between;
    };
    EXPECT_EQ(partlyCovered(), 0);
    ASSERT_TRUE(device->setTarget(QSize(kSize, kSize), 4));
    EXPECT_EQ(device->targetSamples(), 4);
    // The slant spans all 64 rows, so more than 32 partial pixels shows the samples are resolved
    // into the read-back picture.
    EXPECT_GT(partlyCovered(), kSize / 2);
    // Back at one sample the count returns to 0, so setTarget replaces the multisampled target.
    ASSERT_TRUE(device->setTarget(QSize(kSize, kSize), 1));
    EXPECT_EQ(partlyCovered(), 0);
}

TEST_F(GlDeviceTest, TargetCanGrowButNotBeyondTheDevice)
{
    // Three times the fixture's side; the clear must reach the new far corner (191, 191).
    ASSERT_TRUE(device->setTarget(QSize(3 * kSize, 3 * kSize), 1));
    device->clear(0xFF102030u, 1.0f);
    EXPECT_EQ(device->readBack().size(), QSize(3 * kSize, 3 * kSize));
    EXPECT_EQ(pixelAt(device->readBack(), 3 * kSize - 1, 3 * kSize - 1), (Rgba{0x10, 0x20, 0x30, 0xFF}));

    // Refused: too large, too many samples. The target stays as it was and still draws.
    const int tooLarge = device->maxTargetSide() + 1;
    EXPECT_FALSE(device->setTarget(QSize(tooLarge, tooLarge), 1));
    EXPECT_FALSE(device->setTarget(QSize(kSize, kSize), device->maxSamples() + 1));
    // After the refusals the device stays valid at 192x192, and a new clear still draws.
    EXPECT_TRUE(device->isValid());
    EXPECT_EQ(device->targetSize(), QSize(3 * kSize, 3 * kSize));
    device->clear(0xFF405060u, 1.0f);
    EXPECT_EQ(pixelAt(device->readBack(), 0, 0), (Rgba{0x40, 0x50, 0x60, 0xFF}));
}
