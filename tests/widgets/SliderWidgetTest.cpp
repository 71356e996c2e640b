#include "PanelSlider.h"
#include "scene/widgets/SliderWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

// A panel row as the 3D view panel builds it: the slider is found by its name.
class SliderWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *slider = new SliderWidget(&m_panel); // owned by the panel
        slider->setObjectName(QStringLiteral("Pic_Slider_4"));
        slider->setGeometry(0, 0, 154, 17);
        m_panel.resize(200, 40);
        m_panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_panel));
        m_slider = m_panel.findChild<SliderWidget *>(QStringLiteral("Pic_Slider_4"));
        ASSERT_NE(m_slider, nullptr);
        m_slider->setPollInterval(1000 * 1000); // tests poll by hand unless they say otherwise
        m_slider->setSlider(panelSlider(20, 500, 20));
    }

    QWidget m_panel;
    SliderWidget *m_slider = nullptr;
};

} // namespace

TEST_F(SliderWidgetTest, RightClickJumpsToThePointerAndReportsIt)
{
    QSignalSpy edited(m_slider, &SliderWidget::valueEdited);
    QSignalSpy released(m_slider, &SliderWidget::released);
    QTest::mouseClick(m_slider, Qt::RightButton, {}, QPoint(77, 8));
    ASSERT_EQ(edited.count(), 1);
    EXPECT_FLOAT_EQ(edited.at(0).at(0).toFloat(), 260);
    EXPECT_FLOAT_EQ(m_slider->value(), 260);
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(m_slider->heldButton(), -1);
}

TEST_F(SliderWidgetTest, LeftPressOnTheThumbDragsUntilRelease)
{
    m_slider->setValue(260);
    QSignalSpy edited(m_slider, &SliderWidget::valueEdited);
    QTest::mousePress(m_slider, Qt::LeftButton, {}, QPoint(77, 8));
    EXPECT_EQ(edited.count(), 0); // catching the thumb does not move it
    EXPECT_TRUE(m_slider->slider().isDragging());

    QMouseEvent move(QEvent::MouseMove, QPointF(38.5, 8), m_slider->mapToGlobal(QPointF(38.5, 8)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_slider, &move);
    m_slider->poll();
    ASSERT_EQ(edited.count(), 1);
    EXPECT_FLOAT_EQ(m_slider->value(), 140);

    QTest::mouseRelease(m_slider, Qt::LeftButton, {}, QPoint(38, 8));
    EXPECT_FALSE(m_slider->slider().isDragging());
    m_slider->poll(); // nothing is held any more
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(SliderWidgetTest, FineAdjustmentShowsTheSizingPointerWhileHeld)
{
    m_slider->setValue(260);
    QTest::mousePress(m_slider, Qt::RightButton, {}, QPoint(80, 8));
    EXPECT_TRUE(m_slider->slider().isFineAdjusting());
    EXPECT_EQ(m_slider->cursor().shape(), Qt::SizeHorCursor);
    m_slider->poll();
    EXPECT_FLOAT_EQ(m_slider->value(), 262); // one nudge on press, one on the poll
    QTest::mouseRelease(m_slider, Qt::RightButton, {}, QPoint(80, 8));
    EXPECT_FALSE(m_slider->testAttribute(Qt::WA_SetCursor));
}

TEST_F(SliderWidgetTest, PollTimerKeepsSteppingWhileTheButtonIsHeld)
{
    m_slider->setPollInterval(1);
    QSignalSpy edited(m_slider, &SliderWidget::valueEdited);
    QTest::mousePress(m_slider, Qt::LeftButton, {}, QPoint(150, 8));
    // Steps of 5 towards x = 150 arrive from the timer without any further input.
    QDeadlineTimer deadline(5000);
    while (m_slider->value() < 40 && !deadline.hasExpired())
        QTest::qWait(5);
    EXPECT_GE(m_slider->value(), 40);
    EXPECT_GE(edited.count(), 4);
    QTest::mouseRelease(m_slider, Qt::LeftButton, {}, QPoint(150, 8));
    const float stopped = m_slider->value();
    QTest::qWait(20);
    EXPECT_EQ(m_slider->value(), stopped);
}

TEST_F(SliderWidgetTest, ReplacingTheSliderPreparesItAndOwnerSetValuesAreNotReported)
{
    QSignalSpy edited(m_slider, &SliderWidget::valueEdited);
    DrkSliderClass zoom = panelSlider(0, 0, 0); // value 0 ...
    zoom.setMin(-1000);
    zoom.setMax(-250); // ... is outside the range set after it: InitSlider resets it
    m_slider->setSlider(zoom);
    EXPECT_EQ(m_slider->value(), -1000);
    EXPECT_EQ(m_slider->slider().targetSize(), QSize(154, 17));
    EXPECT_EQ(m_slider->slider().gradient().size(), QSize(308, 17));

    m_slider->setValue(100);
    EXPECT_EQ(m_slider->value(), -250);
    m_slider->setDefaultValue(-400);
    m_slider->resetToDefault();
    EXPECT_EQ(m_slider->value(), -400);
    m_slider->setRange(-300, -250);
    EXPECT_EQ(m_slider->value(), -300);
    EXPECT_EQ(edited.count(), 0);
}

TEST_F(SliderWidgetTest, DrawsTheThumbInThePaletteButtonColourAtTheValue)
{
    m_slider->setValue(260); // pixel 77
    const QImage shot = m_slider->grab().toImage();
    const QPalette &pal = m_slider->palette();
    EXPECT_EQ(shot.pixelColor(77, 8).rgb(), pal.color(QPalette::Button).rgb());
    EXPECT_EQ(shot.pixelColor(72, 8).rgb(), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(shot.pixelColor(82, 8).rgb(), pal.color(QPalette::Dark).rgb());
    // Beside the thumb, the grey track in the middle rows and the background above it.
    const QColor track = shot.pixelColor(100, 8);
    EXPECT_EQ(track.red(), track.green());
    EXPECT_EQ(track.red(), track.blue());
    EXPECT_GT(track.red(), 150);
    EXPECT_EQ(shot.pixelColor(100, 1).rgb(), pal.color(QPalette::Window).rgb());
}

TEST_F(SliderWidgetTest, AButtonHeldStillStopsPollingOnceTheThumbHasArrived)
{
    m_slider->setPollInterval(1);
    // Left beside the thumb: steps of 5 towards x = 100 until the thumb is caught, then
    // it is dragged to the pointer, and the polls stop though the button is still held.
    QTest::mousePress(m_slider, Qt::LeftButton, {}, QPoint(100, 8));
    EXPECT_TRUE(m_slider->isPolling());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_slider->isPolling(); }, 5000));
    EXPECT_EQ(m_slider->heldButton(), 1);
    EXPECT_TRUE(m_slider->slider().isDragging());
    EXPECT_FLOAT_EQ(m_slider->value(), m_slider->slider().valueAt(100));

    // A move is polled at once, without waking the timer for a still pointer.
    QSignalSpy edited(m_slider, &SliderWidget::valueEdited);
    QMouseEvent move(QEvent::MouseMove, QPointF(38.5, 8), m_slider->mapToGlobal(QPointF(38.5, 8)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_slider, &move);
    ASSERT_EQ(edited.count(), 1);
    EXPECT_FLOAT_EQ(m_slider->value(), 140);
    EXPECT_FALSE(m_slider->isPolling());
    QTest::mouseRelease(m_slider, Qt::LeftButton, {}, QPoint(38, 8));

    // Fine adjustment nudges towards the pointer and stops once past it, instead of
    // swinging around it for as long as the button is held.
    m_slider->setValue(260); // pixel 77
    QTest::mousePress(m_slider, Qt::RightButton, {}, QPoint(81, 8));
    ASSERT_TRUE(m_slider->slider().isFineAdjusting());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_slider->isPolling(); }, 5000));
    EXPECT_GE(m_slider->slider().pixelOf(m_slider->value()), 81.0f);
    EXPECT_LT(m_slider->value() - m_slider->slider().valueAt(81), 1.0f + 1e-3f);
    QTest::mouseRelease(m_slider, Qt::RightButton, {}, QPoint(81, 8));
}

