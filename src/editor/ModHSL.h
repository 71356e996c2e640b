#pragma once
#include <QColor>
#include <cstdint>

// Hue, saturation and luminance on the 0..240 scale of the desktop's colour dialogs.
struct HSL {
    std::int16_t hue = 0;
    std::int16_t saturation = 0;
    std::int16_t luminance = 0;
};

// `RGBToHSL`: worked in floating point; only the results are rounded (half to even), so
// the saturation formula is chosen by the unrounded luminance: (254, 0, 0) has L just
// above 120 and S 238, not 240.
HSL RGBToHSL(const QColor &colour);

// `LabelColorFor`: white on dark colours (rounded L up to 120), black on light ones; the
// colour box writes its captions in it so they stay readable on their bar.
QColor LabelColorFor(const QColor &colour);
