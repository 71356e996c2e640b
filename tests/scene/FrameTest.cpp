#include "scene/Catalogue.h"
#include "scene/ModelGeometry.h"
#include "scene/SceneDevice.h"
#include "scene/SceneFrame.h"
#include "support/MeshFixtures.h"
#include "support/RecordingDevice.h"
#include "support/ScriptedPrompts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QRegion>

#include <algorithm>

namespace {

void expectMatrixNear(const Mat4 &actual, const Mat4 &expected, float tolerance = 1e-3f)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual(r, c), expected(r, c), tolerance) << "row " << r << " col " << c;
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(writeFixtureDataFolder(m_dir.path()));
        for (std::size_t i = 0; i < m_textures.faces.size(); ++i)
            m_textures.faces[i] = static_cast<TextureId>(1000 + i);
        m_textures.floor = 999;
        m_settings.BackColor = m_settings.FloorColor = kWhite;
    }

    void choose(int model)
    {
        m_settings.CurrentModel = model;
        applyDefaultSettings(m_settings, *findCoverModel(model));
        ASSERT_TRUE(m_geometry.BuildModelGeometry(model));
    }

    // Renders one frame and keeps only its record.
    void render()
    {
        m_device.clearRecord();
        m_frame.RenderFrame();
    }

    std::vector<RecordingDevice::Draw> proxyDraws(int j) const { return m_device.drawsOf(m_geometry.proxy(j)); }

    QTemporaryDir m_dir;
    RecordingDevice m_device;
    ScriptedPrompts m_prompts;
    SceneSettings m_settings;
    SceneTextures m_textures;
    ModelGeometry m_geometry{&m_device, m_dir.path(), &m_prompts};
    SceneFrame m_frame{m_device, m_settings, m_textures, m_geometry};
};

} // namespace

TEST_F(FrameTest, SeventySevenShadowLayersAddUpToAFaintShadow)
{
    choose(0);
    render();
    const auto layers = proxyDraws(0);
    ASSERT_EQ(layers.size(), 77u);
    float sum = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        EXPECT_NEAR(layers[i].material.diffuse.a, static_cast<float>(i + 1) / 19635.0f, 1e-7) << i;
        EXPECT_EQ(layers[i].material.diffuse.r, 0.0f);
        EXPECT_TRUE(layers[i].blend);
        EXPECT_EQ(layers[i].texture, 0u);
        sum += layers[i].material.diffuse.a;
    }
    EXPECT_NEAR(sum, 0.153, 0.002);

    // Every layer is flattened onto the floor and sits a little above the one before.
    const float floorY = m_settings.FloorY;
    const Vec3 top{0, 50, 0};
    const float first = vec3TransformCoord(top, layers.front().world).y;
    const float last = vec3TransformCoord(top, layers.back().world).y;
    EXPECT_NEAR(first, floorY + 0.001f, 1e-3);
    EXPECT_NEAR(last, floorY + 77.0f * 78.0f / 2.0f / 1000.0f, 1e-2);

    auto totalAt = [&](int strength) {
        m_settings.ShadowStrength = strength;
        render();
        float total = 0;
        for (const auto &layer : proxyDraws(0))
            total += layer.material.diffuse.a;
        return total;
    };
    EXPECT_GT(totalAt(128), sum * 1.9f);
    const float at254 = totalAt(254);
    EXPECT_NEAR(at254, 39.0f, 0.01); // i / 77 summed
    EXPECT_FLOAT_EQ(totalAt(255), at254);
}

