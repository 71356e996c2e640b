/*
 * Checks the pixel filters against plain restatements of their formulas and against pixels worked
 * out by hand. Random blocks come from a seeded QRandomGenerator, so each shape and setting gets
 * the same bytes on every run. In the formula tests the filter under test and the reference
 * function each work on their own copy of the same block. Blur and sharpen change the block in
 * place, so their references visit pixels in the same order and read neighbours that were already
 * changed; emboss and diffuse are checked against an untouched copy instead. Slider values go
 * through deriveFilterParameters before runFilter, and a constant generator fixes Diffuse's random
 * offsets and counts how many numbers it draws.
 */
#include "imaging/DisplacementFilters.h"
#include "imaging/FilterParameters.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelBlock.h"
#include "imaging/ToneFilters.h"
#include "imaging/UniformGenerator.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace {

// Writes the blue, green and red arguments into channels 0, 1 and 2 of every pixel, in that order;
// channel 3 keeps whatever the PixelBlock constructor put there.
PixelBlock uniformBlock(int width, int height, std::uint8_t blue, std::uint8_t green, std::uint8_t red)
{
    PixelBlock block(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            block.at(x, y, 0) = blue;
            block.at(x, y, 1) = green;
            block.at(x, y, 2) = red;
        }
    return block;
}

// Fills every byte of the block, channel 3 included, so a test also sees whether a filter leaves
// that channel alone. The fixed seed gives the same noise on every run.
PixelBlock noiseBlock(int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    PixelBlock block(width, height);
    for (std::size_t i = 0; i < block.byteCount(); ++i)
        block.data()[i] = std::uint8_t(random.bounded(256));
    return block;
}

// The formulas written out plainly, pixel by pixel through at(), to hold the optimised
// filters to. Reads are in place, exactly as the filters visit the block.
void referenceSharpen(PixelBlock &b, int amount)
{
    // Border rows and columns are skipped, so a block narrower or shorter than 3 comes back
    // unchanged. For each channel the eight neighbours are summed, and the ones above and to the
    // left already hold sharpened values. Example with amount 0, a pixel of 100 among neighbours
    // of 100: (24 * 100 - 2 * 800) / 8 = 100, so a flat area keeps its value.
    for (int y = 1; y < b.height() - 1; ++y)
        for (int x = 1; x < b.width() - 1; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (dx != 0 || dy != 0)
                            sum += b.at(x + dx, y + dy, c);
                // Integer division truncates toward zero before the clamp. With amount 70000 the
                // largest product, 70024 * 255, still fits easily in an int.
                const int v = ((amount + 24) * b.at(x, y, c) - 2 * sum) / (amount + 8);
                b.at(x, y, c) = std::uint8_t(std::clamp(v, 0, 255));
            }
}

std::uint8_t roundEven(float v)
{
    return std::uint8_t(std::nearbyint(v)); // default rounding mode: halves to even
}

// Runs three passes in a fixed order: first the top and bottom rows without their corners, then
// the left and right columns, then the interior. Each pass reads values that earlier passes and
// earlier pixels have already changed. Corners are never written. An edge pixel weighs itself by a
// against its two neighbours along the edge and divides by a + 2; an interior pixel uses four
// neighbours and divides by a + 4. Radius 0 gives a = 10, and radius 100 gives a = 0, which is the
// plain mean of the neighbours.
void referenceBlur(PixelBlock &b, int radius)
{
    const float a = 10.0f - float(radius) / 10.0f;
    const float d2 = a + 2.0f, d4 = a + 4.0f;
    const int w = b.width(), h = b.height();
    // With height 1 the list {0, h - 1} names row 0 twice, so that row is blended twice. The
    // column pass does the same for width 1, and the filter must match this.
    for (int x = 1; x <= w - 2; ++x)
        for (int y : {0, h - 1})
            for (int c = 0; c < 3; ++c)
                b.at(x, y, c) = roundEven((a * float(b.at(x, y, c)) + float(b.at(x - 1, y, c)) + float(b.at(x + 1, y, c))) / d2);
    for (int y = 1; y <= h - 2; ++y)
        for (int x : {0, w - 1})
            for (int c = 0; c < 3; ++c)
                b.at(x, y, c) = roundEven((a * float(b.at(x, y, c)) + float(b.at(x, y - 1, c)) + float(b.at(x, y + 1, c))) / d2);
    for (int y = 1; y <= h - 2; ++y)
        for (int x = 1; x <= w - 2; ++x)
            for (int c = 0; c < 3; ++c)
                b.at(x, y, c) = roundEven((a * float(b.at(x, y, c)) + float(b.at(x - 1, y, c)) + float(b.at(x + 1, y, c)) +
                                           float(b.at(x, y - 1, c)) + float(b.at(x, y + 1, c))) /
                                          d4);
}

