#include "scene/panel/PanelSliders.h"

#include <cmath>

const std::array<PanelSliderSpec, 25> &panelSliderSpecs()
{
    static const std::array<PanelSliderSpec, 25> specs = {{
        {"Scaling", "X Axis", 0.01f, 0.0005f},
        {"Scaling", "Y Axis", 0.01f, 0.0005f},
        {"Scaling", "Z Axis", 0.01f, 0.0005f},
        {"Lighting", "X Axis", 5, 1},
        {"Lighting", "Y Axis", 5, 1},
        {"Lighting", "Z Axis", 5, 1},
        {"Lighting", "Bright", 0.001f, 0.0001f},
        {"Camera position", "X Axis", 5, 1},
        {"Camera position", "Y Axis", 5, 1},
        {"Camera position", "Zoom", 5, 1},
        {"Camera rotation", "X Axis", 0.5f, 0.1f},
        {"Camera rotation", "Y Axis", 0.5f, 0.1f},
        {"Camera rotation", "Z Axis", 0.5f, 0.1f},
        {"Shadows", "Strength", 0.5f, 0.1f},
        {"Optimize and create final picture", "", 0.5f, 0.1f},
        {"Floor", "", 0.5f, 0.1f},
        {"Model rotation", "X Axis", 0.5f, 0.1f},
        {"Model rotation", "Y Axis", 0.5f, 0.1f},
        {"Model rotation", "Z Axis", 0.5f, 0.1f},
        {"Model actions", "1", 0.5f, 0.1f},
        {"Model actions", "2", 0.5f, 0.1f},
        {"Model actions", "3", 0.5f, 0.1f},
        {"Model actions", "4", 0.5f, 0.1f},
        {"Model actions", "5", 0.5f, 0.1f},
        {"Shadows", "Smooth", 0.5f, 0.1f},
    }};
    return specs;
}

PanelSliderSpec panelSliderSpec(int slider, int model)
{
    PanelSliderSpec spec = panelSliderSpecs().at(slider);
    if (slider == 19 && model == 8) {
        spec.largeChange = 2;
        spec.smallChange = 1;
    }
    return spec;
}

int shownParameterSliders(int model)
{
    return model == 4 ? 2 : model == 8 ? 5 : 0;
}

std::optional<std::array<float, 3>> uniformScaleStep(const std::array<ScaleSlider, 3> &sliders, int moved)
{
    const ScaleSlider &source = sliders.at(moved);
    std::array<float, 3> values{};
    for (int j = 0; j < 3; ++j) {
        if (j == moved) {
            values[j] = source.value;
            continue;
        }
        const ScaleSlider &other = sliders[j];
        const float proposed = other.lastValue * source.value / source.lastValue;
        if (!(proposed >= other.minimum && proposed <= other.maximum)) // NaN refuses too
            return std::nullopt;
        values[j] = proposed;
    }
    return values;
}

QString numberBoxText(float value)
{
    return QString::number(double(value), 'g', 7);
}

std::optional<float> parseNumberBox(const QString &text)
{
    bool ok = false;
    const float value = text.trimmed().toFloat(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