TEST_F(FrameTest, ReflectionLevelSpreadsAndThinsTheFloorLayers)
{
    choose(0);
    m_frame.setFasterPaths(false);
    m_settings.ReflectionLevel = 255;
    render();
    auto floor = m_device.floorDraws();
    ASSERT_EQ(floor.size(), 27u);
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(floor[static_cast<std::size_t>(i)].material.diffuse.a, 0.0f) << i;
        EXPECT_EQ(floor[static_cast<std::size_t>(i)].stage, TextureStageMode::ModulateColourAndAlpha);
        EXPECT_EQ(floor[static_cast<std::size_t>(i)].texture, 0u);
    }
    EXPECT_NEAR(floor[0].world(3, 1), m_settings.FloorY - 1 - 75, 1e-3);
    EXPECT_FLOAT_EQ(floor[26].material.diffuse.a, 0.7f);
    EXPECT_EQ(floor[26].texture, 999u);
    EXPECT_FLOAT_EQ(floor[26].world(3, 1), m_settings.FloorY);
    // The mirror image is drawn before the floor covers it.
    EXPECT_FALSE(m_device.drawsOf(m_geometry.mesh(0)).empty());

    m_settings.ReflectionLevel = 0;
    render();
    floor = m_device.floorDraws();
    ASSERT_EQ(floor.size(), 27u);
    for (int i = 0; i < 26; ++i) {
        EXPECT_FLOAT_EQ(floor[static_cast<std::size_t>(i)].world(3, 1), m_settings.FloorY - 1) << i;
        const float expected = std::clamp(1.955f - static_cast<float>(i) / 10.0f, 0.0f, 1.0f);
        EXPECT_NEAR(floor[static_cast<std::size_t>(i)].material.diffuse.a, expected, 1e-6) << i;
    }
}

TEST_F(FrameTest, MirrorImageIsReflectedAboutTheFloorWithCullingFlipped)
{
    choose(0);
    render();
    EXPECT_FLOAT_EQ(m_settings.FloorY, -49.0f); // lowest corner of a 100-high box + 1
    const auto box = m_device.drawsOf(m_geometry.mesh(0));
    ASSERT_EQ(box.size(), 12u); // six parts, then six mirrored
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(box[i].cull, CullMode::CounterClockwise);
    for (std::size_t i = 6; i < 12; ++i)
        EXPECT_EQ(box[i].cull, CullMode::Clockwise);
    const Vec3 top = vec3TransformCoord({0, 50, 0}, box[6].world);
    EXPECT_NEAR(top.y, 2 * -49.0f - 50.0f, 1e-3);
    // Mirroring never moves the floor.
    EXPECT_FLOAT_EQ(m_settings.FloorY, -49.0f);
    EXPECT_EQ(m_device.calls.back().kind, RecordingDevice::Kind::EndScene);
}

TEST_F(FrameTest, HiddenFloorDrawsNeitherFloorNorMirrorButTheShadow)
{
    choose(0);
    m_settings.FloorVisible = false;
    render();
    EXPECT_TRUE(m_device.floorDraws().empty());
    EXPECT_EQ(m_device.drawsOf(m_geometry.mesh(0)).size(), 6u);
    for (const RecordingDevice::Call &call : m_device.calls)
        EXPECT_FALSE(call.kind == RecordingDevice::Kind::Cull && call.cull == CullMode::Clockwise);
    const auto layers = proxyDraws(0);
    ASSERT_EQ(layers.size(), 77u);
    EXPECT_NEAR(vec3TransformCoord({20, 50, 10}, layers[0].world).y, m_settings.FloorY + 0.001f, 1e-3);
}

TEST_F(FrameTest, CameraBelowTheFloorIsLiftedAboveIt)
{
    choose(0);
    render(); // FloorY = -49
    const struct {
        float cameraY;
        bool floorVisible;
        float expected;
    } cases[] = {{-60, true, -48}, {-50, true, -50}, {-50.5f, true, -48}, {-60, false, -60}, {10, true, 10}};
    for (const auto &c : cases) {
        m_settings.CameraY = c.cameraY;
        m_settings.FloorVisible = c.floorVisible;
        render();
        EXPECT_FLOAT_EQ(m_settings.CameraY, c.expected) << c.cameraY;
        EXPECT_FLOAT_EQ(m_device.view(3, 1), -c.expected); // the view moves by minus CameraY
    }
}

TEST_F(FrameTest, BoxSetDrawsTheWholeNumberOfBooksAndTheirShadows)
{
    choose(8);
    m_settings.Reflect = false;
    m_settings.ModelParams[0] = 2.5f;
    render();
    int spines = 0;
    for (const auto &draw : m_device.drawsOf(m_geometry.mesh(1)))
        spines += draw.part == 3 ? 1 : 0;
    EXPECT_EQ(spines, 2);
    const auto books = m_device.drawsOf(m_geometry.mesh(1));
    ASSERT_FALSE(books.empty());
    EXPECT_EQ(books[0].texture, m_textures.faces[3]); // book 1's spine picture
    // Book 2 sits at x = position - 50, y = 50, z = 25 * 2 - 63 before the model transform.
    const Vec3 book2 = vec3TransformCoord({0, 0, 0}, books.back().world);
    const Mat4 model = matrixScaling(m_settings.ScaleX, m_settings.ScaleY, m_settings.ScaleZ)
        * matrixRotationY(sceneRadians(85));
    const Vec3 expected = vec3TransformCoord({30 - 50, 50, -13}, model);
    EXPECT_NEAR(book2.x, expected.x, 1e-3);
    EXPECT_NEAR(book2.z, expected.z, 1e-3);

    EXPECT_EQ(proxyDraws(0).size(), 77u);
    EXPECT_EQ(proxyDraws(1).size(), 2u * 77u);
}

