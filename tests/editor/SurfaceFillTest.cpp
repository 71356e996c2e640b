// Surface fill and the effect brush on small pictures made in the test.
#include "editor/paint/EffectBrush.h"
#include "editor/paint/SurfaceFill.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

QImage filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

int countOf(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu);
    return count;
}

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kRed = 0xFFFF0000u;

} // namespace

TEST(SurfaceFill, StopsAtADiagonalOnePixelLineButPassesRowsAndColumns)
{
    // A diagonal line from corner to corner: 4-connected filling cannot cross it.
    QImage image = filled({20, 20}, kWhite);
    for (int i = 0; i < 20; ++i)
        image.setPixel(i, i, kBlack);
    const QRect changed = surfaceFill(image, {15, 2}, kRed);
    EXPECT_EQ(changed, QRect(QPoint(1, 0), QPoint(19, 18)));
    EXPECT_EQ(countOf(image, kRed), 190); // the part above the diagonal
    EXPECT_EQ(countOf(image, kBlack), 20);
    EXPECT_EQ(image.pixel(2, 15), kWhite);
    EXPECT_EQ(image.pixel(19, 0), kRed);
}

TEST(SurfaceFill, FollowsAWindingOneColourPathAndOnlyThatColour)
{
    // A serpentine of white corridors one pixel wide between black walls, plus a nearly
    // white pixel that is not the same colour.
    QImage image = filled({21, 9}, kBlack);
    for (int y = 0; y < 9; y += 2)
        for (int x = 0; x < 21; ++x)
            image.setPixel(x, y, kWhite);
    for (int y = 1; y < 9; y += 2)
        image.setPixel(y % 4 == 1 ? 20 : 0, y, kWhite);
    image.setPixel(20, 8, 0xFFFFFFFEu);
    const QRect changed = surfaceFill(image, {0, 0}, kRed);
    EXPECT_EQ(changed, image.rect());
    EXPECT_EQ(countOf(image, kRed), 5 * 21 + 4 - 1);
    EXPECT_EQ(image.pixel(20, 8), 0xFFFFFFFEu);
}

TEST(SurfaceFill, TheSeedsOwnColourOrAPointOutsideChangesNothing)
{
    QImage image = filled({8, 8}, kRed);
    const QImage before = image.copy();
    EXPECT_TRUE(surfaceFill(image, {3, 3}, kRed).isEmpty());
    EXPECT_TRUE(surfaceFill(image, {3, 3}, kRed & 0x00FFFFFFu).isEmpty()); // alpha does not count
    EXPECT_TRUE(surfaceFill(image, {8, 0}, kBlack).isEmpty());
    EXPECT_TRUE(surfaceFill(image, {-1, 0}, kBlack).isEmpty());
    EXPECT_EQ(image, before);
}

TEST(SurfaceFill, FillsNineMillionPixelsOfOneColourWithoutRecursion)
{
    QImage image = filled({3000, 3000}, kWhite);
    const QRect changed = surfaceFill(image, {1500, 1500}, kRed);
    EXPECT_EQ(changed, image.rect());
    EXPECT_EQ(countOf(image, kRed), 9'000'000);
}

namespace {

// The plain breadth-first fill the fast one must match pixel for pixel.
QRect referenceFill(QImage &image, QPoint seed, QRgb colour)
{
    const QRgb target = image.pixel(seed) & 0xFFFFFFu;
    if ((colour & 0xFFFFFFu) == target)
        return {};
    QRect box;
    std::vector<QPoint> queue{seed};
    image.setPixel(seed, colour | 0xFF000000u);
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const QPoint p = queue[i];
        box |= QRect(p, QSize(1, 1));
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + step;
            if (image.rect().contains(q) && (image.pixel(q) & 0xFFFFFFu) == target) {
                image.setPixel(q, colour | 0xFF000000u);
                queue.push_back(q);
            }
        }
    }
    return box;
}

} // namespace

TEST(SurfaceFill, MatchesAPlainFillOnNoiseOfEveryDensity)
{
    // Odd widths put runs across the four-pixel steps of the row scans and their ends;
    // dense noise makes runs that wind back above the run they came from.
    std::uint32_t state = 12345;
    const auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 8; };
    for (const QSize size : {QSize(1, 1), QSize(3, 7), QSize(37, 23), QSize(64, 64), QSize(101, 59)}) {
        for (const int density : {10, 40, 55, 70}) {
            QImage image(size, QImage::Format_ARGB32);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    image.setPixel(x, y, int(next() % 100) < density ? kBlack : (kWhite & ~(next() % 2 << 24)));
            const QPoint seed(int(next() % unsigned(size.width())), int(next() % unsigned(size.height())));
            QImage expected = image.copy();
            const QRect expectedBox = referenceFill(expected, seed, kRed);
            const QRect box = surfaceFill(image, seed, kRed);
            EXPECT_EQ(box, expectedBox) << size.width() << "x" << size.height() << " density " << density;
            EXPECT_EQ(image, expected) << size.width() << "x" << size.height() << " density " << density;
        }
    }
}

TEST(EffectBrush, RingsRoundHalfToEvenAndTheOutermostRingIsUntouched)
{
    // R 10, N 4: rings 2.5 -> 2, 5, 7.5 -> 8, 10.
    QImage image = filled({40, 40}, qRgb(100, 100, 100));
    applyEffectBrush(image, {20, 20}, EffectKind::Brighten, 10, 10, 4);
    const struct {
        int dx;
        int expected;
    } cases[] = {{0, 130}, {2, 130}, {3, 120}, {5, 120}, {6, 110}, {8, 110}, {9, 100}, {10, 100}};
    for (const auto &c : cases)
        EXPECT_EQ(qRed(image.pixel(20 + c.dx, 20)), c.expected) << "offset " << c.dx;
}

TEST(EffectBrush, EffectsStepTheirComponentsAndClamp)
{
    const struct {
        EffectKind effect;
        QRgb expected; // centre of I 10, R 4, N 2 on (100, 250, 5): change = 1 x step
    } cases[] = {
        {EffectKind::Brighten, qRgb(110, 255, 15)}, {EffectKind::Darken, qRgb(90, 240, 0)},
        {EffectKind::AddRed, qRgb(110, 249, 4)},    {EffectKind::AddGreen, qRgb(99, 255, 4)},
        {EffectKind::AddBlue, qRgb(99, 249, 15)},
    };
    for (const auto &c : cases) {
        QImage image = filled({20, 20}, qRgb(100, 250, 5));
        applyEffectBrush(image, {10, 10}, c.effect, 10, 4, 2);
        EXPECT_EQ(image.pixel(10, 10), c.expected) << int(c.effect);
        EXPECT_EQ(image.pixel(12, 10), c.expected) << "radius 2 is the inner ring";
        EXPECT_EQ(image.pixel(13, 10), qRgb(100, 250, 5)) << "outer ring unchanged";
    }
}

TEST(EffectBrush, OneStepChangesNothingAndOffsetsOffThePictureAreSkipped)
{
    QImage image = filled({10, 10}, qRgb(50, 50, 50));
    const QImage before = image.copy();
    applyEffectBrush(image, {5, 5}, EffectKind::Brighten, 10, 4, 1);
    EXPECT_EQ(image, before);
    // At the corner most of the brush lies outside.
    const QRect changed = applyEffectBrush(image, {0, 0}, EffectKind::Darken, 10, 6, 3);
    EXPECT_EQ(changed, QRect(0, 0, 7, 7));
    EXPECT_EQ(qRed(image.pixel(0, 0)), 30);
    EXPECT_EQ(qRed(image.pixel(9, 9)), 50);
}
