#include "imaging/ToneFilters.h"

#include "imaging/RoundHalfEven.h"

#include <algorithm>
#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace {

using Table = std::array<std::uint8_t, 256>;

// The per-channel formulas below are also evaluated four pixels at a time with SSE2,
// giving exactly the tables' values: the same single-precision products and sums, the
// same round-half-to-even conversion, the same limits. The tables serve the pixels left
// over at the end and builds without SSE2; tests hold both to the formulas.
#if defined(__SSE2__)
// How far ahead (bytes) the loops ask for memory: big pictures stream from RAM, and the
// hardware prefetcher alone leaves these short loops waiting on it.
constexpr std::size_t PrefetchAhead = 1024;

// Four pixels (16 bytes) widened to four vectors of 32-bit lanes, one pixel each.
struct Widened {
    __m128i pixel[4];
};

inline Widened widen(__m128i bytes)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_unpacklo_epi8(bytes, zero);
    const __m128i high = _mm_unpackhi_epi8(bytes, zero);
    return Widened{{_mm_unpacklo_epi16(low, zero), _mm_unpackhi_epi16(low, zero), _mm_unpacklo_epi16(high, zero),
                    _mm_unpackhi_epi16(high, zero)}};
}

// Back to 16 bytes; every lane is limited to 0..255 by the saturating packs.
inline __m128i narrow(const __m128i (&pixel)[4])
{
    return _mm_packus_epi16(_mm_packs_epi32(pixel[0], pixel[1]), _mm_packs_epi32(pixel[2], pixel[3]));
}

// v -> round(f * v) per lane, f given per channel (the unused channel has factor 1).
void scaleRun(std::uint8_t *p, std::size_t pixels, __m128 factors)
{
    for (std::size_t i = 0; i + 4 <= pixels; i += 4, p += 16) {
        _mm_prefetch(reinterpret_cast<const char *>(p + PrefetchAhead), _MM_HINT_T0);
        Widened w = widen(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
        for (__m128i &lane : w.pixel)
            lane = _mm_cvtps_epi32(_mm_mul_ps(factors, _mm_cvtepi32_ps(lane)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p), narrow(w.pixel));
    }
}

// v -> round(min(max(v + k * v, 0), 255)) (lighter) or with v - v * k (darker); the unused
// channel has k = 0 and passes through.
template <bool Lighter>
void scanlineRun(std::uint8_t *p, std::size_t pixels, __m128 k)
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 top = _mm_set1_ps(255.0f);
    for (std::size_t i = 0; i + 4 <= pixels; i += 4, p += 16) {
        _mm_prefetch(reinterpret_cast<const char *>(p + PrefetchAhead), _MM_HINT_T0);
        Widened w = widen(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
        for (__m128i &lane : w.pixel) {
            const __m128 v = _mm_cvtepi32_ps(lane);
            const __m128 t = Lighter ? _mm_add_ps(v, _mm_mul_ps(k, v)) : _mm_sub_ps(v, _mm_mul_ps(v, k));
            lane = _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(t, zero), top));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p), narrow(w.pixel));
    }
}

// Grey g = round(s / 3) of s = blue + green + red equals floor((s + 1) / 3), which is
// ((s + 1) * 43691) >> 17 for every s up to 765.
void greyRun(std::uint8_t *p, std::size_t pixels)
{
    const __m128i byteMask = _mm_set1_epi32(0xFF);
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i one = _mm_set1_epi32(1);
    const __m128i third = _mm_set1_epi16(short(43691));
    for (std::size_t i = 0; i + 4 <= pixels; i += 4, p += 16) {
        _mm_prefetch(reinterpret_cast<const char *>(p + PrefetchAhead), _MM_HINT_T0);
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i sum = _mm_add_epi32(_mm_add_epi32(_mm_and_si128(v, byteMask), _mm_and_si128(_mm_srli_epi32(v, 8), byteMask)),
                                          _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(v, 16), byteMask), one));
        const __m128i g = _mm_srli_epi32(_mm_mulhi_epu16(sum, third), 1);
        const __m128i grey = _mm_or_si128(_mm_or_si128(g, _mm_slli_epi32(g, 8)), _mm_slli_epi32(g, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p), _mm_or_si128(grey, _mm_and_si128(v, alphaMask)));
    }
}
#endif

