#pragma once
#include <QList>
#include <QRect>

class SettingsStore;

// The main window's placement as the settings store keeps it: left, top, width and
// height in twips (1440 to the inch, 15 to a pixel at 96 dpi).
struct WindowPlacement {
    float left = 0, top = 0, width = 0, height = 0; // twips

    static WindowPlacement load(const SettingsStore &store);
    void save(SettingsStore &store) const;

    // dotsPerInch is the screen's logical density.
    QRect toPixels(double dotsPerInch) const;
    static WindowPlacement fromPixels(const QRect &pixels, double dotsPerInch);

    // Where a window saved at pixels can be reached on the screens there are now
    // (their available areas, the primary first): on the screen it overlaps most, or
    // the primary when it overlaps none; no larger than that screen; wholly inside it.
    static QRect onScreen(const QRect &pixels, const QList<QRect> &availableAreas);
};
