#pragma once
#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QWidget;

// The main menu bar's menus, shown while no image document is active: "&Image", "&View",
// "&Window" and the help menu given. Handlers are connected by whoever owns the commands.
class MainMenus : public QObject {
    Q_OBJECT
public:
    MainMenus(QWidget *owner, QMenu *help);

    QList<QMenu *> menus() const { return m_menus; }

    QAction *newImage;
    QAction *open;
    QAction *preferences;
    QAction *exit;
    QAction *viewToolbar;
    QAction *viewColorBox;
    QAction *viewToolSettings;
    QAction *viewFaceEditor;
    QAction *newWindow;
    QAction *cascade;
    QAction *tileHorizontal;
    QAction *tileVertical;

private:
    QList<QMenu *> m_menus;
};