void applyTablesToPixels(std::uint8_t *p, std::size_t count, const Table &blue, const Table &green, const Table &red)
{
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        p[0] = blue[p[0]];
        p[1] = green[p[1]];
        p[2] = red[p[2]];
    }
}

Table scaleTable(float factor)
{
    Table table{};
    for (int i = 0; i < 256; ++i)
        table[std::size_t(i)] = std::uint8_t(std::clamp(roundHalfEven(factor * float(i)), 0, 255));
    return table;
}

} // namespace

void GreyscaleFilter(PixelBlock &block)
{
    std::array<std::uint8_t, 766> grey{};
    for (int s = 0; s <= 765; ++s)
        grey[std::size_t(s)] = std::uint8_t(roundHalfEven(double(s) / 3.0));
    std::uint8_t *p = block.data();
    std::size_t pixels = std::size_t(block.width()) * std::size_t(block.height());
#if defined(__SSE2__)
    const std::size_t bulk = pixels / 4 * 4;
    greyRun(p, bulk);
    p += bulk * 4;
    pixels -= bulk;
#endif
    for (std::size_t i = 0; i < pixels; ++i, p += 4) {
        const std::uint8_t g = grey[std::size_t(p[0] + p[1] + p[2])];
        p[0] = g;
        p[1] = g;
        p[2] = g;
    }
}

void InvertFilter(PixelBlock &block, bool invertRed, bool invertGreen, bool invertBlue)
{
    // 255 - v of a byte is v with all eight bits flipped, so the table 255 - v becomes an
    // exclusive-or with FF in each inverted channel: the same values, and a loop the
    // compiler turns into vector code.
    const std::uint32_t mask = (invertRed ? 0x00FF0000u : 0u) | (invertGreen ? 0x0000FF00u : 0u) | (invertBlue ? 0x000000FFu : 0u);
    std::uint8_t *p = block.data();
    const std::size_t pixels = std::size_t(block.width()) * std::size_t(block.height());
    for (std::size_t i = 0; i < pixels; ++i, p += 4) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        v ^= mask;
        std::memcpy(p, &v, 4);
    }
}

void ScaleChannelsFilter(PixelBlock &block, float redFactor, float greenFactor, float blueFactor)
{
    std::uint8_t *p = block.data();
    std::size_t pixels = std::size_t(block.width()) * std::size_t(block.height());
#if defined(__SSE2__)
    const std::size_t bulk = pixels / 4 * 4;
    scaleRun(p, bulk, _mm_setr_ps(blueFactor, greenFactor, redFactor, 1.0f));
    p += bulk * 4;
    pixels -= bulk;
#endif
    applyTablesToPixels(p, pixels, scaleTable(blueFactor), scaleTable(greenFactor), scaleTable(redFactor));
}

void ScanlinesFilter(PixelBlock &block, int strength)
{
    const float k = float(strength) / 100.0f;
    Table lighter{};
    Table darker{};
    for (int i = 0; i < 256; ++i) {
        const float fi = float(i);
        const float light = std::clamp(fi + k * fi, 0.0f, 255.0f);
        const float dark = std::clamp(fi - fi * k, 0.0f, 255.0f);
        lighter[std::size_t(i)] = std::uint8_t(roundHalfEven(light));
        darker[std::size_t(i)] = std::uint8_t(roundHalfEven(dark));
    }
    const int h = block.height();
    const std::size_t w = std::size_t(block.width());
    auto row = [&](int y, const Table &table, bool light) {
        std::uint8_t *p = block.row(y);
        std::size_t pixels = w;
#if defined(__SSE2__)
        const std::size_t bulk = pixels / 4 * 4;
        if (light)
            scanlineRun<true>(p, bulk, _mm_setr_ps(k, k, k, 0.0f));
        else
            scanlineRun<false>(p, bulk, _mm_setr_ps(k, k, k, 0.0f));
        p += bulk * 4;
        pixels -= bulk;
#else
        (void)light;
#endif
        applyTablesToPixels(p, pixels, table, table, table);
    };
    for (int y = 0; y < h; y += 2) {
        row(y, lighter, true);
        if (y + 1 < h)
            row(y + 1, darker, false);
    }
}
