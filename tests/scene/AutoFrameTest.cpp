// Auto-framing when there is nothing to frame: the probe is the seam that draws the
// scene, so these need no device. Framing real models is tested end to end through
// vantrel-cli render --fit and the 3D panel.
#include "scene/AutoFrame.h"
#include "scene/Catalogue.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(AutoFrameTest, WithNothingToMeasureTheCameraAndScaleStayAsTheyWere)
{
    QImage clear(64, 64, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const struct {
        const char *what;
        QImage picture;
        const char *note;
        int probes; // a clear picture is probed again from the model's own place
    } cases[] = {
        {"no picture", QImage(), "the scene could not be drawn", 1},
        {"nothing drawn", clear, "nothing is drawn", 2},
    };
    for (const auto &c : cases) {
        SceneSettings settings;
        settings.CurrentModel = 2;
        applyDefaultSettings(settings, *findCoverModel(2));
        settings.CameraX = 321;
        settings.CameraZoom = -700;
        const SceneSettings before = settings;
        int probes = 0;
        const FramingResult fit = fitToPicture(settings, QSize(300, 300), kDefaultFitMargin, [&](QSize size) {
            ++probes;
            EXPECT_EQ(size, QSize(kFitProbeSide, kFitProbeSide));
            return c.picture;
        });
        EXPECT_FALSE(fit.reached) << c.what;
        EXPECT_EQ(fit.note, QLatin1String(c.note)) << c.what;
        EXPECT_EQ(probes, c.probes) << c.what;
        EXPECT_EQ(fit.probes, c.probes) << c.what;
        for (int slider : {Slider::CameraX, Slider::CameraY, Slider::CameraZoom, Slider::ScaleX, Slider::ScaleY,
                           Slider::ScaleZ})
            EXPECT_EQ(sliderValue(settings, slider), sliderValue(before, slider)) << c.what << " slider " << slider;
    }
}