TEST_F(FrameTest, CdDiscSlidesOutAndLidTurnsAboutItsHinge)
{
    choose(4);
    m_settings.Reflect = false;
    render();
    const Mat4 model = matrixScaling(1, 1, 1)
        * (matrixRotationX(sceneRadians(7)) * matrixRotationY(0) * matrixRotationZ(sceneRadians(-90)));
    const auto disc = m_device.drawsOf(m_geometry.mesh(2));
    ASSERT_EQ(disc.size(), 1u);
    expectMatrixNear(disc[0].world, matrixTranslation(0, 1, 47) * model);
    EXPECT_EQ(disc[0].texture, m_geometry.pagesTexture());
    EXPECT_TRUE(disc[0].blend);

    const auto lid = m_device.drawsOf(m_geometry.mesh(1));
    ASSERT_EQ(lid.size(), 2u);
    expectMatrixNear(lid[1].world, matrixTranslation(0, 0, 55) * matrixRotationX(sceneRadians(-143))
                                       * matrixTranslation(0, 3, -54) * model);
    EXPECT_EQ(lid[1].texture, m_textures.faces[0]);
    EXPECT_FLOAT_EQ(lid[0].material.diffuse.a, 0.3f); // the clear plastic of the file
    // The disc's shadow: one ring along its thickness in the faster frame, the 30 x 30
    // cylinder in the reference; the same outline either way.
    EXPECT_EQ(m_device.drawsOf(m_geometry.thinDiscProxy()).size(), 77u);
    const MeshData &thin = m_device.liveMeshes.at(m_geometry.thinDiscProxy());
    const MeshData &fullDisc = m_device.liveMeshes.at(m_geometry.proxy(2));
    EXPECT_LT(thin.vertices.size() * 5, fullDisc.vertices.size());
    EXPECT_FLOAT_EQ(thin.boundsMax().x, fullDisc.boundsMax().x);
    m_frame.setFasterPaths(false);
    render();
    EXPECT_EQ(proxyDraws(2).size(), 77u);
    EXPECT_TRUE(m_device.drawsOf(m_geometry.thinDiscProxy()).empty());
}

TEST_F(FrameTest, FacePicturesGoOnTheirParts)
{
    const struct {
        int model;
        int part;
        TextureId expected;
    } cases[] = {{0, 2, 1000}, {0, 0, 1001}, {0, 1, 0}, {1, 3, 1002}, {7, 1, 0},
                 {2, 0, 1001}, {2, 3, 1000}, {3, 2, 0 /* pages */}};
    for (const auto &c : cases) {
        choose(c.model);
        m_settings.Reflect = false;
        render();
        const TextureId expected = c.part == 2 && c.model == 3 ? m_geometry.pagesTexture() : c.expected;
        bool seen = false;
        for (const auto &draw : m_device.drawsOf(m_geometry.mesh(0))) {
            if (draw.part == c.part) {
                EXPECT_EQ(draw.texture, expected) << "model " << c.model << " part " << c.part;
                seen = true;
            }
        }
        EXPECT_TRUE(seen) << "model " << c.model << " part " << c.part;
    }
}

TEST_F(FrameTest, ReportDrawsOneRingEveryThreeUnitsOfHeight)
{
    choose(5);
    m_settings.Reflect = false;
    render();
    EXPECT_EQ(m_device.drawsOf(m_geometry.mesh(1)).size(), 32u);
    m_settings.ScaleY = 0.5f;
    render();
    EXPECT_EQ(m_device.drawsOf(m_geometry.mesh(1)).size(), 15u);
}

