#pragma once
#include "scene/DrkSliderClass.h"

#include <QPointF>
#include <QTimer>
#include <QWidget>

// The visible slider: draws a DrkSliderClass and feeds it the mouse. While a button is
// held on it, each poll calls the slider's MouseDown and then Scroll with the last mouse
// position, as the 3D view panel's slider timer does, and reports every change of value
// made that way through valueEdited. Polls run when the button goes down and when the
// mouse moves; between them a timer (10 ms by default) keeps polling only while the
// thumb is still on its way to the pointer (stepping by LargeChange beside it, or
// nudging by SmallChange while fine-adjusting). Once a poll leaves the value where it
// was, or the thumb has passed the pointer, the timer stops: a button held still costs
// nothing.
//
// With the keyboard focus, the arrow keys (Left/Down less, Right/Up more) step the
// value by SmallChange, Page Up/Page Down by LargeChange, Home/End go to the ends, and
// the wheel steps LargeChange a notch (SmallChange with Shift). Each such step is
// reported through valueEdited and then editFinished. Values set through the functions
// below are never reported: the owner already knows them.
//
// The owner names the widget (the panel uses "Pic_Slider_<n>").
class SliderWidget : public QWidget {
    Q_OBJECT
public:
    explicit SliderWidget(QWidget *parent = nullptr);

    const DrkSliderClass &slider() const { return m_slider; }
    // Replaces the slider wholesale (the panel rebuilds its sliders on every model
    // change), prepares it for this widget's size with InitSlider and redraws.
    void setSlider(const DrkSliderClass &slider);

    float value() const { return m_slider.Value(); }
    // Clamped to the slider's range; redraws.
    void setValue(float value);
    float lastValue() const { return m_slider.LastValue(); }
    void setLastValue(float value) { m_slider.setLastValue(value); }
    float defaultValue() const { return m_slider.Default(); }
    void setDefaultValue(float value) { m_slider.setDefault(value); }
    float minimum() const { return m_slider.Min(); }
    float maximum() const { return m_slider.Max(); }
    // Changes the range and clamps the value into it; redraws.
    void setRange(float min, float max);
    // Sets the value to the slider's Default (the reset button).
    void resetToDefault() { setValue(m_slider.Default()); }

    // The mouse state the poll timer works from: button 1 left, 2 right, -1 none.
    int heldButton() const { return m_button; }
    // Milliseconds between polls while the thumb moves towards a still pointer.
    void setPollInterval(int ms) { m_poll.setInterval(ms); }
    // One poll step: MouseDown then Scroll with the held button and the last mouse
    // position, the sizing pointer while the right button fine-adjusts, and valueEdited
    // when the value moved. Starts the poll timer while the thumb is still on its way
    // and stops it when it has arrived. Does nothing while no button is held.
    void poll();
    // Whether the poll timer runs (the thumb is on its way to a still pointer).
    bool isPolling() const { return m_poll.isActive(); }

    QSize sizeHint() const override;

signals:
    // A button went down on the slider (1 left, 2 right).
    void pressed(int button);
    // The user's mouse moved the value; sent once per poll that changed it.
    void valueEdited(float value);
    // The held button went up; dragging and fine adjustment have ended.
    void released();
    // An edit by the user is complete: after the button went up, and after each step of
    // a key or the wheel.
    void editFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void endPress();
    // A step by key or wheel: sets the value, and reports it when it moved.
    void stepTo(float value);

    DrkSliderClass m_slider;
    QTimer m_poll;
    int m_button = -1;
    QPointF m_mouse;
    int m_wheelRest = 0; // wheel turn not yet worth a step
};
