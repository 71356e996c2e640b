#include "editor/ModHSL.h"

#include <gtest/gtest.h>

namespace {

struct HslCase {
    const char *what;
    QColor colour;
    int hue, saturation, luminance;
    QColor label;
};

TEST(ModHSL, ConvertsOnTheDialogScaleAndPicksAReadableLabel)
{
    const QColor white(Qt::white), black(Qt::black);
    const HslCase cases[] = {
        {"black", QColor(0, 0, 0), 0, 0, 0, white},
        {"white", QColor(255, 255, 255), 0, 0, 240, black},
        // (256 * 240 + 255) / 510 = 121.0: just light enough for black.
        {"grey 128", QColor(128, 128, 128), 0, 0, 121, black},
        // 120.03 rounds to 120: still dark.
        {"grey 127", QColor(127, 127, 127), 0, 0, 120, white},
        // L is 120.5 before rounding, 120 (half to even) after: white.
        {"red", QColor(255, 0, 0), 0, 240, 120, white},
        {"blue", QColor(0, 0, 255), 160, 240, 120, white},
        {"green", QColor(0, 255, 0), 80, 240, 120, white},
        {"orange", QColor(255, 128, 0), 20, 240, 120, white},
        // A negative hue wraps round: -20.08 + 240.
        {"pink", QColor(255, 0, 128), 220, 240, 120, white},
        // Unrounded L 120.03 > 120 picks the light formula: 60960.5 / 256 = 238.1, not 240.
        {"dark red", QColor(254, 0, 0), 0, 238, 120, white},
        // L 60.7: the dark formula, S = (128 * 240 + 0.5) / 128.
        {"dark green", QColor(0, 128, 0), 80, 240, 61, white},
        {"pale yellow", QColor(255, 255, 200), 40, 240, 215, black},
    };
    for (const HslCase &c : cases) {
        const HSL hsl = RGBToHSL(c.colour);
        EXPECT_EQ(hsl.hue, c.hue) << c.what;
        EXPECT_EQ(hsl.saturation, c.saturation) << c.what;
        EXPECT_EQ(hsl.luminance, c.luminance) << c.what;
        EXPECT_EQ(LabelColorFor(c.colour), c.label) << c.what;
    }
}

} // namespace
