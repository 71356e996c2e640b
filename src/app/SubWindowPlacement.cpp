#include "app/SubWindowPlacement.h"

#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include <algorithm>

namespace SubWindowPlacement {

QRect inside(const QPoint &from, const QSize &size, const QSize &area)
{
    const QSize fitted = size.boundedTo(area).expandedTo(QSize(0, 0));
    const int x = std::clamp(from.x(), 0, area.width() - fitted.width());
    const int y = std::clamp(from.y(), 0, area.height() - fitted.height());
    return {QPoint(x, y), fitted};
}

QRect grown(const QRect &frame, const QSize &shortfall, const QRect &available)
{
    QRect result(frame.topLeft(), frame.size() + shortfall.expandedTo(QSize(0, 0)));
    result.setSize(result.size().boundedTo(available.size()).expandedTo(frame.size()));
    // Past the right or bottom edge: move back, but never past the left or top one.
    if (result.right() > available.right())
        result.moveRight(available.right());
    if (result.bottom() > available.bottom())
        result.moveBottom(available.bottom());
    if (result.left() < available.left())
        result.moveLeft(available.left());
    if (result.top() < available.top())
        result.moveTop(available.top());
    return result;
}

void showInside(QMdiSubWindow &sub, QMdiArea &area, QMainWindow &mainWindow, const QSize &wanted)
{
    const QSize room = area.viewport()->size();
    const QSize shortfall = (wanted - room).expandedTo(QSize(0, 0));
    const QScreen *screen = mainWindow.screen();
    // A window the window manager maximised already fills the screen. The maximised state
    // alone says nothing: without a window manager (or with one that refuses) the window
    // keeps its normal size and must still grow.
    const QSize frameSize = mainWindow.frameGeometry().size();
    const bool fillsScreen =
        screen && frameSize.width() >= screen->availableGeometry().width() &&
        frameSize.height() >= screen->availableGeometry().height();
    const bool canGrow = screen && !fillsScreen && !(mainWindow.windowState() & Qt::WindowFullScreen);
    if (canGrow && !shortfall.isNull()) {
        // The frame (title bar and borders) is part of what has to fit on the screen.
        const QSize decoration = frameSize - mainWindow.size();
        const QRect frame = grown(mainWindow.frameGeometry(), shortfall, screen->availableGeometry());
        const QPoint moved = frame.topLeft() - mainWindow.frameGeometry().topLeft();
        mainWindow.setGeometry(QRect(mainWindow.geometry().topLeft() + moved, frame.size() - decoration));
        // Lay the main window out now, so that the area has its new size below.
        if (QLayout *layout = mainWindow.layout())
            layout->activate();
    }
    // A maximised sub-window fills the area anyway; a minimised one comes back as a window.
    if (sub.isMinimized())
        sub.showNormal();
    if (!sub.isMaximized())
        sub.setGeometry(inside(sub.pos(), wanted, area.viewport()->size()));
    sub.show();
}

void keepInside(QMdiSubWindow &sub, const QMdiArea &area)
{
    if (sub.isHidden() || sub.isMaximized() || sub.isMinimized())
        return;
    const QRect placed = inside(sub.pos(), sub.size(), area.viewport()->size());
    if (placed != sub.geometry())
        sub.setGeometry(placed);
}

} // namespace SubWindowPlacement
