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
    const int side = 2 * radius + 1;
    std::vector<bool> visited(size_t(side) * size_t(side), false);
    const QRect bounds = image.rect();
    for (int i = 1; i <= steps; ++i) {
        const int r = roundHalfEven(double(i) * radius / steps);
        const int factor = steps - i;
        for (int k = -r; k <= r; ++k) {
            const int y = centre.y() + k;
            const bool rowInside = y >= 0 && y < bounds.height();
            QRgb *row = rowInside ? reinterpret_cast<QRgb *>(image.scanLine(y)) : nullptr;
            for (int j = -r; j <= r; ++j) {
                if (j * j + k * k > r * r)
                    continue;
                std::vector<bool>::reference mark = visited[size_t(k + radius) * size_t(side) + size_t(j + radius)];
                if (mark)
                    continue;
                mark = true;
                const int x = centre.x() + j;
                if (!row || x < 0 || x >= bounds.width())
                    continue;
                const QRgb pixel = row[x];
                row[x] = qRgba(clampByte(qRed(pixel) + factor * step.red), clampByte(qGreen(pixel) + factor * step.green),
                               clampByte(qBlue(pixel) + factor * step.blue), qAlpha(pixel));
            }
        }
    }
    return QRect(centre.x() - radius, centre.y() - radius, side, side) & bounds;
}
