#include "editor/widgets/RulerStrip.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

std::optional<RulerMark> rulerMarkAt(int p, int length, double factor)
{
    if (p < 0 || p > length || p % 5 != 0)
        return std::nullopt;
    const bool numbered = p != 0 && p != length;
    RulerMark mark;
    bool tick = false;
    // Each larger step overrides the smaller one's tick and number colour.
    if (factor > 0.25) {
        tick = true;
        mark.step = RulerMark::Five;
        mark.tickColour = Qt::black;
    }
    if (factor > 4 && numbered)
        mark.labelColour = QColor(Qt::black);
    if (p % 50 == 0) {
        tick = true;
        mark.step = RulerMark::Fifty;
        mark.tickColour = QColor(0, 100, 0);
        if (factor > 0.25 && numbered)
            mark.labelColour = QColor(0, 100, 0);
    }
    if (p % 100 == 0) {
        mark.step = RulerMark::Hundred;
        mark.tickColour = Qt::red;
        if (factor > 0.125 && numbered)
            mark.labelColour = QColor(Qt::red);
    }
    if (!tick)
        return std::nullopt;
    return mark;
}

RulerStrip::RulerStrip(Qt::Orientation orientation, QWidget *parent) : QWidget(parent), m_orientation(orientation)
{
    setAutoFillBackground(true);
    QPalette pale = palette();
    pale.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xEA));
    setPalette(pale);
    QFont small = font();
    small.setPointSize(6);
    setFont(small);
}

void RulerStrip::setScale(int length, double factor, int origin)
{
    if (length == m_length && factor == m_factor && origin == m_origin)
        return;
    m_length = length;
    m_factor = factor;
    m_origin = origin;
    update();
}

void RulerStrip::setMark(int position)
{
    const int clamped = std::max(position, 0);
    if (clamped == m_mark)
        return;
    m_mark = clamped;
    update();
}

void RulerStrip::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const bool top = m_orientation == Qt::Horizontal;
    const QRect area = event->rect();
    // Only the marks that fall in the part being painted.
    const int from = top ? area.left() : area.top();
    const int to = top ? area.right() : area.bottom();
    const int first = std::max(0, int(std::floor((from - m_origin - 40) / m_factor)) / 5 * 5);
    const int last = std::min(m_length, int(std::ceil((to - m_origin + 1) / m_factor)));
    for (int p = first; p <= last; p += 5) {
        const std::optional<RulerMark> mark = rulerMarkAt(p, m_length, m_factor);
        if (!mark)
            continue;
        const int at = m_origin + int(std::lround(p * m_factor));
        const int reach = mark->step == RulerMark::Hundred ? 11 : mark->step == RulerMark::Fifty ? 8 : 5;
        painter.setPen(mark->tickColour);
        if (top)
            painter.drawLine(at, 23 - reach, at, 23);
        else
            painter.drawLine(31 - reach, at, 31, at);
        if (mark->labelColour) {
            painter.setPen(*mark->labelColour);
            // The number keeps the sign position in front of it, as the captions do.
            const QString text = QLatin1Char(' ') + QString::number(p);
            if (top)
                painter.drawText(QPointF(at - 2.5 * text.size(), 2 + painter.fontMetrics().ascent()), text);
            else
                painter.drawText(QPointF(2, at - 5 + painter.fontMetrics().ascent()), text);
        }
    }
    if (m_mark >= 0) {
        painter.setPen(Qt::black);
        if (top)
            painter.drawLine(m_mark, 0, m_mark, 24);
        else
            painter.drawLine(0, m_mark, width(), m_mark);
    }
}
