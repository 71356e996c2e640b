#include "imaging/NeighbourhoodFilters.h"

#include "imaging/RoundHalfEven.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// How far ahead (bytes) the row loops ask for the row below: big pictures stream from
// RAM, and the hardware prefetcher alone leaves these loops waiting on it.
constexpr std::size_t PrefetchAhead = 1024;
#endif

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

// Runs pixel(x, y) over rows firstRow..lastRow and columns firstX..lastX in an order
// that gives exactly the results of the plain row-by-row, left-to-right visit, but
// works on several rows at once so that their independent dependency chains overlap.
// Row y + 1 trails row y by `skew` columns (rows are taken top to bottom within a step):
// when pixel (x, y + 1) is computed, row y has finished columns up to x + skew and row
// y + 2 has not passed x - skew. Any skew >= 1 is exact for a pixel that reads its
// upper neighbours up to x + 1 and its lower ones from x - 1.
template <typename Pixel>
void visitInRowOrder(int firstRow, int lastRow, int firstX, int lastX, int skew, Pixel &&pixel)
{
    constexpr int Rows = 4;
    for (int top = firstRow; top <= lastRow; top += Rows) {
        const int rows = std::min(Rows, lastRow - top + 1);
        const int lastStep = lastX + skew * (rows - 1);
        for (int t = firstX; t <= lastStep; ++t) {
            for (int k = 0; k < rows; ++k) {
                const int x = t - skew * k;
                if (x >= firstX && x <= lastX)
                    pixel(x, top + k);
            }
        }
    }
}

} // namespace

namespace {

// The part of each pixel's sharpen numerator that does not depend on its left
// neighbour, for one row: centre * P - 2 * (the three pixels above, the three below and
// the right one). When row y is sharpened the row above is final and the row below and
// the rest of row y are as they were, so all of this can be formed before the row is
// walked; only the left neighbour, just sharpened, has to wait.
void sharpenPartialSums(const std::uint8_t *up, const std::uint8_t *mid, const std::uint8_t *down, int width, int centre,
                        std::int32_t *partial)
{
    std::size_t i = 4;
    const std::size_t end = std::size_t(width - 1) * 4; // bytes of pixels 1 .. W - 2
#if defined(__SSE2__)
    // The vector form multiplies in 16-bit lanes; larger centres take the plain loop.
    const std::size_t vectorEnd = centre <= 0xFFFF ? end : i;
    const __m128i zero = _mm_setzero_si128();
    const __m128i centreLanes = _mm_set1_epi16(short(centre));
    auto load8 = [&zero](const std::uint8_t *q) {
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(q)), zero);
    };
    for (; i + 8 <= vectorEnd; i += 8) {
        _mm_prefetch(reinterpret_cast<const char *>(down + i + PrefetchAhead), _MM_HINT_T0);
        // Sums of up to seven bytes fit 16-bit lanes.
        __m128i sum = _mm_add_epi16(_mm_add_epi16(load8(up + i - 4), load8(up + i)), load8(up + i + 4));
        sum = _mm_add_epi16(sum, _mm_add_epi16(_mm_add_epi16(load8(down + i - 4), load8(down + i)), load8(down + i + 4)));
        sum = _mm_add_epi16(sum, load8(mid + i + 4));
        const __m128i centreByte = load8(mid + i);
        // centre * P needs 32 bits: combine the low and high halves of the 16-bit products.
        const __m128i productLow = _mm_mullo_epi16(centreByte, centreLanes);
        const __m128i productHigh = _mm_mulhi_epu16(centreByte, centreLanes);
        const __m128i product0 = _mm_unpacklo_epi16(productLow, productHigh);
        const __m128i product1 = _mm_unpackhi_epi16(productLow, productHigh);
        const __m128i twice0 = _mm_slli_epi32(_mm_unpacklo_epi16(sum, zero), 1);
        const __m128i twice1 = _mm_slli_epi32(_mm_unpackhi_epi16(sum, zero), 1);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(partial + i), _mm_sub_epi32(product0, twice0));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(partial + i + 4), _mm_sub_epi32(product1, twice1));
    }
#endif
    for (; i < end; ++i) {
        const int sum = up[i - 4] + up[i] + up[i + 4] + down[i - 4] + down[i] + down[i + 4] + mid[i + 4];
        partial[i] = centre * mid[i] - 2 * sum;
    }
}

// One sharpen pass; Divide maps a numerator >= 0 to its truncated quotient. Branch-free
// per channel: on busy pictures a branch on the sign would be mispredicted half the time.
template <typename Divide>
void sharpenInterior(PixelBlock &block, int centre, Divide divide)
{
    const int w = block.width();
    const int h = block.height();
    std::vector<std::int32_t> partial(std::size_t(w) * 4, 0);
    for (int y = 1; y < h - 1; ++y) {
        std::uint8_t *mid = block.row(y);
        sharpenPartialSums(block.row(y - 1), mid, block.row(y + 1), w, centre, partial.data());
        int left0 = mid[0], left1 = mid[1], left2 = mid[2];
        for (std::size_t i = 4, end = std::size_t(w - 1) * 4; i < end; i += 4) {
            // A negative numerator truncates to a quotient <= 0, which clamps to 0 anyway.
            left0 = std::min(int(divide(std::uint32_t(std::max(partial[i] - 2 * left0, 0)))), 255);
            left1 = std::min(int(divide(std::uint32_t(std::max(partial[i + 1] - 2 * left1, 0)))), 255);
            left2 = std::min(int(divide(std::uint32_t(std::max(partial[i + 2] - 2 * left2, 0)))), 255);
            mid[i] = std::uint8_t(left0);
            mid[i + 1] = std::uint8_t(left1);
            mid[i + 2] = std::uint8_t(left2);
        }
    }
}

} // namespace