// Always returns the same number: makes Diffuse's source offsets predictable.
class ConstantGenerator : public UniformGenerator {
public:
    explicit ConstantGenerator(double value) : m_value(value) {}
    double next() override
    {
        // Counts the calls, so a test can check how many numbers a filter drew.
        ++draws;
        return m_value;
    }
    int draws = 0;

private:
    double m_value;
};

} // namespace

TEST(Blur, IsolatedBrightPixelFollowsTheRunningOrder)
{
    PixelBlock block = uniformBlock(7, 7, 0, 0, 0);
    block.at(3, 3, 0) = block.at(3, 3, 1) = block.at(3, 3, 2) = 255;
    block.at(3, 3, 3) = 77;
    // Radius 0 gives a = 10 and an interior divisor of 14. The edge passes see only zeros, so the
    // border stays black.
    BlurFilter(block, 0);
    // The upper and left neighbours were blurred to round(255 / 14) = 18 first and feed in.
    EXPECT_EQ(block.at(3, 2, 0), 18);
    EXPECT_EQ(block.at(2, 3, 0), 18);
    // The centre becomes (10 * 255 + 18 + 0 + 18 + 0) / 14 = 2586 / 14 = 184.7, which rounds to
    // 185.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(block.at(3, 3, c), 185) << c;
    EXPECT_EQ(block.at(3, 3, 3), 77); // channel 3 untouched
}

TEST(Blur, MatchesTheFormulaForEveryShapeAndRadius)
{
    const struct {
        int width, height;
    } shapes[] = {{9, 7}, {1, 1}, {1, 6}, {6, 1}, {2, 2}, {2, 5}, {3, 3}};
    for (const auto &shape : shapes)
        for (int radius : {0, 1, 7, 25, 50, 73, 100}) {
            // The seed changes with radius and width, so each case blurs different noise. Shapes
            // one or two pixels across test the passes that have little or nothing to do.
            PixelBlock expected = noiseBlock(shape.width, shape.height, quint32(radius * 31 + shape.width));
            PixelBlock actual = expected;
            referenceBlur(expected, radius);
            BlurFilter(actual, radius);
            EXPECT_EQ(actual, expected) << shape.width << "x" << shape.height << " R=" << radius;
        }
}

TEST(Blur, SmoothnessHundredIsMeanOfFourNeighbours)
{
    QImage picture(3, 3, QImage::Format_ARGB32);
    picture.fill(qRgb(0, 0, 0));
    picture.setPixel(1, 0, qRgb(10, 10, 10));
    picture.setPixel(0, 1, qRgb(20, 20, 20));
    picture.setPixel(2, 1, qRgb(30, 30, 30));
    picture.setPixel(1, 2, qRgb(41, 41, 41));
    picture.setPixel(1, 1, qRgb(255, 255, 255));
    SmoothPicture(picture, 100);
    // Centre weight 0: top row (1, 0) -> round((0 + 0 + 0) / 2) = 0; left column (0, 1)
    // -> round((0 + 0 + 0) / 2) = 0; right column (2, 1) -> 0; bottom (1, 2) -> 0; the
    // centre then sees all four as 0.
    EXPECT_EQ(qRed(picture.pixel(1, 1)), 0);
    QImage soft(3, 3, QImage::Format_ARGB32);
    soft.fill(qRgb(0, 0, 0));
    soft.setPixel(1, 1, qRgb(255, 255, 255));
    SmoothPicture(soft, 0);
    EXPECT_EQ(qRed(soft.pixel(1, 1)), 182); // round(2550 / 14): still softened at 0
}

