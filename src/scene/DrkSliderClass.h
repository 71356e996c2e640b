#pragma once
#include <QColor>
#include <QImage>
#include <QSize>

class QPainter;

// The colours of a slider's raised thumb; the widget takes them from its palette
// (button face, button shadow, 3D highlight).
struct SliderColours {
    QColor face;
    QColor shadow;
    QColor highlight;
};

// A horizontal slider as a value object: a float value between Min and Max, the maths
// that turns mouse positions into values, and the drawing of its grey track and thumb.
// It has no events and no timer: its owner feeds it the mouse (MouseDown once per poll
// while a button is held, then Scroll, then MouseUp when the button is up again) and
// redraws it afterwards. All positions are pixels of the target picture, whose size the
// owner sets with setTargetSize before InitSlider.
//
// Pixel position of a value v: (v - Min) * W / (Max - Min); value at pixel x:
// (Max - Min) * x / W + Min, with W the target width.
class DrkSliderClass {
public:
    float Min() const { return m_min; }
    void setMin(float v) { m_min = v; }
    float Max() const { return m_max; }
    void setMax(float v) { m_max = v; }

    // Setting the value clamps it: above Max becomes Max, then below Min becomes Min.
    // A NaN becomes Min, so a bad number can never reach the scene.
    float Value() const { return m_value; }
    void setValue(float v);

    // Kept for the owner (the 3D view panel's reference for uniform scaling).
    float LastValue() const { return m_lastValue; }
    void setLastValue(float v) { m_lastValue = v; }
    // The value the owner's reset button restores.
    float Default() const { return m_default; }
    void setDefault(float v) { m_default = v; }
    // Step of a left click beside the thumb.
    float LargeChange() const { return m_largeChange; }
    void setLargeChange(float v) { m_largeChange = v; }
    // Step of the right button's fine adjustment, per poll.
    float SmallChange() const { return m_smallChange; }
    void setSmallChange(float v) { m_smallChange = v; }
    // Thumb width in pixels.
    int PointerWidth() const { return m_pointerWidth; }
    void setPointerWidth(int w) { m_pointerWidth = w; }
    // Grey levels 0-255: GradientFrom at both ends of the track, GradientTo under the thumb.
    int GradientFrom() const { return m_gradientFrom; }
    void setGradientFrom(int level) { m_gradientFrom = level; }
    int GradientTo() const { return m_gradientTo; }
    void setGradientTo(int level) { m_gradientTo = level; }

    // Size of the visible slider picture in pixels.
    QSize targetSize() const { return m_target; }
    void setTargetSize(QSize size) { m_target = size; }

    // After the properties are set: a value outside Min..Max is reset to Min, and the
    // track is drawn for the current target size.
    void InitSlider();
    // Redraws the track for the current target size (after a resize); keeps the value.
    void prepareTrack();
    // The pre-drawn track: twice as wide as the target and as high, transparent above
    // and below the track.
    const QImage &gradient() const { return m_gradient; }

    // Draws the slider into a painter whose origin is the target's top-left corner.
    void Render(QPainter &painter, const SliderColours &colours) const;

    // button: 1 left, 2 right. Beside the thumb the left button steps the value by
    // LargeChange towards x and the right button jumps it to x; the answer is then true.
    // On the thumb the left button starts dragging and the right button fine adjustment
    // (answer false). While either is already active nothing happens (answer false).
    bool MouseDown(int button, float x, float y);
    // Drags the value to x, or nudges it by SmallChange towards x while fine-adjusting.
    // True while the thumb is dragged or fine-adjusted.
    bool Scroll(float x, float y);
    // Ends dragging and fine adjustment.
    void MouseUp();

    bool isDragging() const { return m_dragging; }
    bool isFineAdjusting() const { return m_fineAdjusting; }

    // Conversions between values and target pixels. A range or width of zero cannot
    // place the thumb: pixelOf answers 0 and valueAt answers Min then.
    float pixelOf(float value) const;
    float valueAt(float x) const;

private:
    float m_min = 0;
    float m_max = 0;
    float m_value = 0;
    float m_lastValue = 0;
    float m_default = 0;
    float m_largeChange = 0;
    float m_smallChange = 0;
    int m_pointerWidth = 0;
    int m_gradientFrom = 0;
    int m_gradientTo = 0;
    QSize m_target;
    QImage m_gradient;
    bool m_dragging = false;
    bool m_fineAdjusting = false;
};