void SharpenFilter(PixelBlock &block, int amount)
{
    if (block.width() < 3 || block.height() < 3)
        return;
    // Beyond a million the picture is pure black and white already; the limit keeps
    // centre * 255 inside 32 bits.
    amount = std::clamp(amount, 0, 1000000);
    const int centre = amount + 24;
    const std::uint32_t divisor = std::uint32_t(amount) + 8u;
    // Largest numerator is centre * 255; the fast divider is exact while that times the
    // divisor stays below 2^32 (amounts up to about 4000), and centre then also fits the
    // 16-bit lanes of the partial sums.
    if (std::uint64_t(centre) * 255u * divisor < (std::uint64_t(1) << 32)) {
        const ConstantDivisor divider{divisor};
        sharpenInterior(block, centre, [divider](std::uint32_t n) { return divider.divide(n); });
    } else {
        sharpenInterior(block, centre, [divisor](std::uint32_t n) { return n / divisor; });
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
    // An edge pixel with its two neighbours along the edge.
    auto blurAlongEdge = [&](std::uint8_t *p, const std::uint8_t *before, const std::uint8_t *after) {
        for (int c = 0; c < 3; ++c)
            p[c] = std::uint8_t(roundHalfEven((weighted[p[c]] + float(before[c]) + float(after[c])) / d2));
    };

    // Top and bottom rows, along the row.
    for (int x = 1; x <= w - 2; ++x) {
        for (int y : {0, h - 1})
            blurAlongEdge(px(x, y), px(x - 1, y), px(x + 1, y));
    }
    // Left and right columns, along the column.
    for (int y = 1; y <= h - 2; ++y) {
        for (int x : {0, w - 1})
            blurAlongEdge(px(x, y), px(x, y - 1), px(x, y + 1));
    }
    // Interior, all four neighbours, the left and upper ones already blurred. The sum is
    // formed in the order written, a * P + left + right + up + down, because single
    // precision rounding makes the order part of the result.
    std::uint8_t *base = block.data();
    const std::size_t stride = std::size_t(w) * 4;
    auto blur = [&](int x, int y) {
        std::uint8_t *p = base + std::size_t(y) * stride + std::size_t(x) * 4;
        const std::uint8_t *up = p - stride;
        const std::uint8_t *down = p + stride;
#if defined(__SSE2__)
        _mm_prefetch(reinterpret_cast<const char *>(down + PrefetchAhead), _MM_HINT_T0);
#endif
        const int v0 = roundHalfEven((weighted[p[0]] + float(p[-4]) + float(p[4]) + float(up[0]) + float(down[0])) / d4);
        const int v1 = roundHalfEven((weighted[p[1]] + float(p[-3]) + float(p[5]) + float(up[1]) + float(down[1])) / d4);
        const int v2 = roundHalfEven((weighted[p[2]] + float(p[-2]) + float(p[6]) + float(up[2]) + float(down[2])) / d4);
        p[0] = std::uint8_t(v0);
        p[1] = std::uint8_t(v1);
        p[2] = std::uint8_t(v2);
    };
    // Reads reach (x, y - 1) already blurred and (x, y + 1) not yet.
    visitInRowOrder(1, h - 2, 1, w - 2, 1, blur);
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
        std::size_t i = 4;
        const std::size_t end = std::size_t(w - 1) * 4;
#if defined(__SSE2__)
        // Four pixels at a time, the same formula on 16-bit lanes; channel 3 is kept.
        const __m128i hundred = _mm_set1_epi16(100);
        const __m128i zero = _mm_setzero_si128();
        const __m128i keepAlpha = _mm_set1_epi32(int(0xFF000000u));
        for (; i + 16 <= end; i += 16) {
            _mm_prefetch(reinterpret_cast<const char *>(down + i + PrefetchAhead), _MM_HINT_T0);
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i *>(mid + i));
            const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i *>(down + i + 4));
            __m128i lo = _mm_sub_epi16(_mm_add_epi16(_mm_unpacklo_epi8(p, zero), hundred), _mm_unpacklo_epi8(q, zero));
            __m128i hi = _mm_sub_epi16(_mm_add_epi16(_mm_unpackhi_epi8(p, zero), hundred), _mm_unpackhi_epi8(q, zero));
            lo = _mm_max_epi16(lo, _mm_sub_epi16(zero, lo)); // |v|
            hi = _mm_max_epi16(hi, _mm_sub_epi16(zero, hi));
            const __m128i v = _mm_packus_epi16(lo, hi);    // capped at 255
            const __m128i result = _mm_or_si128(_mm_and_si128(p, keepAlpha), _mm_andnot_si128(keepAlpha, v));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(mid + i), result);
        }
#endif
        for (; i < end; i += 4) {
            mid[i] = table[std::size_t(255 + mid[i] - down[i + 4])];
            mid[i + 1] = table[std::size_t(255 + mid[i + 1] - down[i + 5])];
            mid[i + 2] = table[std::size_t(255 + mid[i + 2] - down[i + 6])];
        }
    }
}
