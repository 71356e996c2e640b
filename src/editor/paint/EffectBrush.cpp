#include "editor/paint/EffectBrush.h"

#include "imaging/RoundHalfEven.h"

#include <algorithm>
#include <vector>

namespace {

struct Step {
    int red, green, blue;
};

Step stepOf(EffectKind effect, int intensity)
{
    switch (effect) {
    case EffectKind::Brighten:
        return {intensity, intensity, intensity};
    case EffectKind::Darken:
        return {-intensity, -intensity, -intensity};
    case EffectKind::AddRed:
        return {intensity, -1, -1};
    case EffectKind::AddGreen:
        return {-1, intensity, -1};
    case EffectKind::AddBlue:
        return {-1, -1, intensity};
    }
    return {0, 0, 0};
}

int clampByte(int value)
{
    return std::clamp(value, 0, 255);
}

} // namespace

QRect applyEffectBrush(QImage &image, QPoint centre, EffectKind effect, int intensity, int radius, int steps)
{
    if (image.depth() != 32 || radius < 0 || steps < 1)
        return {};
    const Step step = stepOf(effect, intensity);
    // Ring i reaches the offsets with j^2 + k^2 <= r_i^2; an offset takes the change of
    // the innermost ring that reaches it, so one pass over the square does what the
    // rings one after another would. ringAt[d] is that ring for j^2 + k^2 = d (steps:
    // none reaches it, or only the outermost, which changes nothing).
    const int reach = radius * radius;
    std::vector<int> ringAt(size_t(reach) + 1, steps);
    int covered = -1;
    for (int i = 1; i <= steps; ++i) {
        const int r = roundHalfEven(double(i) * radius / steps);
        for (int d = covered + 1; d <= std::min(r * r, reach); ++d)
            ringAt[size_t(d)] = i;
        covered = std::max(covered, std::min(r * r, reach));
    }
    const QRect bounds = image.rect();
    const QRect square = QRect(centre.x() - radius, centre.y() - radius, 2 * radius + 1, 2 * radius + 1) & bounds;
    for (int y = square.top(); y <= square.bottom(); ++y) {
        const int k = y - centre.y();
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = square.left(); x <= square.right(); ++x) {
            const int j = x - centre.x();
            const int distance = j * j + k * k;
            if (distance > reach)
                continue;
            const int factor = steps - ringAt[size_t(distance)];
            if (factor == 0)
                continue;
            const QRgb pixel = row[x];
            row[x] = qRgba(clampByte(qRed(pixel) + factor * step.red), clampByte(qGreen(pixel) + factor * step.green),
                           clampByte(qBlue(pixel) + factor * step.blue), qAlpha(pixel));
        }
    }
    return square;
}