TEST(Sharpen, MatchesTheFormulaAcrossAmounts)
{
    const struct {
        int width, height;
    } shapes[] = {{11, 8}, {3, 3}, {3, 10}, {17, 5}, {4, 7}};
    for (const auto &shape : shapes)
        for (int amount : {0, 5, 100, 250, 5000, 70000}) {
            PixelBlock expected = noiseBlock(shape.width, shape.height, quint32(amount + 3 + shape.height));
            PixelBlock actual = expected;
            referenceSharpen(expected, amount);
            SharpenFilter(actual, amount);
            EXPECT_EQ(actual, expected) << shape.width << "x" << shape.height << " A=" << amount;
        }
}

TEST(Sharpen, UniformPictureUnchangedAndEdgesKept)
{
    PixelBlock block = uniformBlock(6, 5, 17, 128, 250);
    const PixelBlock before = block;
    SharpenFilter(block, 0);
    EXPECT_EQ(block, before);
    // Width 2 leaves no interior column, so even amount 100 must leave the random bytes as they
    // were.
    PixelBlock small = noiseBlock(2, 9, 1);
    const PixelBlock smallBefore = small;
    SharpenFilter(small, 100);
    EXPECT_EQ(small, smallBefore);
}

TEST(Emboss, UniformPictureGivesHundredInside)
{
    // Inside, v + 100 - v = 100 in every channel, while the border keeps its own colour.
    PixelBlock block = uniformBlock(5, 4, 30, 60, 90);
    EmbossFilter(block);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 3; ++c) {
                const bool edge = x == 0 || y == 0 || x == 4 || y == 3;
                const int expected = edge ? (c == 0 ? 30 : c == 1 ? 60 : 90) : 100;
                EXPECT_EQ(block.at(x, y, c), expected) << x << "," << y << "," << c;
            }
}

TEST(Emboss, EqualsFormulaOnOriginalPicture)
{
    const PixelBlock original = noiseBlock(9, 6, 8);
    PixelBlock block = original;
    EmbossFilter(block);
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 8; ++x)
            for (int c = 0; c < 3; ++c) {
                // The expected value comes from the unchanged copy: the pixel plus 100 minus its
                // down-right neighbour, as an absolute value capped at 255. For example, 20 + 100
                // - 250 = -130 gives 130.
                const int v = std::min(255, std::abs(original.at(x, y, c) + 100 - original.at(x + 1, y + 1, c)));
                ASSERT_EQ(block.at(x, y, c), v) << x << "," << y;
            }
}

TEST(ToneFilters, GreyscaleInvertAndChannelThree)
{
    PixelBlock grey = uniformBlock(2, 2, 10, 20, 31);
    grey.at(0, 0, 3) = 9;
    // (10 + 20 + 31) / 3 = 20.3, which rounds to 20 in every colour channel; the 9 in channel 3
    // must survive.
    GreyscaleFilter(grey);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(grey.at(1, 1, c), 20);
    EXPECT_EQ(grey.at(0, 0, 3), 9);

    PixelBlock inverted = uniformBlock(1, 1, 0, 100, 255);
    InvertFilter(inverted, true, false, true); // red and blue only
    // Channel 0 goes from 0 to 255 and channel 2 from 255 to 0, while channel 1 keeps 100. So the
    // first and third flags select channels 0 and 2.
    EXPECT_EQ(inverted.at(0, 0, 0), 255);
    EXPECT_EQ(inverted.at(0, 0, 1), 100);
    EXPECT_EQ(inverted.at(0, 0, 2), 0);
}

