#include "scene/panel/PanelSliders.h"

#include "scene/Catalogue.h"

#include <cmath>

const std::array<PanelSliderSpec, 25> &panelSliderSpecs()
{
    static const std::array<PanelSliderSpec, 25> specs = {{
        {"Scaling", "X Axis", 0.01f, 0.0005f, "X scaling"},
        {"Scaling", "Y Axis", 0.01f, 0.0005f, "Y scaling"},
        {"Scaling", "Z Axis", 0.01f, 0.0005f, "Z scaling"},
        {"Lighting", "X Axis", 5, 1, "light's X position"},
        {"Lighting", "Y Axis", 5, 1, "light's Y position"},
        {"Lighting", "Z Axis", 5, 1, "light's Z position"},
        {"Lighting", "Bright", 0.001f, 0.0001f, "light's brightness"},
        {"Camera position", "X Axis", 5, 1, "camera's X position"},
        {"Camera position", "Y Axis", 5, 1, "camera's Y position"},
        {"Camera position", "Zoom", 5, 1, "camera zoom"},
        {"Camera rotation", "X Axis", 0.5f, 0.1f, "camera rotation about X"},
        {"Camera rotation", "Y Axis", 0.5f, 0.1f, "camera rotation about Y"},
        {"Camera rotation", "Z Axis", 0.5f, 0.1f, "camera rotation about Z"},
        {"Shadows", "Strength", 0.5f, 0.1f, "shadow strength"},
        {"Optimize and create final picture", "", 0.5f, 0.1f, "smoothing of the final picture"},
        {"Floor", "", 0.5f, 0.1f, "reflection level"},
        {"Model rotation", "X Axis", 0.5f, 0.1f, "model rotation about X"},
        {"Model rotation", "Y Axis", 0.5f, 0.1f, "model rotation about Y"},
        {"Model rotation", "Z Axis", 0.5f, 0.1f, "model rotation about Z"},
        {"Model actions", "1", 0.5f, 0.1f, "model action 1"},
        {"Model actions", "2", 0.5f, 0.1f, "model action 2"},
        {"Model actions", "3", 0.5f, 0.1f, "model action 3"},
        {"Model actions", "4", 0.5f, 0.1f, "model action 4"},
        {"Model actions", "5", 0.5f, 0.1f, "model action 5"},
        {"Shadows", "Smooth", 0.5f, 0.1f, "shadow smoothness"},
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

QString sliderSubject(int slider, int model)
{
    const int action = slider - Slider::ModelParams0;
    if (action >= 0 && action < 5) {
        const CoverModel *cover = findCoverModel(model);
        if (cover && action < int(cover->modelActions.size()))
            return cover->modelActions[size_t(action)].name;
    }
    return QString::fromUtf8(panelSliderSpecs().at(slider).what);
}

QString resetButtonTip(int slider, int model)
{
    return QStringLiteral("Reset the %1 to its default value.").arg(sliderSubject(slider, model));
}

QString sliderTip(int slider, int model)
{
    const int action = slider - Slider::ModelParams0;
    if (action < 0 || action >= 5)
        return {};
    const CoverModel *cover = findCoverModel(model);
    if (!cover || action >= int(cover->modelActions.size()))
        return {};
    return cover->modelActions[size_t(action)].tip;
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
