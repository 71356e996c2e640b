#include "imaging/ToneFilters.h"

#include "imaging/RoundHalfEven.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using Table = std::array<std::uint8_t, 256>;

void applyTablesToPixels(std::uint8_t *p, std::size_t count, const Table &blue, const Table &green, const Table &red)
{
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        p[0] = blue[p[0]];
        p[1] = green[p[1]];
        p[2] = red[p[2]];
    }
}

void applyTables(PixelBlock &block, const Table &blue, const Table &green, const Table &red)
{
    applyTablesToPixels(block.data(), std::size_t(block.width()) * std::size_t(block.height()), blue, green, red);
}

void applyTableToRow(std::uint8_t *p, int width, const Table &table)
{
    applyTablesToPixels(p, std::size_t(width), table, table, table);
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
    const std::size_t pixels = std::size_t(block.width()) * std::size_t(block.height());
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
    applyTables(block, scaleTable(blueFactor), scaleTable(greenFactor), scaleTable(redFactor));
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
    for (int y = 0; y < h; y += 2) {
        applyTableToRow(block.row(y), block.width(), lighter);
        if (y + 1 < h)
            applyTableToRow(block.row(y + 1), block.width(), darker);
    }
}