TEST(ToneFilters, MatchTheFormulasForEveryValueAndWidth)
{
    // 259 x 3 pixels: every byte value in every channel, in shifting combinations, and a
    // row length that is not a multiple of four.
    PixelBlock original(259, 3);
    // Channel 0 runs through every byte value along x; the other channels mix x and y, so each row
    // is different.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 259; ++x) {
            original.at(x, y, 0) = std::uint8_t(x);
            original.at(x, y, 1) = std::uint8_t(x * 7 + y * 50);
            original.at(x, y, 2) = std::uint8_t(255 - x + y * 91);
            original.at(x, y, 3) = std::uint8_t(x * 3 + y);
        }
    // Compares the three colour channels with the formula applied to the original and requires
    // channel 3 to be unchanged. ASSERT stops at the first mismatch rather than reporting hundreds
    // of them.
    auto check = [&](const PixelBlock &result, auto formula, const char *what) {
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 259; ++x) {
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(result.at(x, y, c), formula(original, x, y, c)) << what << " at " << x << "," << y << "," << c;
                ASSERT_EQ(result.at(x, y, 3), original.at(x, y, 3)) << what;
            }
    };
    SeededUniformGenerator random;

    PixelBlock grey = original;
    GreyscaleFilter(grey);
    check(grey, [](const PixelBlock &b, int x, int y, int) {
        return int(std::nearbyint((b.at(x, y, 0) + b.at(x, y, 1) + b.at(x, y, 2)) / 3.0));
    }, "greyscale");

    for (int slider : {0, 1, 7, 25, 33, 49, 50}) {
        for (FilterKind kind : {FilterKind::Brighter, FilterKind::Darker}) {
            // The factor comes from the same derived parameters the filter gets, so this check
            // tests the rounding and the cap, not the mapping from slider to factor.
            const float f = deriveFilterParameters(kind, {slider, 0, 0}).scaleFactor;
            PixelBlock scaled = original;
            runFilter(scaled, deriveFilterParameters(kind, {slider, 0, 0}), random);
            check(scaled, [f](const PixelBlock &b, int x, int y, int c) {
                return std::min(255, int(std::nearbyint(f * float(b.at(x, y, c)))));
            }, kind == FilterKind::Brighter ? "brighter" : "darker");
        }
        // k is half the slider, so slider 50 gives k = 25. Odd rows then go negative and clamp to
        // 0, and even rows clamp at 255 unless the value is 0.
        const float k = float(50 * slider) / 100.0f;
        PixelBlock lines = original;
        runFilter(lines, deriveFilterParameters(FilterKind::TvScanlines, {slider, 0, 0}), random);
        check(lines, [k](const PixelBlock &b, int x, int y, int c) {
            const float v = float(b.at(x, y, c));
            const float t = y % 2 == 0 ? v + k * v : v - v * k;
            return int(std::nearbyint(std::clamp(t, 0.0f, 255.0f)));
        }, "scanlines");
    }
}

TEST(ToneFilters, BrighterAndDarkerAtSliderMaximum)
{
    SeededUniformGenerator random;
    PixelBlock bright = uniformBlock(2, 1, 0, 100, 200);
    // At slider 50, 100 becomes 200, 200 goes past 255 and is capped, and 0 stays 0 under any
    // factor.
    runFilter(bright, deriveFilterParameters(FilterKind::Brighter, {50, 0, 0}), random);
    EXPECT_EQ(bright.at(0, 0, 0), 0);
    EXPECT_EQ(bright.at(0, 0, 1), 200);
    EXPECT_EQ(bright.at(0, 0, 2), 255);

    PixelBlock dark = noiseBlock(3, 3, 9);
    // At slider 50, darker drives every colour channel of random noise to 0.
    runFilter(dark, deriveFilterParameters(FilterKind::Darker, {50, 0, 0}), random);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(dark.at(x, y, c), 0);

    // Halves go to the even neighbour: 1.5 * 1 = 1.5 -> 2, 1.5 * 3 = 4.5 -> 4.
    PixelBlock half = uniformBlock(2, 1, 1, 3, 5);
    ScaleChannelsFilter(half, 1.5f, 1.5f, 1.5f);
    EXPECT_EQ(half.at(0, 0, 0), 2);
    EXPECT_EQ(half.at(0, 0, 1), 4);
    EXPECT_EQ(half.at(0, 0, 2), 8); // 7.5 -> 8
}

