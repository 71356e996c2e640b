#pragma once
#include <QMenu>
#include <QPoint>

class CommandRegistry;
class DocumentMenus;

// The image window's pop-up menu: the clipboard items, the four layer order commands and
// the two that end a layer. The clipboard and ending items run the Edit menu's commands
// and are available exactly when those are; the order items are connected by whoever
// runs them and enabled through setOrderState.
class DocumentContextMenu : public QMenu {
    Q_OBJECT
public:
    DocumentContextMenu(CommandRegistry &registry, const DocumentMenus &menus, QWidget *parent = nullptr);

    QAction *cut;
    QAction *copy;
    QAction *paste;
    QAction *bringToBack;
    QAction *stepBack;
    QAction *stepFront;
    QAction *bringToFront;
    QAction *mergeWithBackground;
    QAction *selectNone;

    void setOrderState(bool toBack, bool back, bool front, bool toFront);

public slots:
    // Where the image window was right-clicked, in screen coordinates.
    void showAt(QPoint globalPos);
};