// The faster frame leaves out the layers that cannot show: transparent ones, and the
// ones under the last fully opaque layer. Seen from below the floor it draws them all.
TEST_F(FrameTest, InvisibleFloorLayersAreLeftOutOnlyWhenSeenFromAbove)
{
    choose(0);
    const struct {
        int reflectionLevel;
        std::size_t floorDraws;
    } cases[] = {{255, 1}, {0, 12}, {100, 18}};
    for (const auto &c : cases) {
        m_settings.ReflectionLevel = c.reflectionLevel;
        render();
        const auto floor = m_device.floorDraws();
        EXPECT_EQ(floor.size(), c.floorDraws) << c.reflectionLevel;
        for (std::size_t i = 0; i + 1 < floor.size(); ++i) {
            EXPECT_GT(floor[i].material.diffuse.a, 0.0f);
            if (i > 0) {
                EXPECT_LT(floor[i].material.diffuse.a, 1.0f);
            }
        }
        EXPECT_FLOAT_EQ(floor.back().material.diffuse.a, 0.7f);
    }
    // Turned upside down, the view's y offset puts the eye at y = -CameraY: below the
    // floor, where the camera lift does not reach.
    m_settings.CameraRotY = -180;
    m_settings.CameraY = 100;
    m_settings.CameraZoom = -250;
    render();
    EXPECT_EQ(m_device.floorDraws().size(), 27u);
}

// On a device that names an alpha it blends without a trace (an 8-bit target), the
// faster frame seen from above leaves out the shadow layers that faint, and draws the
// single floor layers only inside scissor rectangles that do not overlap: the same
// layers in the same order in each. From below the floor nothing is left out or limited.
TEST_F(FrameTest, FasterFrameDrawsOnlyWhereAndWhatCanShow)
{
    m_device.invisible = 0.49f / 255.0f;
    m_device.setTransform(TransformKind::Projection, SceneDevice::fixedProjection());
    choose(0);
    m_frame.RenderFrame(); // settles the floor height
    render();

    const auto shadow = proxyDraws(0);
    ASSERT_EQ(shadow.size(), 40u); // layers 38..77: i / 19635 > 0.49 / 255 from i = 38 on
    EXPECT_FLOAT_EQ(shadow.front().material.diffuse.a, 38.0f / 19635.0f);
    for (const auto &layer : shadow)
        EXPECT_FALSE(layer.scissor.has_value());

    const QRect whole(0, 0, 500, 500);
    std::map<std::pair<int, int>, std::vector<float>> layersByRect; // rect's corner -> alphas in order
    QRegion covered;
    int rects = 0;
    for (const auto &draw : m_device.floorDraws()) {
        if (!draw.scissor) {
            EXPECT_EQ(draw.texture, m_textures.floor); // only the textured floor goes everywhere
            continue;
        }
        const QRect rect = *draw.scissor;
        EXPECT_TRUE(whole.contains(rect)) << rect.x() << "," << rect.y();
        auto &alphas = layersByRect[{rect.x(), rect.y()}];
        if (alphas.empty()) {
            EXPECT_FALSE(covered.intersects(rect)) << "rectangles overlap";
            covered += rect;
            ++rects;
        }
        alphas.push_back(draw.material.diffuse.a);
    }
    ASSERT_GE(rects, 1);
    EXPECT_LT(covered.boundingRect().height() * covered.boundingRect().width(), 500 * 500);
    for (const auto &[corner, alphas] : layersByRect)
        EXPECT_EQ(alphas, layersByRect.begin()->second);
    for (const auto &draw : m_device.draws) {
        if (!draw.floorQuad) {
            EXPECT_FALSE(draw.scissor.has_value()) << "mesh " << draw.mesh;
        }
    }

    m_settings.CameraRotY = -180;
    m_settings.CameraY = 100;
    render();
    EXPECT_EQ(proxyDraws(0).size(), 77u);
    for (const auto &draw : m_device.draws)
        EXPECT_FALSE(draw.scissor.has_value());
}

