#include "imaging/DisplacementFilters.h"

#include "imaging/RoundHalfEven.h"
#include "imaging/UniformGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

void DiffuseFilter(PixelBlock &block, int spreadX, int spreadY, UniformGenerator &random)
{
    const int w = block.width();
    const int h = block.height();
    spreadX = std::max(spreadX, 0);
    spreadY = std::max(spreadY, 0);
    const PixelBlock snapshot = block;
    for (int y = 0; y < h; ++y) {
        std::uint8_t *line = block.row(y);
        for (int x = 0; x < w; ++x) {
            const double r1 = random.next();
            const double r2 = random.next();
            const int sx = x + int(std::floor(r1 * 2.0 * spreadX)) - spreadX;
            const int sy = y + int(std::floor(r2 * 2.0 * spreadY)) - spreadY;
            if (sx < 0 || sx >= w || sy < 0 || sy >= h)
                continue;
            const std::uint8_t *from = snapshot.row(sy) + std::size_t(sx) * 4;
            std::uint8_t *to = line + std::size_t(x) * 4;
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
}

int waveShiftOfColumn(int column, int depth, int waves, int ripple)
{
    const float angle = float(waves) * float(column) + float(ripple);
    return roundHalfEven(double(depth) * std::sin(double(angle) * 3.1456 / 180.0));
}

namespace {

// Copies rows [0, rows) of one column (given as pixels read from the source) to the
// destination column starting at row shift, clipped to the destination.
void placeColumn(const std::uint32_t *column, int rows, PixelBlock &destination, int x, int shift)
{
    const int first = std::max(0, -shift);
    const int last = std::min(rows, destination.height() - shift); // exclusive
    for (int y = first; y < last; ++y)
        std::memcpy(destination.row(y + shift) + std::size_t(x) * 4, &column[y], 4);
}

} // namespace

void WaveFilter(const PixelBlock &source, PixelBlock &destination, int columnCount, int stripHeight, int depth,
                int waves, int ripple)
{
    const int columns = std::min({columnCount, source.width(), destination.width()});
    const int rows = std::min(stripHeight, source.height());
    if (rows <= 0)
        return;
    std::vector<std::uint32_t> column(static_cast<std::size_t>(rows));
    for (int x = 1; x < columns; ++x) {
        for (int y = 0; y < rows; ++y)
            std::memcpy(&column[std::size_t(y)], source.row(y) + std::size_t(x) * 4, 4);
        placeColumn(column.data(), rows, destination, x, waveShiftOfColumn(x, depth, waves, ripple));
    }
}

void WaveFilter(PixelBlock &picture, int depth, int waves, int ripple)
{
    // The column is gathered into a buffer before anything is written, so a column that
    // overlaps itself moves as a whole.
    WaveFilter(picture, picture, picture.width(), picture.height(), depth, waves, ripple);
}