TEST(ToneFilters, ScanlinesDoubleEvenRowsAndBlackenOddOnes)
{
    SeededUniformGenerator random;
    PixelBlock block = uniformBlock(3, 5, 100, 130, 7);
    runFilter(block, deriveFilterParameters(FilterKind::TvScanlines, {2, 0, 0}), random); // k = 1
    for (int y = 0; y < 5; ++y) {
        const bool even = y % 2 == 0; // with odd height the last row (4) is brightened
        // With k = 1 even rows double (130 becomes 260, capped at 255), and odd rows become v - v
        // = 0.
        EXPECT_EQ(block.at(1, y, 0), even ? 200 : 0) << y;
        EXPECT_EQ(block.at(1, y, 1), even ? 255 : 0) << y;
        EXPECT_EQ(block.at(1, y, 2), even ? 14 : 0) << y;
    }
}

TEST(Diffuse, ZeroSpreadLeavesPictureButDrawsTwoPerPixel)
{
    PixelBlock block = noiseBlock(5, 4, 10);
    const PixelBlock before = block;
    ConstantGenerator random(0.75);
    // Spread 0 moves nothing, yet two numbers are still drawn for each of the 20 pixels.
    DiffuseFilter(block, 0, 0, random);
    EXPECT_EQ(block, before);
    EXPECT_EQ(random.draws, 2 * 5 * 4);
}

TEST(Diffuse, ReadsFromSnapshotNotFromChangedPixels)
{
    // r = 0 gives offsets -X, -Y: each pixel takes its up-left neighbour of the original.
    const PixelBlock original = noiseBlock(6, 5, 11);
    PixelBlock block = original;
    ConstantGenerator random(0.0);
    DiffuseFilter(block, 1, 1, random);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            for (int c = 0; c < 4; ++c) {
                // Row 0 and column 0 have no up-left source, so they keep their bytes; channel 3
                // is never copied.
                const bool inside = x >= 1 && y >= 1 && c < 3;
                EXPECT_EQ(block.at(x, y, c), inside ? original.at(x - 1, y - 1, c) : original.at(x, y, c));
            }
    // r just below 1 gives offset X - 1 = +1 for X = 2.
    PixelBlock shifted = original;
    ConstantGenerator high(0.999);
    DiffuseFilter(shifted, 2, 0, high);
    EXPECT_EQ(shifted.at(2, 3, 1), original.at(3, 3, 1));
    EXPECT_EQ(shifted.at(5, 3, 1), original.at(5, 3, 1)); // source outside: kept
}

TEST(Wave, ShiftUsesTheWaveFactor)
{
    const struct {
        int column, depth, waves, ripple, shift;
    } cases[] = {
        {1, 100, 0, 1000, -98}, {7, 100, 15, 0, 97}, {300, -100, -15, 1000, -100}, // pi / 180 would give -98
        {10, 37, 3, 45, 36},    {1, 100, 0, 180, 0}, {5, 0, 9, 77, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(waveShiftOfColumn(c.column, c.depth, c.waves, c.ripple), c.shift) << c.column << " " << c.ripple;
}

TEST(Wave, DepthZeroLeavesPictureAndWavesZeroMovesAllColumnsAlike)
{
    const PixelBlock original = noiseBlock(6, 12, 12);
    PixelBlock flat = original;
    WaveFilter(flat, 0, 7, 300);
    EXPECT_EQ(flat, original);

    // waves 0, ripple 90, depth 3: every column but column 0 moves down by 3, read whole
    // before written; the top three rows keep what they held.
    PixelBlock moved = original;
    WaveFilter(moved, 3, 0, 90);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 12; ++y)
            for (int c = 0; c < 4; ++c) {
                // Column 0 stays in place. In every other column, row y holds what original row y
                // - 3 held, which shows the filter read the original rows and not rows it had
                // already moved.
                const int from = (x == 0 || y < 3) ? y : y - 3;
                ASSERT_EQ(moved.at(x, y, c), original.at(x, from, c)) << x << "," << y;
            }
}

TEST(Wave, BetweenPicturesClipsAndLeavesUntouchedPixels)
{
    const PixelBlock source = noiseBlock(10, 8, 13);
    PixelBlock destination = uniformBlock(6, 5, 1, 2, 3);
    // The source's own width and height are passed as the area to use. The destination is smaller,
    // so only its 6 x 5 pixels are written, with row y taking source row y + 2.
    WaveFilter(source, destination, source.width(), source.height(), -2, 0, 90); // shift -2 everywhere
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 5; ++y) {
            if (x == 0)
                EXPECT_EQ(destination.at(x, y, 0), 1); // column 0 never copied
            else
                EXPECT_EQ(destination.at(x, y, 2), source.at(x, y + 2, 2)) << x << "," << y;
        }

    // A taller destination: the three source rows land on rows 2..4, the rest keep theirs.
    const PixelBlock shortSource = noiseBlock(4, 3, 14);
    PixelBlock tall = uniformBlock(4, 8, 1, 2, 3);
    // Shift +2 puts source rows 0 to 2 on destination rows 2 to 4; this check starts at column 1.
    WaveFilter(shortSource, tall, 4, 3, 2, 0, 90);
    for (int x = 1; x < 4; ++x)
        for (int y = 0; y < 8; ++y) {
            const bool landed = y >= 2 && y <= 4;
            EXPECT_EQ(tall.at(x, y, 0), landed ? shortSource.at(x, y - 2, 0) : 1) << x << "," << y;
        }
}

