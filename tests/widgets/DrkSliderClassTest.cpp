#include "PanelSlider.h"
#include "scene/DrkSliderClass.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <limits>

namespace {

// A panel slider prepared for a target of the given size.
DrkSliderClass makeSlider(float min, float max, float value, int width = 154, int height = 17)
{
    DrkSliderClass s = panelSlider(min, max, value);
    s.setTargetSize(QSize(width, height));
    s.InitSlider();
    return s;
}

// One tick of the owner's poll timer while a button is held.
bool tick(DrkSliderClass &s, int button, float x)
{
    s.MouseDown(button, x, 5);
    return s.Scroll(x, 5);
}

} // namespace

TEST(DrkSliderValue, SettingClampsIntoRange)
{
    const struct {
        float set;
        float stored;
    } cases[] = {
        {260, 260}, {500, 500}, {501, 500}, {1e9f, 500}, {19.9f, 20}, {-1e9f, 20},
        {std::numeric_limits<float>::infinity(), 500}, {-std::numeric_limits<float>::infinity(), 20},
        {std::numeric_limits<float>::quiet_NaN(), 20},
    };
    DrkSliderClass s = makeSlider(20, 500, 100);
    for (const auto &c : cases) {
        s.setValue(c.set);
        EXPECT_EQ(s.Value(), c.stored) << c.set;
    }
}

TEST(DrkSliderValue, InitSliderResetsAnOutOfRangeValueToMin)
{
    DrkSliderClass s = makeSlider(-1000, -250, -400);
    s.setMin(-300); // the range moves past the value; only InitSlider repairs it
    EXPECT_EQ(s.Value(), -400);
    s.InitSlider();
    EXPECT_EQ(s.Value(), -300);

    DrkSliderClass inside = makeSlider(0, 1, 0.875f);
    EXPECT_EQ(inside.Value(), 0.875f);
}

TEST(DrkSliderValue, PixelAndValueConversions)
{
    DrkSliderClass s = makeSlider(20, 500, 260);
    EXPECT_FLOAT_EQ(s.pixelOf(260), 77);
    EXPECT_FLOAT_EQ(s.pixelOf(20), 0);
    EXPECT_FLOAT_EQ(s.pixelOf(500), 154);
    EXPECT_FLOAT_EQ(s.valueAt(0), 20);
    EXPECT_FLOAT_EQ(s.valueAt(154), 500);

    // A range or a width of zero cannot place the thumb: it goes to x = 0, and a click
    // yields Min instead of an infinite or NaN value.
    DrkSliderClass flat = makeSlider(5, 5, 5);
    EXPECT_EQ(flat.pixelOf(5), 0);
    DrkSliderClass narrow = makeSlider(0, 10, 3, 0);
    EXPECT_EQ(narrow.valueAt(40), 0);
    EXPECT_TRUE(narrow.MouseDown(2, 40, 0));
    EXPECT_EQ(narrow.Value(), 0);
}

TEST(DrkSliderMouse, RightClickBesideTheThumbJumpsToThePointer)
{
    DrkSliderClass s = makeSlider(20, 500, 20);
    EXPECT_TRUE(s.MouseDown(2, 77, 5));
    EXPECT_FLOAT_EQ(s.Value(), 260);
    EXPECT_FALSE(s.isFineAdjusting());
    EXPECT_FALSE(s.Scroll(77, 5));
}

TEST(DrkSliderMouse, LeftClickOnTheThumbCentreStartsADragWithoutChangingTheValue)
{
    DrkSliderClass s = makeSlider(20, 500, 260);
    EXPECT_FALSE(s.MouseDown(1, 77, 5));
    EXPECT_TRUE(s.isDragging());
    EXPECT_FLOAT_EQ(s.Value(), 260);

    // While dragging, further presses are ignored and Scroll follows the pointer, clamped.
    EXPECT_FALSE(s.MouseDown(1, 150, 5));
    EXPECT_FLOAT_EQ(s.Value(), 260);
    EXPECT_TRUE(s.Scroll(38.5f, 5));
    EXPECT_FLOAT_EQ(s.Value(), 140);
    EXPECT_TRUE(s.Scroll(400, 5));
    EXPECT_FLOAT_EQ(s.Value(), 500);

    s.MouseUp();
    EXPECT_FALSE(s.isDragging());
    EXPECT_FALSE(s.Scroll(0, 5));
    EXPECT_FLOAT_EQ(s.Value(), 500);
}

