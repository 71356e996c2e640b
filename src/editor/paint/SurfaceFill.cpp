#include "editor/paint/SurfaceFill.h"

#include <bit>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr QRgb kRgbMask = 0x00FFFFFFu;

bool is32Bit(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    default:
        return false;
    }
}

// The row scans below are the whole cost of a fill: every row of the area is read about
// three times (its own run, and as the neighbour of the rows above and below), so they
// compare four pixels at a time where the processor allows it.

// The first x in [x, end) whose RGB is not target (differs = true) or is target
// (differs = false); end when there is none.
template <bool differs>
int scanRight(const QRgb *row, int x, int end, QRgb target)
{
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi32(int(kRgbMask));
    const __m128i wanted = _mm_set1_epi32(int(target));
    for (; x + 4 <= end; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x));
        const unsigned equal = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(pixels, mask), wanted)));
        const unsigned hits = differs ? (~equal & 0xFFFFu) : equal;
        if (hits != 0)
            return x + std::countr_zero(hits) / 4;
    }
#endif
    for (; x < end; ++x) {
        if (((row[x] & kRgbMask) != target) == differs)
            return x;
    }
    return end;
}

// The lowest x' <= x such that row[x'..x] all have the target RGB (row[x] has it).
int runStart(const QRgb *row, int x, QRgb target)
{
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi32(int(kRgbMask));
    const __m128i wanted = _mm_set1_epi32(int(target));
    while (x >= 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x - 4));
        const unsigned equal = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(pixels, mask), wanted)));
        const unsigned misses = ~equal & 0xFFFFu;
        if (misses != 0)
            return x - 4 + (31 - std::countl_zero(misses)) / 4 + 1;
        x -= 4;
    }
#endif
    while (x > 0 && (row[x - 1] & kRgbMask) == target)
        --x;
    return x;
}

// A point of the area and the run it was found from: that run, one row up or down, is
// filled already, so the new run's scan of that row can skip it.
struct Seed {
    int x;
    int y;
    int fromY;
    int fromX0, fromX1; // the run it was found from, x1 exclusive
};

} // namespace

QRect surfaceFill(QImage &image, QPoint seed, QRgb colour)
{
    if (!is32Bit(image) || !image.rect().contains(seed))
        return {};
    const int width = image.width();
    const int height = image.height();
    const QRgb target = reinterpret_cast<const QRgb *>(image.constScanLine(seed.y()))[seed.x()] & kRgbMask;
    const QRgb fill = colour | 0xFF000000u;
    if ((fill & kRgbMask) == target)
        return {};

    int left = seed.x(), right = seed.x(), top = seed.y(), bottom = seed.y();
    // Points known to lie in the area when pushed; each pop fills the whole run of the
    // row through its point and pushes one point per matching run above and below.
    std::vector<Seed> stack;
    stack.push_back({seed.x(), seed.y(), -1, 0, 0});
    while (!stack.empty()) {
        const Seed at = stack.back();
        stack.pop_back();
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(at.y));
        if ((row[at.x] & kRgbMask) != target)
            continue; // filled through another run since it was pushed
        const int x0 = runStart(row, at.x, target);
        const int x1 = scanRight<true>(row, at.x + 1, width, target); // one past the run
        std::fill(row + x0, row + x1, fill);
        left = std::min(left, x0);
        right = std::max(right, x1 - 1);
        top = std::min(top, at.y);
        bottom = std::max(bottom, at.y);
        const auto pushRuns = [&](int y, int from, int to) {
            const QRgb *next = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            int x = scanRight<false>(next, from, to, target);
            while (x < to) {
                stack.push_back({x, y, at.y, x0, x1});
                x = scanRight<false>(next, scanRight<true>(next, x + 1, to, target), to, target);
            }
        };
        for (const int y : {at.y - 1, at.y + 1}) {
            if (y < 0 || y >= height)
                continue;
            if (y != at.fromY) {
                pushRuns(y, x0, x1);
                continue;
            }
            // Only the parts of this run beyond the one it came from can reach new pixels.
            pushRuns(y, x0, std::min(x1, at.fromX0));
            pushRuns(y, std::max(x0, at.fromX1), x1);
        }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}
