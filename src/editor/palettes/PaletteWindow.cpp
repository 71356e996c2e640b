#include "editor/palettes/PaletteWindow.h"

#include <QCloseEvent>

#include <algorithm>

PaletteWindow::PaletteWindow(QWidget *owner) : QWidget(owner, Qt::Tool)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void PaletteWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    hide();
    Q_EMIT closeBoxPressed();
}

QFont paletteFont(const QFont &base, bool bold)
{
    QFont font = base;
    // A bitmap face made for 6 points is not to be had on every desktop; the desktop's
    // own face a little smaller than usual keeps the palettes compact and legible.
    font.setPointSizeF(std::max(7.0, base.pointSizeF() - 2.0));
    font.setBold(bold);
    return font;
}
