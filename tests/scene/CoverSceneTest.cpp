// The scene the 3D view and the command line draw through, on the OpenGL device (EGL
// surfaceless) with the fixture meshes: the live frame and the final picture.
#include "scene/Catalogue.h"
#include "scene/CoverScene.h"
#include "scene/gl/GlDevice.h"
#include "support/MeshFixtures.h"
#include "support/ScriptedPrompts.h"
#include "support/TestPictures.h"

#include <QTemporaryDir>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

constexpr int kLive = 96;

class CoverSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(writeFixtureDataFolder(m_dir.path()));
        m_paths = std::make_unique<AppPaths>(
            AppPaths::underRoot(m_dir.path() + QStringLiteral("/root")).withDataFolder(m_dir.path()));
        m_scene = std::make_unique<CoverScene>(*m_paths, m_prompts);
        ASSERT_TRUE(m_scene->InitDevice([] { return createEglDevice(QSize(kLive, kLive)); }));
        SceneSettings &settings = m_scene->settings();
        settings.BackColor = settings.FloorColor = kWhite;
        settings.CurrentModel = 0;
        applyDefaultSettings(settings, *findCoverModel(0));
        ASSERT_TRUE(m_scene->setFacePicture(1, solidPicture(32, 32, QColor(230, 20, 20))));
        ASSERT_TRUE(m_scene->BuildModelGeometry());
    }

    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    std::unique_ptr<AppPaths> m_paths;
    std::unique_ptr<CoverScene> m_scene;
};

// Alpha values strictly between transparent and opaque.
int partlyCovered(const QImage &picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += qAlpha(picture.pixel(x, y)) > 0 && qAlpha(picture.pixel(x, y)) < 255;
    return count;
}

// Pixels where some channel differs by more than `levels`, compared premultiplied: the
// colour of a faint reflection is only known to a few levels.
int pixelsOffBy(QImage a, QImage b, int levels)
{
    a = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    b = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            count += std::abs(qRed(p) - qRed(q)) > levels || std::abs(qGreen(p) - qGreen(q)) > levels
                     || std::abs(qBlue(p) - qBlue(q)) > levels || std::abs(qAlpha(p) - qAlpha(q)) > levels;
        }
    }
    return count;
}

} // namespace

TEST_F(CoverSceneTest, FinalPictureWithoutAntiAliasingIsTheLiveFrameAndTheLiveViewComesBack)
{
    ASSERT_TRUE(m_scene->renderIfNeeded());
    const QImage live = m_scene->lastFrame();
    ASSERT_EQ(live.size(), QSize(kLive, kLive));
    EXPECT_FALSE(m_scene->needsFrame());

    FinalPictureOptions off;
    off.size = kLive;
    off.antiAliasing = 1;
    EXPECT_EQ(m_scene->renderFinalPicture(off), live);

    FinalPictureOptions large;
    large.size = 3 * kLive;
    const QImage picture = m_scene->renderFinalPicture(large);
    EXPECT_EQ(picture.size(), QSize(3 * kLive, 3 * kLive));
    // The device drew elsewhere: the live frame is drawn again, at its own size.
    EXPECT_TRUE(m_scene->needsFrame());
    ASSERT_TRUE(m_scene->renderIfNeeded());
    EXPECT_EQ(m_scene->lastFrame(), live);
}

TEST_F(CoverSceneTest, TransparentPictureGetsSoftEdgesOnlyWithAntiAliasing)
{
    FinalPictureOptions options;
    options.size = kLive;
    options.transparent = true;
    // Without floor the model and its shadow stand alone on a transparent background.
    m_scene->settings().FloorVisible = false;
    m_scene->settings().ShadowStrength = 0;
    options.antiAliasing = 1;
    const QImage plain = m_scene->renderFinalPicture(options);
    options.antiAliasing = 4;
    const QImage smooth = m_scene->renderFinalPicture(options);
    ASSERT_EQ(smooth.size(), QSize(kLive, kLive));
    EXPECT_EQ(qAlpha(smooth.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(smooth.pixel(kLive / 2, kLive / 2)), 255);
    EXPECT_GT(partlyCovered(smooth), partlyCovered(plain) + kLive / 2);
}

TEST_F(CoverSceneTest, ALiveFrameAskedForWhileAFinalPictureIsDrawnWaitsForIt)
{
    ASSERT_TRUE(m_scene->renderIfNeeded());
    const QImage live = m_scene->lastFrame();

    FinalPictureOptions large;
    large.size = 2 * kLive;
    large.antiAliasing = 1;
    const QImage plain = m_scene->renderFinalPicture(large);
    ASSERT_EQ(plain.size(), QSize(2 * kLive, 2 * kLive));

    // The progress of a window lets the event loop run: a live frame asked for then
    // must not take the device's target from the picture.
    QList<std::pair<int, int>> steps;
    int liveFramesDrawn = 0;
    const QImage picture = m_scene->renderFinalPicture(large, [&](int done, int total) {
        steps.append({done, total});
        m_scene->invalidate();
        liveFramesDrawn += m_scene->renderIfNeeded();
    });
    EXPECT_EQ(liveFramesDrawn, 0);
    EXPECT_EQ(picture, plain);
    ASSERT_GE(steps.size(), 2);
    EXPECT_EQ(steps.last(), std::make_pair(steps.last().second, steps.last().second));
    ASSERT_TRUE(m_scene->renderIfNeeded());
    EXPECT_EQ(m_scene->lastFrame(), live);
}

TEST_F(CoverSceneTest, AWideOrTallPictureIsTheCentreOfTheSquareOfItsLongerSide)
{
    // The model fills much of the square, so a wrong scale or a shifted centre moves
    // its edges by many pixels.
    const int side = 2 * kLive;
    for (const bool transparent : {false, true}) {
        FinalPictureOptions square;
        square.size = side;
        square.transparent = transparent;
        const QImage whole = m_scene->renderFinalPicture(square);
        ASSERT_EQ(whole.size(), QSize(side, side));
        for (const QSize size : {QSize(side, side / 2 + 6), QSize(side / 2 - 10, side)}) {
            FinalPictureOptions options = square;
            options.width = size.width();
            options.height = size.height();
            const QImage picture = m_scene->renderFinalPicture(options);
            ASSERT_EQ(picture.size(), size);
            const QImage centre =
                whole.copy((side - size.width()) / 2, (side - size.height()) / 2, size.width(), size.height());
            EXPECT_LE(pixelsOffBy(picture, centre, 2), size.width() * size.height() / 500)
                << size.width() << "x" << size.height() << (transparent ? " transparent" : "");
        }
    }
}

TEST_F(CoverSceneTest, KeepingBandsFreeFramesTheModelInTheMiddleBand)
{
    // A 2:3 picture with a free band of a sixth at top and bottom frames as a square of
    // its width, widened upwards and downwards.
    const int width = 2 * kLive, height = 3 * kLive;
    FinalPictureOptions square;
    square.size = width;
    square.antiAliasing = 1;
    const QImage whole = m_scene->renderFinalPicture(square);
    FinalPictureOptions banded = square;
    banded.width = width;
    banded.height = height;
    banded.keepFreeVertically = height / 6;
    const QImage picture = m_scene->renderFinalPicture(banded);
    ASSERT_EQ(picture.size(), QSize(width, height));
    EXPECT_LE(pixelsOffBy(picture.copy(0, height / 6, width, width), whole, 2), width * width / 500);
    FinalPictureOptions tall = banded;
    tall.keepFreeVertically = 0;
    EXPECT_GT(pixelsOffBy(m_scene->renderFinalPicture(tall), picture, 2), width * height / 20);
}
