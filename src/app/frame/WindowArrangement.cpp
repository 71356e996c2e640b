#include "app/frame/WindowArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

void tile(QMdiArea &area, Qt::Orientation orientation)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *window : area.subWindowList())
        if (window->isVisible() && !window->isMinimized())
            windows.append(window);
    if (windows.isEmpty())
        return;
    const QRect space = area.viewport()->rect();
    const int count = int(windows.size());
    const int length = orientation == Qt::Vertical ? space.height() : space.width();
    int start = 0;
    for (int i = 0; i < count; ++i) {
        // The last one takes what division leaves over.
        const int end = i + 1 == count ? length : length * (i + 1) / count;
        QMdiSubWindow *window = windows.at(i);
        if (window->isMaximized())
            window->showNormal();
        if (orientation == Qt::Vertical)
            window->setGeometry(0, start, space.width(), end - start);
        else
            window->setGeometry(start, 0, end - start, space.height());
        start = end;
    }
}

} // namespace

void WindowArrangement::tileRows(QMdiArea &area)
{
    tile(area, Qt::Vertical);
}

void WindowArrangement::tileColumns(QMdiArea &area)
{
    tile(area, Qt::Horizontal);
}
