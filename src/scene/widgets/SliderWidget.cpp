#include "scene/widgets/SliderWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>

#include <cstdlib>

namespace {

int buttonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    default:
        return 0;
    }
}

// Which side of the thumb's centre x lies on: -1 left, 1 right, 0 on it.
int sideOf(const DrkSliderClass &slider, float x)
{
    const float p = slider.pixelOf(slider.Value());
    return x > p ? 1 : x < p ? -1 : 0;
}

} // namespace

SliderWidget::SliderWidget(QWidget *parent) : QWidget(parent)
{
    // One frame of the main loop: the view shows no change faster than that.
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, &SliderWidget::poll);
    setFocusPolicy(Qt::StrongFocus);
    m_slider.setTargetSize(size());
    // The whole picture is painted on every redraw.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SliderWidget::setSlider(const DrkSliderClass &slider)
{
    endPress();
    m_slider = slider;
    m_slider.setTargetSize(size());
    m_slider.InitSlider();
    update();
}

void SliderWidget::setValue(float value)
{
    m_slider.setValue(value);
    update();
}

void SliderWidget::setRange(float min, float max)
{
    m_slider.setMin(min);
    m_slider.setMax(max);
    m_slider.setValue(m_slider.Value());
    update();
}

QSize SliderWidget::sizeHint() const
{
    return {154, 17};
}

void SliderWidget::poll()
{
    if (m_button != 1 && m_button != 2)
        return;
    const float before = m_slider.Value();
    const float x = static_cast<float>(m_mouse.x());
    const float y = static_cast<float>(m_mouse.y());
    const int sideBefore = sideOf(m_slider, x);
    m_slider.MouseDown(m_button, x, y);
    const bool active = m_slider.Scroll(x, y);
    // The pointer and the picture are only touched when they change.
    const bool sizing = m_button == 2 && active;
    const bool sizingShown = testAttribute(Qt::WA_SetCursor) && cursor().shape() == Qt::SizeHorCursor;
    if (sizing != sizingShown) {
        if (sizing)
            setCursor(Qt::SizeHorCursor);
        else
            unsetCursor();
    }
    const bool moved = m_slider.Value() != before;
    // A still pointer needs more polls only while the thumb walks towards it: once a
    // poll changes nothing, or the thumb went past the pointer (where it would only swing
    // back and forth around it), the next poll waits for the mouse to move.
    if (moved && sideOf(m_slider, x) == sideBefore && sideBefore != 0) {
        if (!m_poll.isActive())
            m_poll.start();
    } else {
        m_poll.stop();
    }
    if (moved) {
        update();
        emit valueEdited(m_slider.Value());
    }
}

void SliderWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setBackground(palette().window());
    const QPalette &pal = palette();
    m_slider.Render(painter, {pal.color(QPalette::Button), pal.color(QPalette::Dark), pal.color(QPalette::Light)});
    if (hasFocus()) {
        painter.setPen(QPen(pal.color(QPalette::Highlight), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void SliderWidget::resizeEvent(QResizeEvent *)
{
    m_slider.setTargetSize(size());
    m_slider.prepareTrack();
}

void SliderWidget::mousePressEvent(QMouseEvent *event)
{
    const int button = buttonNumber(event->button());
    if (button == 0 || m_button != -1) {
        event->ignore();
        return;
    }
    m_button = button;
    m_mouse = event->position();
    emit pressed(button);
    // Poll at once, so that a click shorter than one poll period still counts.
    poll();
}

void SliderWidget::mouseMoveEvent(QMouseEvent *event)
{
    m_mouse = event->position();
    // While the timer runs it picks the new position up; otherwise this is the poll.
    if (!m_poll.isActive())
        poll();
}

void SliderWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (buttonNumber(event->button()) != m_button)
        return;
    m_mouse = event->position();
    endPress();
    emit released();
    emit editFinished();
}

void SliderWidget::stepTo(float value)
{
    const float before = m_slider.Value();
    m_slider.setValue(value);
    if (m_slider.Value() == before)
        return;
    update();
    emit valueEdited(m_slider.Value());
    emit editFinished();
}

void SliderWidget::keyPressEvent(QKeyEvent *event)
{
    const float v = m_slider.Value();
    const float small = m_slider.SmallChange();
    const float large = m_slider.LargeChange();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        stepTo(v - small);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        stepTo(v + small);
        break;
    case Qt::Key_PageDown:
        stepTo(v - large);
        break;
    case Qt::Key_PageUp:
        stepTo(v + large);
        break;
    case Qt::Key_Home:
        stepTo(m_slider.Min());
        break;
    case Qt::Key_End:
        stepTo(m_slider.Max());
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SliderWidget::wheelEvent(QWheelEvent *event)
{
    // Without the focus the wheel belongs to the panel's column, which scrolls.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint turn = event->angleDelta();
    m_wheelRest += std::abs(turn.x()) > std::abs(turn.y()) ? -turn.x() : turn.y();
    const int notches = m_wheelRest / 120;
    m_wheelRest -= notches * 120;
    if (notches == 0)
        return;
    const float step = event->modifiers() & Qt::ShiftModifier ? m_slider.SmallChange() : m_slider.LargeChange();
    stepTo(m_slider.Value() + float(notches) * step);
}

void SliderWidget::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void SliderWidget::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

void SliderWidget::endPress()
{
    m_poll.stop();
    m_button = -1;
    m_slider.MouseUp();
    unsetCursor();
}
