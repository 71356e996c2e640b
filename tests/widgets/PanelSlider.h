#pragma once
#include "scene/DrkSliderClass.h"

// A slider as the 3D view panel sets one up: grey 0 to 255, a 10-pixel thumb, steps of
// 5 and 1. Not yet sized for a target.
inline DrkSliderClass panelSlider(float min, float max, float value)
{
    DrkSliderClass s;
    s.setMin(min);
    s.setMax(max);
    s.setValue(value);
    s.setLargeChange(5);
    s.setSmallChange(1);
    s.setPointerWidth(10);
    s.setGradientFrom(0);
    s.setGradientTo(255);
    return s;
}
