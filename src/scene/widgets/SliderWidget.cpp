#include "scene/widgets/SliderWidget.h"

#include <QMouseEvent>
#include <QPainter>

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

} // namespace

SliderWidget::SliderWidget(QWidget *parent) : QWidget(parent)
{
    m_poll.setInterval(1);
    connect(&m_poll, &QTimer::timeout, this, &SliderWidget::poll);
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
    m_slider.MouseDown(m_button, x, y);
    const bool active = m_slider.Scroll(x, y);
    // Polls run every millisecond while a button is held: the pointer and the picture
    // are only touched when they change.
    const bool sizing = m_button == 2 && active;
    const bool sizingShown = testAttribute(Qt::WA_SetCursor) && cursor().shape() == Qt::SizeHorCursor;
    if (sizing != sizingShown) {
        if (sizing)
            setCursor(Qt::SizeHorCursor);
        else
            unsetCursor();
    }
    if (m_slider.Value() != before) {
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
    // Poll once at once, so that a click shorter than one poll period still counts.
    poll();
    m_poll.start();
}

void SliderWidget::mouseMoveEvent(QMouseEvent *event)
{
    m_mouse = event->position();
}

void SliderWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (buttonNumber(event->button()) != m_button)
        return;
    m_mouse = event->position();
    endPress();
    emit released();
}

void SliderWidget::endPress()
{
    m_poll.stop();
    m_button = -1;
    m_slider.MouseUp();
    unsetCursor();
}
