#include "imaging/NeighbourhoodFilters.h"

#include "imaging/RoundHalfEven.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Truncating division by a divisor fixed for the whole run, as one multiply and shift
// (a hardware divide per channel would dominate the sharpen loop). With
// m = floor(2^32 / d) + 1 the result floor(n * m / 2^32) equals floor(n / d) whenever
// n * d < 2^32; SharpenFilter checks that bound and divides plainly otherwise.
class ConstantDivisor {
public:
    explicit ConstantDivisor(std::uint32_t divisor)
        : m_multiplier((std::uint64_t(1) << 32) / divisor + 1)
    {
    }
    // floor(n / d) for 0 <= n, valid while n * d < 2^32.
    std::uint32_t divide(std::uint32_t n) const { return std::uint32_t((std::uint64_t(n) * m_multiplier) >> 32); }

private:
    std::uint64_t m_multiplier;
};

} // namespace

void SharpenFilter(PixelBlock &block, int amount)
{
    const int w = block.width();
    const int h = block.height();
    if (w < 3 || h < 3)
        return;
    amount = std::max(amount, 0);
    const int centre = amount + 24;
    const int divisor = amount + 8;
    // Largest numerator is centre * 255; the fast divider is exact while that times the
    // divisor stays below 2^32 (amounts up to about 4000).
    const bool fast = std::uint64_t(centre) * 255u * std::uint64_t(divisor) < (std::uint64_t(1) << 32);
    const ConstantDivisor divider{static_cast<std::uint32_t>(divisor)};
    for (int y = 1; y < h - 1; ++y) {
        std::uint8_t *up = block.row(y - 1);
        std::uint8_t *mid = block.row(y);
        std::uint8_t *down = block.row(y + 1);
        for (int x = 1; x < w - 1; ++x) {
            const std::size_t l = std::size_t(x - 1) * 4, m = std::size_t(x) * 4, r = std::size_t(x + 1) * 4;
            for (std::size_t c = 0; c < 3; ++c) {
                const int sum = up[l + c] + up[m + c] + up[r + c] + mid[l + c] + mid[r + c] + down[l + c] + down[m + c] +
                                down[r + c];
                const int numerator = centre * mid[m + c] - 2 * sum;
                int v;
                if (numerator <= 0)
                    v = 0; // a truncated negative quotient clamps to 0 as well
                else if (fast)
                    v = int(divider.divide(std::uint32_t(numerator)));
                else
                    v = numerator / divisor;
                mid[m + c] = std::uint8_t(std::min(v, 255));
            }
        }
    }
}

void BlurFilter(PixelBlock &block, int radius)
{
    const int w = block.width();
    const int h = block.height();
    if (w < 1 || h < 1)
        return;
    radius = std::clamp(radius, 0, 100);
    const float a = 10.0f - float(radius) / 10.0f;
    const float d2 = a + 2.0f;
    const float d4 = a + 4.0f;
    // a * P for every byte value: the same single-precision products, looked up.
    std::array<float, 256> weighted{};
    for (int i = 0; i < 256; ++i)
        weighted[std::size_t(i)] = a * float(i);

    auto px = [&block](int x, int y) { return block.row(y) + std::size_t(x) * 4; };

    // Top and bottom rows, along the row.
    for (int x = 1; x <= w - 2; ++x) {
        for (int y : {0, h - 1}) {
            std::uint8_t *p = px(x, y);
            const std::uint8_t *left = px(x - 1, y);
            const std::uint8_t *right = px(x + 1, y);
            for (int c = 0; c < 3; ++c)
                p[c] = std::uint8_t(roundHalfEven((weighted[p[c]] + float(left[c]) + float(right[c])) / d2));
        }
    }
    // Left and right columns, along the column.
    for (int y = 1; y <= h - 2; ++y) {
        for (int x : {0, w - 1}) {
            std::uint8_t *p = px(x, y);
            const std::uint8_t *above = px(x, y - 1);
            const std::uint8_t *below = px(x, y + 1);
            for (int c = 0; c < 3; ++c)
                p[c] = std::uint8_t(roundHalfEven((weighted[p[c]] + float(above[c]) + float(below[c])) / d2));
        }
    }
    // Interior, all four neighbours; the left one is the value just written. Keeping it
    // in registers shortens the dependency chain from one pixel to the next.
    for (int y = 1; y <= h - 2; ++y) {
        const std::uint8_t *up = block.row(y - 1);
        std::uint8_t *mid = block.row(y);
        const std::uint8_t *down = block.row(y + 1);
        float left0 = mid[0], left1 = mid[1], left2 = mid[2];
        for (int x = 1; x <= w - 2; ++x) {
            const std::size_t m = std::size_t(x) * 4;
            const std::size_t r = m + 4;
            const int v0 = roundHalfEven((weighted[mid[m]] + left0 + float(mid[r]) + float(up[m]) + float(down[m])) / d4);
            const int v1 =
                roundHalfEven((weighted[mid[m + 1]] + left1 + float(mid[r + 1]) + float(up[m + 1]) + float(down[m + 1])) / d4);
            const int v2 =
                roundHalfEven((weighted[mid[m + 2]] + left2 + float(mid[r + 2]) + float(up[m + 2]) + float(down[m + 2])) / d4);
            mid[m] = std::uint8_t(v0);
            mid[m + 1] = std::uint8_t(v1);
            mid[m + 2] = std::uint8_t(v2);
            left0 = float(v0);
            left1 = float(v1);
            left2 = float(v2);
        }
    }
}

void EmbossFilter(PixelBlock &block)
{
    const int w = block.width();
    const int h = block.height();
    if (w < 3 || h < 3)
        return;
    // |P + 100 - Q| capped at 255, by the difference P - Q (-255..255).
    std::array<std::uint8_t, 511> table{};
    for (int d = -255; d <= 255; ++d)
        table[std::size_t(d + 255)] = std::uint8_t(std::min(std::abs(d + 100), 255));
    for (int y = 1; y < h - 1; ++y) {
        std::uint8_t *mid = block.row(y);
        const std::uint8_t *down = block.row(y + 1);
        for (std::size_t i = 4, end = std::size_t(w - 1) * 4; i < end; i += 4) {
            mid[i] = table[std::size_t(255 + mid[i] - down[i + 4])];
            mid[i + 1] = table[std::size_t(255 + mid[i + 1] - down[i + 5])];
            mid[i + 2] = table[std::size_t(255 + mid[i + 2] - down[i + 6])];
        }
    }
}
