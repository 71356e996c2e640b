/*
 * Builds a texture's mip chain on the CPU: boxFilteredMipChain converts the picture to RGBA8888,
 * then calls halved on the last level until that level is 1 x 1.
 */
#include "scene/gl/MipChain.h"

#include <algorithm>

namespace {

QImage halved(const QImage &level)
{
    const int width = level.width(), height = level.height();
    QImage smaller(std::max(1, width / 2), std::max(1, height / 2), QImage::Format_RGBA8888);
    for (int y = 0; y < smaller.height(); ++y) {
        const uchar *row0 = level.constScanLine(std::min(2 * y, height - 1));
        const uchar *row1 = level.constScanLine(std::min(2 * y + 1, height - 1));
        uchar *out = smaller.scanLine(y);
        for (int x = 0; x < smaller.width(); ++x) {
            const int x0 = std::min(2 * x, width - 1) * 4;
            const int x1 = std::min(2 * x + 1, width - 1) * 4;
            for (int c = 0; c < 4; ++c)
                out[x * 4 + c] = static_cast<uchar>((row0[x0 + c] + row0[x1 + c] + row1[x0 + c] + row1[x1 + c] + 2) / 4);
        }
    }
    return smaller;
}

} // namespace

std::vector<QImage> boxFilteredMipChain(const QImage &picture)
{
    std::vector<QImage> levels;
    if (picture.isNull())
        return levels;
    levels.push_back(picture.convertToFormat(QImage::Format_RGBA8888));
    // E.g. 5 x 3 gives 2 x 1 (the fifth column and third row are dropped), then 1 x 1: three
    // levels in all.
    while (levels.back().width() > 1 || levels.back().height() > 1)
        levels.push_back(halved(levels.back()));
    return levels;
}
