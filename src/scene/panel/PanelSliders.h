#pragma once
#include <QString>

#include <array>
#include <optional>

// The 3D view panel's 25 sliders as data: where each sits, its reset button's caption
// and its steps. Ranges come from the catalogue (they depend on the model for the
// parameter sliders 19..23).
struct PanelSliderSpec {
    const char *group;  // group caption
    const char *button; // reset button caption; empty: the slider has no reset button
    float largeChange;
    float smallChange;
    const char *what;   // what the slider sets, for tips ("X scaling", "camera zoom")
};

const std::array<PanelSliderSpec, 25> &panelSliderSpecs();

// Large/small steps of slider i for the given model (slider 19 of "Books in a box"
// steps by whole books).
PanelSliderSpec panelSliderSpec(int slider, int model);

// What slider i sets for the given model, for its tips: the table's name, or for the
// model action sliders 19..23 what the action moves on that model ("lid angle").
QString sliderSubject(int slider, int model);
// The reset button's tip: "Reset <what> to its default value."
QString resetButtonTip(int slider, int model);
// The slider's own tip: what it moves; empty for sliders whose group says it already.
QString sliderTip(int slider, int model);

// How many of the parameter sliders 19..23 the model shows: 2 for the CD, 5 for the box
// set, none otherwise.
int shownParameterSliders(int model);

// Uniform scaling: when one of the three scale sliders moves from its last value while
// "Uniform scale" is checked, the other two follow in proportion to their own last
// values. Answers the three new values, or nothing when one of them would leave its
// range (the step is refused).
struct ScaleSlider {
    float value, lastValue, minimum, maximum;
};
std::optional<std::array<float, 3>> uniformScaleStep(const std::array<ScaleSlider, 3> &sliders, int moved);

// The number box text of a value: at most 7 significant digits, no leading blank
// ("0.875", "-250", "1.4002").
QString numberBoxText(float value);
// The number typed in a number box, or nothing when the text is not a number.
std::optional<float> parseNumberBox(const QString &text);
