// The frame drawn by the OpenGL device (EGL surfaceless, Mesa's software renderer): what
// a person would check in the picture, with tolerances rather than exact bytes.
#include "scene/Catalogue.h"
#include "scene/ModelGeometry.h"
#include "scene/SceneCapture.h"
#include "scene/SceneDevice.h"
#include "scene/SceneFrame.h"
#include "scene/gl/GlDevice.h"
#include "support/MeshFixtures.h"
#include "support/ScriptedPrompts.h"
#include "support/TestPictures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <memory>

namespace {

constexpr int kSize = 128;

int brightness(QRgb c)
{
    return qRed(c) + qGreen(c) + qBlue(c);
}

class FrameImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(writeFixtureDataFolder(m_dir.path()));
    }

    // Creates the device, the face pictures and the model's geometry (from the fixture
    // meshes unless another data folder is given).
    void start(int model, const QString &dataFolder = {}, int size = kSize)
    {
        m_device = std::make_unique<SceneDevice>(AppPaths::underRoot(m_dir.path() + QStringLiteral("/root")), m_prompts);
        ASSERT_TRUE(m_device->InitDevice([size] { return createEglDevice(QSize(size, size)); }));
        const QString red = m_dir.path() + QStringLiteral("/red.bmp");
        const QString blue = m_dir.path() + QStringLiteral("/blue.bmp");
        ASSERT_TRUE(solidPicture(32, 32, QColor(230, 20, 20)).save(red));
        ASSERT_TRUE(solidPicture(32, 32, QColor(20, 20, 230)).save(blue));
        m_device->LoadFaceTexture(red, 1);
        m_device->LoadFaceTexture(blue, 2);
        m_settings = SceneSettings{};
        m_settings.BackColor = m_settings.FloorColor = kWhite;
        m_settings.CurrentModel = model;
        applyDefaultSettings(m_settings, *findCoverModel(model));
        m_geometry = std::make_unique<ModelGeometry>(m_device->device(), dataFolder.isEmpty() ? m_dir.path() : dataFolder,
                                                     &m_prompts);
        m_geometry->BuildModelGeometry(model);
        m_frame = std::make_unique<SceneFrame>(*m_device->device(), m_settings, m_device->textures(), *m_geometry);
    }

    QImage capture() { return captureSettledFrame(*m_frame, *m_device->device(), m_settings).picture; }

    void TearDown() override
    {
        m_frame.reset();
        m_geometry.reset();
        m_device.reset();
    }

    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    SceneSettings m_settings;
    std::unique_ptr<SceneDevice> m_device;
    std::unique_ptr<ModelGeometry> m_geometry;
    std::unique_ptr<SceneFrame> m_frame;
};

} // namespace

TEST_F(FrameImageTest, RedFrontFaceShowsRedOnTheFront)
{
    start(0);
    const QImage picture = capture();
    ASSERT_EQ(picture.size(), QSize(kSize, kSize));
    const QColor front = averageColour(picture, QRect(kSize / 2 - 4, kSize / 2 - 4, 8, 8));
    EXPECT_GT(front.red(), 150);
    EXPECT_LT(front.green(), 80);
    EXPECT_LT(front.blue(), 80);
    // The background above the box is the white clear colour.
    const QColor sky = averageColour(picture, QRect(0, 0, kSize, 6));
    EXPECT_GT(sky.red() + sky.green() + sky.blue(), 3 * 250);
}

// Looking straight at the box from its own height, the band below it shows the
// floor: pink where the mirror image shows through (reflection at full strength), white
// when the reflection is off.
TEST_F(FrameImageTest, MirrorImageAppearsUnderTheFloor)
{
    start(0);
    m_settings.CameraRotX = m_settings.CameraRotY = 0;
    m_settings.ReflectionLevel = 255;
    const QRect belowBox(kSize / 2 - 8, kSize * 86 / 100, 16, 6);
    const QColor mirrored = averageColour(capture(), belowBox);
    m_settings.Reflect = false;
    const QColor plain = averageColour(capture(), belowBox);
    EXPECT_GT(plain.green(), 240);
    EXPECT_LT(mirrored.green(), plain.green() - 40);
    EXPECT_GT(mirrored.red(), mirrored.green() + 40);
}

