#include "imaging/RotateFlip.h"

namespace {

// Quarter turns of a 32-bit picture, pixel by pixel.
QImage rotated(const QImage &source, int quarterTurns)
{
    const int w = source.width();
    const int h = source.height();
    if (quarterTurns == 0)
        return source;
    if (quarterTurns == 2)
        return source.mirrored(true, true);
    QImage result(h, w, source.format());
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Clockwise: (x, y) goes to (h - 1 - y, x); anticlockwise: (y, w - 1 - x).
            if (quarterTurns == 1)
                reinterpret_cast<QRgb *>(result.scanLine(x))[h - 1 - y] = line[x];
            else
                reinterpret_cast<QRgb *>(result.scanLine(w - 1 - x))[y] = line[x];
        }
    }
    return result;
}

} // namespace

QImage RotateFlipPicture(const QImage &picture, int code)
{
    if (picture.isNull() || code < 0 || code > 7)
        return picture;
    QImage source = picture;
    if (source.depth() != 32)
        source = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QImage result = rotated(source, code & 3);
    if (code >= 4)
        result = result.mirrored(true, false);
    return result;
}