TEST_F(SliderWidgetTest, KeysAndTheWheelStepAFocusedSliderBySmallAndLargeChanges)
{
    m_panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_panel));
    m_slider->setValue(260);
    QSignalSpy edited(m_slider, &SliderWidget::valueEdited);
    QSignalSpy finished(m_slider, &SliderWidget::editFinished);

    auto wheel = [&](QPoint turn, Qt::KeyboardModifiers mods = {}) {
        QWheelEvent event(QPointF(20, 8), m_slider->mapToGlobal(QPointF(20, 8)), QPoint(), turn, Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_slider, &event);
        return event.isAccepted();
    };
    // Without the focus the wheel is the panel's, to scroll its column.
    auto *other = new QLineEdit(&m_panel); // owned by the panel
    other->setGeometry(0, 20, 100, 20);
    other->show();
    other->setFocus();
    ASSERT_FALSE(m_slider->hasFocus());
    EXPECT_FALSE(wheel(QPoint(0, 120)));
    EXPECT_EQ(m_slider->value(), 260);

    m_slider->setFocus();
    ASSERT_TRUE(m_slider->hasFocus());
    const struct {
        int key;
        float expected;
    } keys[] = {{Qt::Key_Right, 261}, {Qt::Key_Up, 262},       {Qt::Key_Left, 261}, {Qt::Key_Down, 260},
                {Qt::Key_PageUp, 265}, {Qt::Key_PageDown, 260}, {Qt::Key_End, 500},  {Qt::Key_Right, 500},
                {Qt::Key_Home, 20}};
    for (const auto &k : keys) {
        QTest::keyClick(m_slider, Qt::Key(k.key));
        EXPECT_EQ(m_slider->value(), k.expected) << QKeySequence(k.key).toString().toStdString();
    }
    EXPECT_EQ(edited.count(), 8); // Right at the top end changed nothing
    EXPECT_EQ(finished.count(), 8);
    EXPECT_FLOAT_EQ(edited.last().at(0).toFloat(), 20);

    EXPECT_TRUE(wheel(QPoint(0, 240))); // two notches up: two large steps
    EXPECT_EQ(m_slider->value(), 30);
    EXPECT_TRUE(wheel(QPoint(0, -120), Qt::ShiftModifier)); // fine: one small step
    EXPECT_EQ(m_slider->value(), 29);
    wheel(QPoint(0, 60)); // half a notch waits for the other half
    EXPECT_EQ(m_slider->value(), 29);
    wheel(QPoint(0, 60));
    EXPECT_EQ(m_slider->value(), 34);
    EXPECT_EQ(edited.count(), 11);
}