// A front picture 100 rows high on the 100-unit box, so each row is one unit: row 0
// red, row 99 blue, green between. Row 99 is the box's lowest unit, which lies under the
// floor (the floor is one unit above the model's foot).
QImage bandedFront()
{
    QImage picture(64, 100, QImage::Format_ARGB32);
    picture.fill(QColor(20, 200, 20));
    for (int x = 0; x < picture.width(); ++x) {
        picture.setPixel(x, 0, qRgb(230, 20, 20));
        picture.setPixel(x, 99, qRgb(20, 20, 230));
    }
    return picture;
}

bool isPurple(QRgb c)
{
    return qRed(c) > 60 && qBlue(c) > 60 && qGreen(c) + 40 < std::min(qRed(c), qBlue(c));
}

bool isGreen(QRgb c)
{
    return qGreen(c) > qRed(c) + 60 && qGreen(c) > qBlue(c) + 60;
}

// A face's edge takes its own outermost row, never a mix with the opposite edge's: the
// top edge of the box shows red, and nowhere is red mixed with blue. The picture is
// small, so its rows are magnified and the edge rows are many pixels high.
TEST_F(FrameImageTest, FaceEdgesKeepTheirOwnColour)
{
    constexpr int size = 256;
    start(0, {}, size);
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(QColor(20, 200, 20));
    for (int x = 0; x < 8; ++x) {
        picture.setPixel(x, 0, qRgb(230, 20, 20));
        picture.setPixel(x, 7, qRgb(20, 20, 230));
    }
    const QString front = m_dir.path() + QStringLiteral("/edges.bmp");
    ASSERT_TRUE(picture.save(front));
    m_device->LoadFaceTexture(front, 1);
    m_settings.CameraRotX = m_settings.CameraRotY = 0;
    m_settings.Reflect = false;
    const QImage shot = capture();

    int purple = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            purple += isPurple(shot.pixel(x, y)) ? 1 : 0;
    EXPECT_EQ(purple, 0);

    // The first row of the box from the top, in the middle column.
    int top = 0;
    while (top < size && brightness(shot.pixel(size / 2, top)) > 3 * 245)
        ++top;
    ASSERT_LT(top, size / 2);
    const QRgb edge = shot.pixel(size / 2, top);
    EXPECT_GT(qRed(edge), qBlue(edge) + 60) << "top edge " << qRed(edge) << "," << qGreen(edge) << "," << qBlue(edge);
}

// The mirror image stays under the floor. Looked at level, the front and its mirror
// image are in one plane; the image's top unit (the reflection of the blue row under the
// floor) would lie over the box's green just above the floor line.
TEST_F(FrameImageTest, MirrorImageNeverShowsAboveTheFloorLine)
{
    constexpr int size = 384;
    start(0, {}, size);
    const QString front = m_dir.path() + QStringLiteral("/banded.bmp");
    ASSERT_TRUE(bandedFront().save(front));
    m_device->LoadFaceTexture(front, 1);
    m_settings.ReflectionLevel = 255;
    for (const float turn : {0.0f, -20.0f}) {
        SCOPED_TRACE(turn);
        m_settings.CameraRotX = turn;
        m_settings.CameraRotY = 0;
        m_settings.Reflect = false;
        const QImage plain = capture();
        m_settings.Reflect = true;
        const QImage mirrored = capture();
        int green = 0, turnedBlue = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if (!isGreen(plain.pixel(x, y)))
                    continue;
                ++green;
                const QRgb c = mirrored.pixel(x, y);
                turnedBlue += qBlue(c) > qGreen(c) ? 1 : 0;
            }
        EXPECT_GT(green, 1000);
        EXPECT_EQ(turnedBlue, 0);
    }
}

