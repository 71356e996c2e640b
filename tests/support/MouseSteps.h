#pragma once
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// A mouse move delivered to the widget at once. QTest::mouseMove moves the real pointer
// on X11, whose move event arrives later or not at all when the pointer already sits
// there, so what a test checks right after it depends on timing.
inline void moveMouse(QWidget &widget, QPoint at, Qt::MouseButtons held = Qt::NoButton)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget.mapToGlobal(at)), Qt::NoButton, held,
                     Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}