// Seen from above, the open floor in front of which nothing stands is drawn as one mesh:
// first with opacity 0 (before the single layers), then with the layers' combined
// opacity; the mesh is handed back within the frame.
TEST_F(FrameTest, OpenFloorIsOneCombinedLayer)
{
    choose(0);
    const std::size_t meshesBefore = m_device.liveMeshes.size();
    render();
    EXPECT_EQ(m_device.liveMeshes.size(), meshesBefore);
    std::vector<RecordingDevice::Draw> openFloor;
    for (const auto &draw : m_device.draws) {
        if (!draw.floorQuad && draw.mesh != m_geometry.mesh(0) && draw.mesh != m_geometry.proxy(0))
            openFloor.push_back(draw);
    }
    ASSERT_EQ(openFloor.size(), 2u);
    EXPECT_EQ(openFloor[0].material.diffuse.a, 0.0f);
    const auto layers = m_device.floorDraws(); // the single layers, then the textured floor
    float clear = 1;
    for (std::size_t i = 0; i + 1 < layers.size(); ++i)
        clear *= 1 - layers[i].material.diffuse.a;
    EXPECT_NEAR(openFloor[1].material.diffuse.a, 1 - clear, 1e-5);
    EXPECT_EQ(openFloor[1].stage, TextureStageMode::ModulateColourAndAlpha);

    // The eye under the floor: every layer is drawn singly.
    m_settings.CameraRotY = -180;
    m_settings.CameraY = 100;
    render();
    for (const auto &draw : m_device.draws)
        EXPECT_TRUE(draw.floorQuad || draw.mesh == m_geometry.mesh(0) || draw.mesh == m_geometry.proxy(0));
}

// The faster frame hands the shadow layers (and the report's rings) to the device as
// stacks; drawn out, a stack must be exactly the reference frame's separate draws: same
// meshes in the same order, the same world matrices bit for bit, the same alphas.
TEST_F(FrameTest, StackedDrawsAreTheReferenceDrawsInTheirOrder)
{
    const struct {
        int model;
        int layers;
        int strength;
        int stacks; // per faster frame: the shadow, plus the rings and their mirror image
    } cases[] = {
        {0, 77, 0, 1}, {0, 1, 254, 1}, {4, 200, 200, 1}, {4, 1, 0, 1}, {5, 77, 254, 3}, {8, 200, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << ", " << c.layers << " layers");
        choose(c.model);
        m_settings.ShadowSmooth = static_cast<std::int16_t>(c.layers);
        m_settings.ShadowStrength = c.strength;
        // The disc's shadow is a thinner mesh in the faster frame, in the same place.
        const MeshId disc = m_geometry.proxy(2);
        const MeshId thinDisc = m_geometry.thinDiscProxy();
        auto stackable = [&] {
            std::vector<RecordingDevice::Draw> draws;
            for (RecordingDevice::Draw draw : m_device.draws) {
                if (draw.floorQuad)
                    continue;
                if (thinDisc && draw.mesh == thinDisc)
                    draw.mesh = disc;
                const bool ring = c.model == 5 && draw.mesh == m_geometry.mesh(1);
                if (ring || draw.mesh == m_geometry.proxy(0) || draw.mesh == m_geometry.proxy(1) || (disc && draw.mesh == disc))
                    draws.push_back(draw);
            }
            return draws;
        };
        m_frame.setFasterPaths(false);
        m_frame.RenderFrame(); // settles the floor height
        render();
        const std::vector<RecordingDevice::Draw> reference = stackable();
        const float referenceFloor = m_settings.FloorY;
        EXPECT_EQ(m_device.layerStacks, 0);

        m_frame.setFasterPaths(true);
        render();
        const std::vector<RecordingDevice::Draw> faster = stackable();
        EXPECT_EQ(m_device.layerStacks, c.stacks);
        EXPECT_FLOAT_EQ(m_settings.FloorY, referenceFloor);
        ASSERT_EQ(faster.size(), reference.size());
        ASSERT_GE(reference.size(), static_cast<std::size_t>(c.layers));
        for (std::size_t i = 0; i < reference.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "draw " << i);
            EXPECT_EQ(faster[i].mesh, reference[i].mesh);
            EXPECT_EQ(faster[i].part, reference[i].part);
            EXPECT_TRUE(faster[i].world == reference[i].world);
            EXPECT_EQ(faster[i].material.diffuse.a, reference[i].material.diffuse.a);
            EXPECT_EQ(faster[i].material.diffuse.r, reference[i].material.diffuse.r);
            EXPECT_EQ(faster[i].material.specular.r, reference[i].material.specular.r);
            EXPECT_EQ(faster[i].texture, reference[i].texture);
            EXPECT_EQ(faster[i].blend, reference[i].blend);
            EXPECT_EQ(faster[i].cull, reference[i].cull);
        }
    }
}