TEST(FilterParameters, DerivedFromSlidersAsTheBrowserDoes)
{
    // The sharpen amount is five times the slider: 10 gives 50, and 80 is first held to 50, which
    // gives 250.
    EXPECT_EQ(deriveFilterParameters(FilterKind::Sharpen, {10, 0, 0}).sharpenAmount, 50);
    EXPECT_EQ(deriveFilterParameters(FilterKind::Sharpen, {80, 0, 0}).sharpenAmount, 250); // slider caps at 50
    EXPECT_EQ(deriveFilterParameters(FilterKind::Blur, {-4, 0, 0}).blurRadius, 0);
    const struct {
        int slider, spread;
    } diffuse[] = {{0, 0}, {4, 0}, {5, 0}, {6, 1}, {15, 2}, {25, 2}, {35, 4}, {50, 5}};
    // Both sliders get the same value, so X and Y must match the spread the table gives for that
    // slider.
    for (const auto &d : diffuse) {
        const FilterParameters p = deriveFilterParameters(FilterKind::Diffuse, {d.slider, d.slider, 0});
        EXPECT_EQ(p.diffuseX, d.spread) << d.slider;
        EXPECT_EQ(p.diffuseY, d.spread) << d.slider;
    }
    EXPECT_FLOAT_EQ(deriveFilterParameters(FilterKind::Brighter, {25, 0, 0}).scaleFactor, 1.5f);
    EXPECT_FLOAT_EQ(deriveFilterParameters(FilterKind::Darker, {10, 0, 0}).scaleFactor, 0.8f);
    EXPECT_EQ(deriveFilterParameters(FilterKind::TvScanlines, {50, 0, 0}).scanlineStrength, 2500);
    // Sliders out of range are held to their limits: ripple 1200 to 1000, waves -20 to -15 and
    // depth 150 to 100.
    const FilterParameters wave = deriveFilterParameters(FilterKind::Wave, {1200, -20, 150});
    EXPECT_EQ(wave.ripple, 1000);
    EXPECT_EQ(wave.waves, -15);
    EXPECT_EQ(wave.depth, 100);

    EXPECT_EQ(filterNames().size(), FilterKindCount);
    // Names match regardless of case, and an unknown name gives an empty result.
    EXPECT_EQ(filterKindFromName(QStringLiteral("tv scanlines")), FilterKind::TvScanlines);
    EXPECT_EQ(filterKindFromName(QStringLiteral("WAVE")), FilterKind::Wave);
    EXPECT_FALSE(filterKindFromName(QStringLiteral("Sepia")));
    EXPECT_EQ(visibleModifierCount(FilterKind::Greyscale), 0);
    EXPECT_EQ(visibleModifierCount(FilterKind::Diffuse), 2);
    EXPECT_EQ(visibleModifierCount(FilterKind::Wave), 3);
}

TEST(FilterParameters, ApplyFilterWritesTheResultIntoThePicture)
{
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 20, 30, 200));
    // Invert turns the colour channels 10, 20, 30 into 245, 235, 225 and keeps alpha 200.
    applyFilter(picture, deriveFilterParameters(FilterKind::Invert, {}), programUniformGenerator());
    EXPECT_EQ(picture.pixel(3, 2), qRgba(245, 235, 225, 200));
}
