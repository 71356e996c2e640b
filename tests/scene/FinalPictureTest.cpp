// How a final picture is planned on a device's limits, and the box filter that brings a
// supersampled picture down.
#include "scene/CoverScene.h"
#include "scene/SceneCapture.h"

#include <QImage>

#include <iterator>

#include <gtest/gtest.h>

TEST(FinalPicturePlanTest, SupersamplesWhereTheTargetFitsElseMultisamples)
{
    const struct {
        int size, antiAliasing, maxSide, maxSamples;
        FinalPicturePlan plan;
    } cases[] = {
        {500, 1, 16384, 4, {500, 1, 1}},     // off: the plain frame
        {500, 2, 16384, 4, {1000, 1, 2}},
        {500, 4, 16384, 4, {2000, 1, 4}},
        {1024, 4, 16384, 4, {4096, 1, 4}},   // just within the supersampling limit
        {2000, 2, 16384, 4, {4000, 1, 2}},
        {2000, 4, 16384, 4, {2000, 4, 1}},   // 8000 px would be too slow and too large
        {500, 4, 1024, 4, {500, 4, 1}},      // a device with small targets
        {500, 4, 1024, 1, {500, 1, 1}},      // ... that cannot multisample either
        {8192, 4, 16384, 4, {8192, 2, 1}},   // four samples would take 2 GiB
    };
    for (const auto &c : cases) {
        EXPECT_EQ(planFinalPicture(c.size, c.antiAliasing, c.maxSide, c.maxSamples), c.plan)
            << c.size << " px, " << c.antiAliasing << "x, device " << c.maxSide << " px " << c.maxSamples << " samples";
    }
}

TEST(FinalPicturePlanTest, LimitsHoldForTheLongerSideAndMemoryForTheArea)
{
    const struct {
        QSize size;
        int antiAliasing, maxSide, maxSamples;
        FinalPictureTarget plan;
    } cases[] = {
        {{1200, 628}, 1, 16384, 4, {{1200, 628}, 1, 1}},
        {{1200, 628}, 2, 16384, 4, {{2400, 1256}, 1, 2}},
        {{300, 250}, 4, 16384, 4, {{1200, 1000}, 1, 4}},
        {{1024, 100}, 4, 16384, 4, {{4096, 400}, 1, 4}},   // the long side just fits
        {{1080, 1920}, 4, 16384, 4, {{1080, 1920}, 4, 1}}, // 7680 px tall would not
        {{1080, 1920}, 2, 4096, 4, {{2160, 3840}, 1, 2}},
        {{8192, 4096}, 4, 16384, 4, {{8192, 4096}, 4, 1}}, // 1 GiB of samples: just fits
        {{8192, 8192}, 4, 16384, 4, {{8192, 8192}, 2, 1}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(planFinalPicture(c.size, c.antiAliasing, c.maxSide, c.maxSamples), c.plan)
            << c.size.width() << "x" << c.size.height() << ", " << c.antiAliasing << "x";
    }
}

TEST(BoxFilterDownTest, AveragesEachBlockInEveryChannelRoundingToNearest)
{
    QImage picture(4, 2, QImage::Format_ARGB32);
    // Left block: two black and two white pixels, alpha 255 and 0 alike: every channel
    // averages to 127.5 and rounds up. Right block: levels 10, 11, 11, 11 -> 10.75 -> 11.
    picture.setPixel(0, 0, qRgba(0, 0, 0, 255));
    picture.setPixel(1, 0, qRgba(255, 255, 255, 0));
    picture.setPixel(0, 1, qRgba(255, 255, 255, 0));
    picture.setPixel(1, 1, qRgba(0, 0, 0, 255));
    picture.setPixel(2, 0, qRgba(10, 20, 30, 255));
    picture.setPixel(3, 0, qRgba(11, 20, 30, 255));
    picture.setPixel(2, 1, qRgba(11, 20, 30, 255));
    picture.setPixel(3, 1, qRgba(11, 21, 30, 255));
    const QImage down = boxFilterDown(picture, 2);
    ASSERT_EQ(down.size(), QSize(2, 1));
    EXPECT_EQ(down.pixel(0, 0), qRgba(128, 128, 128, 128));
    EXPECT_EQ(down.pixel(1, 0), qRgba(11, 20, 30, 255));
    EXPECT_EQ(boxFilterDown(picture, 1), picture);
}

// Pixels as the two drawings give them: background, an opaque model, a half-covering
// shadow over a red reflection whose channels the 8-bit layers moved unevenly (white
// minus black is 126, 135, 135), and a faint one. Over white every one is the white
// drawing again; a coverage every channel agrees on is exact over black too.
TEST(TransparentFromWhiteAndBlackTest, LaidOverWhiteItIsTheDrawingOnWhite)
{
    const struct {
        QRgb white, black;
        int alpha;
    } cases[] = {
        {qRgb(255, 255, 255), qRgb(0, 0, 0), 0},
        {qRgb(200, 30, 40), qRgb(200, 30, 40), 255},
        {qRgb(167, 145, 145), qRgb(41, 10, 10), 123},
        {qRgb(191, 159, 143), qRgb(64, 32, 16), 128},
        {qRgb(250, 251, 252), qRgb(2, 3, 4), 7},
    };
    QImage white(static_cast<int>(std::size(cases)), 1, QImage::Format_ARGB32);
    QImage black(white.size(), QImage::Format_ARGB32);
    for (int x = 0; x < white.width(); ++x) {
        white.setPixel(x, 0, cases[x].white);
        black.setPixel(x, 0, cases[x].black);
    }
    const QImage picture = transparentFromWhiteAndBlack(white, black);
    ASSERT_EQ(picture.size(), white.size());
    for (int x = 0; x < picture.width(); ++x) {
        SCOPED_TRACE(x);
        const QRgb p = picture.pixel(x, 0);
        const int a = qAlpha(p);
        EXPECT_EQ(a, cases[x].alpha);
        const auto over = [a](int channel, int background) { return (channel * a + background * (255 - a) + 127) / 255; };
        EXPECT_NEAR(over(qRed(p), 255), qRed(cases[x].white), 1);
        EXPECT_NEAR(over(qGreen(p), 255), qGreen(cases[x].white), 1);
        EXPECT_NEAR(over(qBlue(p), 255), qBlue(cases[x].white), 1);
    }
    // The evenly covered pixel (white - black = 127 in each channel) over black.
    const QRgb even = picture.pixel(3, 0);
    EXPECT_NEAR(qRed(even) * 128 / 255, 64, 1);
    EXPECT_NEAR(qGreen(even) * 128 / 255, 32, 1);
    EXPECT_NEAR(qBlue(even) * 128 / 255, 16, 1);
    EXPECT_TRUE(transparentFromWhiteAndBlack(white, QImage(2, 1, QImage::Format_ARGB32)).isNull());
}
