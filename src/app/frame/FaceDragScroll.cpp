#include "app/frame/FaceDragScroll.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

const QString FaceDragScroll::kTip = QStringLiteral("Hold your left mouse button and drag the form surface to move up or down");

FaceDragScroll::FaceDragScroll(QScrollArea &clip, const QList<QWidget *> &groups) : QObject(&clip), m_clip(clip)
{
    QList<QWidget *> surfaces{&clip, clip.viewport()};
    if (clip.widget())
        surfaces.append(clip.widget());
    surfaces.append(groups);
    for (QWidget *surface : surfaces) {
        surface->setToolTip(kTip);
        surface->installEventFilter(this);
    }
}

int FaceDragScroll::contentTop() const
{
    return m_clip.widget() ? m_clip.widget()->y() : 0;
}

bool FaceDragScroll::eventFilter(QObject *watched, QEvent *event)
{
    // A press on a control is taken by the control and never reaches these surfaces, so
    // only a press on the surface itself starts a drag. Positions are global: the clip
    // frame does not move, so differences are the same as in its coordinates.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_dragging = true;
            m_lastY = mouse->globalPosition().y();
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_dragging || !(mouse->buttons() & Qt::LeftButton))
            break;
        const double y = mouse->globalPosition().y();
        // The scroll bar keeps the top between (clip height - content height) and 0, and
        // at 0 when the content fits.
        QScrollBar *bar = m_clip.verticalScrollBar();
        bar->setValue(bar->value() - qRound(y - m_lastY));
        m_lastY = y;
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_dragging) {
            m_dragging = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
