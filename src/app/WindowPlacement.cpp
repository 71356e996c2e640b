#include "app/WindowPlacement.h"

#include "base/Settings.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwipsPerInch = 1440.0;

int toPixel(float twips, double dotsPerInch)
{
    return int(std::lround(twips * dotsPerInch / kTwipsPerInch));
}

float toTwips(int pixels, double dotsPerInch)
{
    return float(pixels * kTwipsPerInch / dotsPerInch);
}
} // namespace

WindowPlacement WindowPlacement::load(const SettingsStore &store)
{
    return {store.readFloat(SettingKeys::MainLeft, SettingDefaults::MainLeft),
            store.readFloat(SettingKeys::MainTop, SettingDefaults::MainTop),
            store.readFloat(SettingKeys::MainWidth, SettingDefaults::MainWidth),
            store.readFloat(SettingKeys::MainHeight, SettingDefaults::MainHeight)};
}

void WindowPlacement::save(SettingsStore &store) const
{
    store.writeFloat(SettingKeys::MainLeft, left);
    store.writeFloat(SettingKeys::MainTop, top);
    store.writeFloat(SettingKeys::MainWidth, width);
    store.writeFloat(SettingKeys::MainHeight, height);
}

QRect WindowPlacement::toPixels(double dotsPerInch) const
{
    return {toPixel(left, dotsPerInch), toPixel(top, dotsPerInch), toPixel(width, dotsPerInch),
            toPixel(height, dotsPerInch)};
}

WindowPlacement WindowPlacement::fromPixels(const QRect &pixels, double dotsPerInch)
{
    return {toTwips(pixels.x(), dotsPerInch), toTwips(pixels.y(), dotsPerInch), toTwips(pixels.width(), dotsPerInch),
            toTwips(pixels.height(), dotsPerInch)};
}

QRect WindowPlacement::onScreen(const QRect &pixels, const QList<QRect> &availableAreas)
{
    if (availableAreas.isEmpty())
        return pixels;
    QRect screen = availableAreas.first();
    qint64 bestOverlap = 0;
    for (const QRect &area : availableAreas) {
        const QRect overlap = area.intersected(pixels);
        const qint64 size = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (size > bestOverlap) {
            bestOverlap = size;
            screen = area;
        }
    }
    QRect placed(pixels.topLeft(), pixels.size().boundedTo(screen.size()));
    placed.moveLeft(std::clamp(placed.left(), screen.left(), screen.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), screen.top(), screen.bottom() + 1 - placed.height()));
    return placed;
}
