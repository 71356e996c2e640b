#include "scene/panel/SquareViewArea.h"

#include <algorithm>

namespace {
// A view smaller than this shows nothing useful; the panel still lets it get there.
constexpr int kMinimumSide = 16;
} // namespace

SquareViewArea::SquareViewArea(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(kMinimumSide, kMinimumSide);
}

void SquareViewArea::setView(QWidget *view)
{
    m_view = view;
    m_view->setParent(this);
    m_view->setGeometry(0, 0, side(), side());
}

int SquareViewArea::side() const
{
    return std::max(kMinimumSide, std::min(width(), height()));
}

void SquareViewArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_view)
        return;
    const QRect square(0, 0, side(), side());
    if (m_view->geometry() == square)
        return;
    m_view->setGeometry(square);
    Q_EMIT viewResized();
}
