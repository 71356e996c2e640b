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

// Destination pixel (x, y) of column x >= 1 receives source pixel (x, y - shift[x])
// when that row lies in 0 .. rows - 1, and keeps its value otherwise: the same result as
// copying each column down by its shift, gathered row by row so that memory is read
// and written in order rather than a column (one pixel per row) at a time.
void gatherShiftedColumns(const PixelBlock &source, PixelBlock &destination, int columns, int rows,
                          const std::vector<int> &shift)
{
    for (int y = 0; y < destination.height(); ++y) {
        auto *to = reinterpret_cast<std::uint32_t *>(destination.row(y));
        for (int x = 1; x < columns; ++x) {
            const int from = y - shift[std::size_t(x)];
            if (from >= 0 && from < rows)
                std::memcpy(&to[x], source.row(from) + std::size_t(x) * 4, 4);
        }
    }
}

std::vector<int> columnShifts(int columns, int depth, int waves, int ripple)
{
    std::vector<int> shift(static_cast<std::size_t>(std::max(columns, 0)), 0);
    for (int x = 1; x < columns; ++x)
        shift[std::size_t(x)] = waveShiftOfColumn(x, depth, waves, ripple);
    return shift;
}

} // namespace

void WaveFilter(const PixelBlock &source, PixelBlock &destination, int columnCount, int stripHeight, int depth,
                int waves, int ripple)
{
    const int columns = std::min({columnCount, source.width(), destination.width()});
    const int rows = std::min(stripHeight, source.height());
    if (rows <= 0 || columns <= 1)
        return;
    const std::vector<int> shift = columnShifts(columns, depth, waves, ripple);
    if (&source == &destination) {
        // Within one picture every column must be read whole before it is written.
        const PixelBlock snapshot = source;
        gatherShiftedColumns(snapshot, destination, columns, rows, shift);
    } else {
        gatherShiftedColumns(source, destination, columns, rows, shift);
    }
}

void WaveFilter(PixelBlock &picture, int depth, int waves, int ripple)
{
    WaveFilter(picture, picture, picture.width(), picture.height(), depth, waves, ripple);
}