TEST_F(FrameImageTest, StrongerShadowIsDarkerAndOnlyDarker)
{
    start(0);
    const QImage faint = capture();
    m_settings.ShadowStrength = 200;
    const QImage dark = capture();
    long long faintSum = 0, darkSum = 0;
    int darker = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int a = brightness(faint.pixel(x, y)), b = brightness(dark.pixel(x, y));
            faintSum += a;
            darkSum += b;
            EXPECT_LE(b, a + 3) << x << "," << y;
            darker += b < a - 30 ? 1 : 0;
        }
    EXPECT_LT(darkSum, faintSum);
    EXPECT_GT(darker, 50); // a visible shadow, not a rounding difference
}

TEST_F(FrameImageTest, CdWithoutItsDiscStillShowsCaseAndLid)
{
    ASSERT_TRUE(QFile::remove(m_dir.path() + QStringLiteral("/CD.x")));
    start(4);
    EXPECT_EQ(m_prompts.messages.size(), 1);
    const QImage picture = capture();
    int red = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const QRgb c = picture.pixel(x, y);
            red += (qRed(c) > 150 && qGreen(c) < 90) ? 1 : 0;
        }
    EXPECT_GT(red, 100); // the front picture on the case and the lid
    EXPECT_EQ(m_prompts.messages.size(), 1);
}

// The transparent capture keeps the model opaque, clears the background and keeps the
// shadow as partial coverage.
TEST_F(FrameImageTest, TransparentCaptureKeepsModelAndShadowOnly)
{
    start(0);
    m_settings.ShadowStrength = 200;
    const QImage picture = captureTransparentFrame(*m_frame, *m_device->device(), m_settings).picture;
    EXPECT_EQ(qAlpha(picture.pixel(kSize / 2, kSize / 2)), 255);
    EXPECT_GT(qRed(picture.pixel(kSize / 2, kSize / 2)), 150);
    EXPECT_EQ(qAlpha(picture.pixel(2, 2)), 0);
    int partial = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const QRgb c = picture.pixel(x, y);
            partial += (qAlpha(c) > 30 && qAlpha(c) < 250 && brightness(c) < 60) ? 1 : 0;
        }
    EXPECT_GT(partial, 30);
    EXPECT_EQ(m_settings.BackColor, kWhite);
}

