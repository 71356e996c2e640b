#include "editor/paint/SurfaceFill.h"

#include <vector>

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
    std::vector<QPoint> stack;
    stack.push_back(seed);
    while (!stack.empty()) {
        const QPoint at = stack.back();
        stack.pop_back();
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(at.y()));
        if ((row[at.x()] & kRgbMask) != target)
            continue; // filled through another run since it was pushed
        int x0 = at.x();
        while (x0 > 0 && (row[x0 - 1] & kRgbMask) == target)
            --x0;
        int x1 = at.x();
        while (x1 + 1 < width && (row[x1 + 1] & kRgbMask) == target)
            ++x1;
        for (int x = x0; x <= x1; ++x)
            row[x] = fill;
        left = std::min(left, x0);
        right = std::max(right, x1);
        top = std::min(top, at.y());
        bottom = std::max(bottom, at.y());
        for (const int y : {at.y() - 1, at.y() + 1}) {
            if (y < 0 || y >= height)
                continue;
            const QRgb *next = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            bool inRun = false;
            for (int x = x0; x <= x1; ++x) {
                const bool match = (next[x] & kRgbMask) == target;
                if (match && !inRun)
                    stack.emplace_back(x, y);
                inRun = match;
            }
        }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}
