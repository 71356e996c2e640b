/*
 * Converts an RGB colour to hue, saturation and luminance on a 0..240 scale, and picks a caption
 * colour from the rounded luminance.
 */
#include "editor/ModHSL.h"

#include "imaging/RoundHalfEven.h"

#include <algorithm>

HSL RGBToHSL(const QColor &colour)
{
    const double red = colour.red();
    const double green = colour.green();
    const double blue = colour.blue();
    const double max = std::max({red, green, blue});
    const double min = std::min({red, green, blue});
    // The +255 over 510 adds half a unit: white gives 240.5, which rounds half to even to 240.
    const double luminance = ((max + min) * 240.0 + 255.0) / 510.0;
    double hue = 0.0;
    double saturation = 0.0;
    if (max != min) {
        const double spread = max - min;
        saturation = luminance <= 120.0 ? (spread * 240.0 + 0.5) / (max + min)
                                        : (spread * 240.0 + 0.5) / (510.0 - max - min);
        const auto distance = [max, spread](double component) { return ((max - component) * 40.0 + 0.5) / spread; };
        // Pure red (255, 0, 0) has equal distances, so its hue is 0; its unrounded L of 120.5
        // selects the second saturation formula, which gives 240.
        if (red == max)
            hue = distance(blue) - distance(green);
        else if (green == max)
            hue = 80.0 + distance(red) - distance(blue);
        else
            hue = 160.0 + distance(green) - distance(red);
        if (hue < 0.0)
            hue += 240.0;
    }
    return {static_cast<std::int16_t>(roundHalfEven(hue)), static_cast<std::int16_t>(roundHalfEven(saturation)),
            static_cast<std::int16_t>(roundHalfEven(luminance))};
}

QColor LabelColorFor(const QColor &colour)
{
    return RGBToHSL(colour).luminance <= 120 ? QColor(Qt::white) : QColor(Qt::black);
}