// The frame that takes the faster paths (invisible floor layers left out, the open floor
// as one layer, the shadow layers and the report's rings drawn as stacks) must give the
// picture of the frame that draws every pass, within 2 levels per channel.
TEST_F(FrameImageTest, FasterFrameMatchesTheReference)
{
    const struct {
        int model;
        int reflectionLevel;
        std::uint32_t floorColour;
        int shadowStrength;
        float cameraRotY, lightBright, lightY;
        int shadowLayers = 77;
        bool shippedMeshes = false;
        std::optional<float> cameraRotX; // the model's own when not given
    } cases[] = {
        {0, 100, 0x305070, 0, -15, 1, 300},   {0, 0, 0x202020, 120, -15, 1, 300},
        {0, 200, 0xc08040, 254, -15, 1, 300}, {4, 90, 0x406040, 0, -10, 1, 500},
        {8, 30, 0x806060, 60, -20, 1, 300},   {2, 150, 0x101010, 0, -60, 0.3f, 40},
        {5, 100, 0x204060, 30, -5, 0.6f, 450}, {7, 60, 0x0000ff, 0, -89, 1, 300},
        {4, 100, 0xffffff, 254, -30, 1, 200},
        // Shadow stacks: one layer and 200, faint to nearly black, on the fixture meshes
        // and on the shipped ones (the CD's three proxies, the report's rings, the box
        // set's box and books).
        {0, 100, 0xffffff, 200, -15, 1, 300, 200}, {3, 100, 0xffffff, 254, -15, 1, 300, 1},
        {4, 60, 0xe0e0e0, 0, -25, 1, 300, 200},    {5, 100, 0xffffff, 254, -20, 1, 300, 200},
        {8, 100, 0xffffff, 200, -25, 1, 300, 200}, {4, 60, 0xe0e0e0, 254, -25, 1, 300, 200, true},
        {4, 60, 0xe0e0e0, 0, -25, 1, 300, 1, true}, {5, 100, 0xffffff, 200, -20, 1, 300, 200, true},
        {8, 100, 0xffffff, 254, -25, 1, 300, 200, true}, {8, 100, 0xffffff, 0, -25, 1, 300, 77, true},
        // Deep layers seen towards a far corner and along a side edge of the floor, where
        // the single layers reach past the deepest one.
        {0, 250, 0x708090, 0, -3, 1, 300, 77, false, 45}, {8, 240, 0x506070, 30, -2, 1, 300, 77, true, -80},
        {4, 230, 0x907050, 0, -8, 1, 300, 77, true, 89},
    };
    for (const auto &c : cases) {
        start(c.model, c.shippedMeshes ? QStringLiteral(VANTREL_BUILD_DATA_DIR) : QString());
        m_settings.ReflectionLevel = c.reflectionLevel;
        m_settings.FloorColor = c.floorColour;
        m_settings.BackColor = 0x102030;
        m_settings.ShadowStrength = c.shadowStrength;
        m_settings.ShadowSmooth = static_cast<std::int16_t>(c.shadowLayers);
        m_settings.CameraRotY = c.cameraRotY;
        m_settings.LightBright = c.lightBright;
        m_settings.LightY = c.lightY;
        m_settings.CameraRotX = c.cameraRotX.value_or(m_settings.CameraRotX);
        m_frame->setFasterPaths(false);
        const QImage reference = capture();
        m_frame->setFasterPaths(true);
        const QImage faster = capture();
        EXPECT_LE(maxChannelDifference(reference, faster), 2)
            << "model " << c.model << " level " << c.reflectionLevel << " strength " << c.shadowStrength << " layers "
            << c.shadowLayers << (c.shippedMeshes ? " shipped" : "") << " turned " << c.cameraRotX.value_or(0);
        TearDown();
    }
}

TEST(SmoothCapturedPicture, EdgesFadeIntoTransparencyNotBlack)
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 0, 0, 0));
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            picture.setPixel(x, y, qRgba(240, 240, 240, 255));
    smoothCapturedPicture(picture, 100);
    int softened = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb c = picture.pixel(x, y);
            if (qAlpha(c) > 0 && qAlpha(c) < 255)
                ++softened;
            // (faint pixels carry too few levels of colour to say much)
            if (qAlpha(c) >= 64 && qAlpha(c) < 255) {
                EXPECT_GE(qRed(c), 230) << x << "," << y;
            }
        }
    EXPECT_GT(softened, 8);
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    // Inside the outline the picture stays fully opaque.
    for (int y = 5; y < 11; ++y)
        for (int x = 5; x < 11; ++x)
            EXPECT_EQ(qAlpha(picture.pixel(x, y)), 255) << x << "," << y;
    EXPECT_GE(qRed(picture.pixel(8, 8)), 236);
}

// The shipped meshes: every model builds without a geometry error and draws something
// besides the white background, floor and shadow.
TEST_F(FrameImageTest, EveryShippedModelDraws)
{
    for (int model = 0; model < kCoverModelCount; ++model) {
        start(model, QStringLiteral(VANTREL_BUILD_DATA_DIR));
        EXPECT_TRUE(m_prompts.messages.isEmpty()) << "model " << model;
        const QImage picture = capture();
        int coloured = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const QRgb c = picture.pixel(x, y);
                coloured += (qRed(c) > qGreen(c) + 60 || qBlue(c) > qRed(c) + 60 || brightness(c) < 200) ? 1 : 0;
            }
        EXPECT_GT(coloured, 40) << "model " << model;
        m_prompts.messages.clear();
        TearDown();
    }
}