TEST(DrkSliderMouse, HeldLeftButtonStepsTowardsThePointerThenDrags)
{
    DrkSliderClass s = makeSlider(20, 500, 20);
    s.setLargeChange(50);
    // Steps of 50 until the thumb (10 pixels = 31.2 units wide) is under x = 77 ...
    const float expected[] = {70, 120, 170, 220, 270};
    for (float v : expected) {
        EXPECT_FALSE(tick(s, 1, 77));
        EXPECT_FLOAT_EQ(s.Value(), v);
    }
    // ... then the thumb is caught and follows the pointer exactly.
    EXPECT_TRUE(tick(s, 1, 77));
    EXPECT_TRUE(s.isDragging());
    EXPECT_FLOAT_EQ(s.Value(), 260);

    // Towards the left the step is subtracted, and the range still holds.
    DrkSliderClass down = makeSlider(0, 100, 3);
    down.setLargeChange(5);
    down.setTargetSize(QSize(1000, 17));
    EXPECT_TRUE(down.MouseDown(1, 0, 5));
    EXPECT_EQ(down.Value(), 0);
}

TEST(DrkSliderMouse, RightButtonOnTheThumbFineAdjustsBySmallSteps)
{
    DrkSliderClass s = makeSlider(0, 154, 77);
    s.setSmallChange(0.5f);
    EXPECT_FALSE(s.MouseDown(2, 80, 5));
    EXPECT_TRUE(s.isFineAdjusting());
    EXPECT_FLOAT_EQ(s.Value(), 77);

    EXPECT_TRUE(s.Scroll(80, 5));
    EXPECT_FLOAT_EQ(s.Value(), 77.5f);
    EXPECT_TRUE(s.Scroll(70, 5));
    EXPECT_FLOAT_EQ(s.Value(), 77);
    EXPECT_TRUE(s.Scroll(77, 5)); // exactly at the thumb: no nudge
    EXPECT_FLOAT_EQ(s.Value(), 77);
    EXPECT_FALSE(s.MouseDown(1, 0, 5)); // no new action while adjusting
    EXPECT_FLOAT_EQ(s.Value(), 77);
}

TEST(DrkSliderDrawing, TrackRunsDarkToBrightToDarkInTheMiddleThird)
{
    DrkSliderClass s = makeSlider(0, 1, 0, 10, 9);
    const QImage &g = s.gradient();
    ASSERT_EQ(g.size(), QSize(20, 9));
    const int mid = 4;
    EXPECT_EQ(qRed(g.pixel(0, mid)), 0);
    EXPECT_EQ(qRed(g.pixel(5, mid)), 128); // 127.5, halves to even
    EXPECT_EQ(qRed(g.pixel(10, mid)), 255);
    EXPECT_EQ(qRed(g.pixel(15, mid)), 128);
    EXPECT_EQ(qRed(g.pixel(18, mid)), 51);
    EXPECT_EQ(g.pixel(10, mid), qRgb(255, 255, 255)); // a true grey
    // Only rows 3..5 of 9 carry the track.
    EXPECT_EQ(qAlpha(g.pixel(10, 2)), 0);
    EXPECT_EQ(g.pixel(10, 3), qRgb(255, 255, 255));
    EXPECT_EQ(g.pixel(10, 5), qRgb(255, 255, 255));
    EXPECT_EQ(qAlpha(g.pixel(10, 6)), 0);
}

TEST(DrkSliderDrawing, ThumbIsRaisedAtTheValueWithTheBrightestTrackUnderIt)
{
    DrkSliderClass s = makeSlider(0, 100, 50, 100, 12);
    const SliderColours colours{QColor(200, 0, 0), QColor(0, 200, 0), QColor(0, 0, 200)};
    QImage target(100, 12, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        painter.setBackground(QColor(10, 20, 30));
        s.Render(painter, colours);
    }
    // Thumb from x = 45 to 55: highlight left and top, shadow right and bottom.
    EXPECT_EQ(target.pixelColor(50, 6), colours.face);
    EXPECT_EQ(target.pixelColor(45, 6), colours.highlight);
    EXPECT_EQ(target.pixelColor(50, 0), colours.highlight);
    EXPECT_EQ(target.pixelColor(55, 6), colours.shadow);
    EXPECT_EQ(target.pixelColor(50, 11), colours.shadow);
    // The track is shifted so its bright middle lies under the thumb: it falls off by
    // 255 / 100 per pixel on either side, to half at the target's left end.
    EXPECT_EQ(qRed(target.pixel(56, 6)), 240);
    EXPECT_EQ(qRed(target.pixel(44, 6)), 240);
    EXPECT_EQ(qRed(target.pixel(0, 6)), 128);
    // Outside the middle third the cleared background shows.
    EXPECT_EQ(target.pixelColor(20, 0), QColor(10, 20, 30));
}

TEST(DrkSliderDrawing, AValueLeftFarOutsideANarrowedRangeStillDraws)
{
    DrkSliderClass s = makeSlider(0, 1, 0.5f, 100, 12);
    s.setMax(1e-9f); // the value is now billions of pixels to the right
    QImage target(100, 12, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    painter.setBackground(QColor(10, 20, 30));
    s.Render(painter, {Qt::red, Qt::green, Qt::blue});
    painter.end();
    // Neither the thumb nor the track is on the picture: only the background shows.
    EXPECT_EQ(target.pixelColor(50, 6), QColor(10, 20, 30));
    EXPECT_EQ(target.pixelColor(99, 0), QColor(10, 20, 30));
}
