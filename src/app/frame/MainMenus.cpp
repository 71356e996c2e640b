/*
 * Builds the main Image, View and Window menus as children of owner and keeps them, followed by
 * the given help menu, in bar order. No action is connected here. DocumentMenus inserts several of
 * these actions into its own menus by pointer and copies others, so each is created once and
 * shared.
 */
#include "app/frame/MainMenus.h"

#include "app/frame/MenuBuilding.h"

#include <QWidget>

using MenuBuilding::addCheck;
using MenuBuilding::addItem;

MainMenus::MainMenus(QWidget *owner, QMenu *help) : QObject(owner)
{
    auto *image = new QMenu(QStringLiteral("&Image"), owner);
    image->setObjectName(QStringLiteral("mnuFile"));
    // Ctrl+N and Ctrl+O also work from the document's Image menu, because the same actions are
    // added there.
    newImage = addItem(image, QStringLiteral("&New"), "mnuNew", QKeySequence(Qt::CTRL | Qt::Key_N), QStringLiteral("Create a new image."));
    open = addItem(image, QStringLiteral("&Open..."), "mnuOpen", QKeySequence(Qt::CTRL | Qt::Key_O), QStringLiteral("Open a picture file."));
    image->addSeparator();
    preferences = addItem(image, QStringLiteral("&Preferences"), "mnuPreferences", {}, QStringLiteral("Change the program's settings."));
    image->addSeparator();
    exit = addItem(image, QStringLiteral("E&xit"), "mnuExit", {}, QStringLiteral("Close the program."));

    auto *view = new QMenu(QStringLiteral("&View"), owner);
    view->setObjectName(QStringLiteral("mnuView"));
    // Checkable and initially unchecked. DocumentMenus copies this shortcut, tip and check state
    // into its own View copy.
    viewToolbar = addCheck(view, QStringLiteral("&Toolbar"), "mnuToolbar", QKeySequence(Qt::CTRL | Qt::Key_T),
                           QStringLiteral("Show or hide the toolbar."));
    viewColorBox = addCheck(view, QStringLiteral("&Color Box"), "mnuColorBox", QKeySequence(Qt::CTRL | Qt::Key_B),
                            QStringLiteral("Show or hide the colour box."));
    // Ctrl+S here shows or hides the tool settings. The document's Save uses F11, so the two do
    // not share a key.
    viewToolSettings = addCheck(view, QStringLiteral("&Tool Settings"), "mnuToolSettings", QKeySequence(Qt::CTRL | Qt::Key_S),
                                QStringLiteral("Show or hide the tool settings."));
    viewFaceEditor = addCheck(view, QStringLiteral("&Face Editor"), "mnuFaceEditor", QKeySequence(Qt::CTRL | Qt::Key_F),
                              QStringLiteral("Show or hide the face editor."));

    auto *window = new QMenu(QStringLiteral("&Window"), owner);
    window->setObjectName(QStringLiteral("mnuWindow"));
    // This status tip is reused by the document's own New Window item.
    newWindow = addItem(window, QStringLiteral("New Window"), "mnuNewWindow", {}, QStringLiteral("Create a new image."));
    window->addSeparator();
    cascade = addItem(window, QStringLiteral("&Cascade"), "mnuCascade", {}, QStringLiteral("Arrange the windows in a cascade."));
    tileHorizontal = addItem(window, QStringLiteral("Tile &Horizontal"), "mnuTileHorizontal", {},
                             QStringLiteral("Arrange the windows one above the other."));
    tileVertical = addItem(window, QStringLiteral("Tile &Vertical"), "mnuTileVertical", {},
                           QStringLiteral("Arrange the windows side by side."));

    // The help menu goes last, as in the document set.
    m_menus = {image, view, window, help};
}
