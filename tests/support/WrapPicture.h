#pragma once
// A print wrap of a 6 x 9 in paperback at 300 DPI, painted in flat colours so a test can
// tell which part of it ended up where: bleed magenta, back blue, spine green, front red.
// The 37.5 px bleed and 1800 px covers are fixed; the spine is as wide as asked (135 px
// for 200 white pages, the 3810 px wrap a printer expects).
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

namespace wrapfixture {

inline const QColor kBleed(255, 0, 255), kBack(0, 0, 255), kSpine(0, 200, 0), kFront(255, 0, 0);
inline constexpr double kBleedPx = 37.5, kCoverPx = 1800;
inline constexpr int kHeight = 2775;

inline QImage wrapPicture(double spinePx)
{
    const double width = 2 * kBleedPx + 2 * kCoverPx + spinePx;
    QImage wrap(static_cast<int>(width + 0.5), kHeight, QImage::Format_RGB32);
    wrap.fill(kBleed);
    QPainter painter(&wrap);
    const double top = kBleedPx, height = kHeight - 2 * kBleedPx;
    painter.fillRect(QRectF(kBleedPx, top, kCoverPx, height), kBack);
    painter.fillRect(QRectF(kBleedPx + kCoverPx, top, spinePx, height), kSpine);
    painter.fillRect(QRectF(kBleedPx + kCoverPx + spinePx, top, kCoverPx, height), kFront);
    return wrap;
}

// Pixels of the picture that are not the given colour.
inline int pixelsOtherThan(const QImage &picture, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixelColor(x, y) != colour;
    }
    return count;
}

} // namespace wrapfixture
