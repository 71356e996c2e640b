/*
 * Builds the image document's five menus as children of owner and keeps them, followed by the
 * given help menu, in menu bar order. The shared items (New, Open, Preferences, Exit and the three
 * arrangements) are the very QAction objects of the main set, inserted again, so either bar
 * triggers the same action. The four View checks are separate actions seeded from the main ones at
 * construction, and SetCheckedMenu copies the main states over again later. ownActions returns the
 * 26 actions created here. attachToDocumentWindow adds Undo and Redo to an image window so that
 * their window-scoped shortcuts can fire there.
 */
#include "app/frame/DocumentMenus.h"

#include "app/frame/MainMenus.h"
#include "app/frame/MenuBuilding.h"

#include <QWidget>

using MenuBuilding::addCheck;
using MenuBuilding::addItem;

namespace {

// Qt::CTRL | key packs the modifier and the key into one key code, so ctrl(Qt::Key_Z) is Ctrl+Z.
QKeySequence ctrl(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | key);
}

// A document item that copies a main View item: running it runs the main one, whose
// check it then takes.
QAction *addViewCopy(QMenu *menu, const QString &caption, const char *name, QAction *main)
{
    // Caption and object name are the document's own, but the shortcut and status tip are read
    // from the main item, so both items answer to the same keys and show the same tip.
    QAction *action = addCheck(menu, caption, name, main->shortcut(), main->statusTip());
    // Only the check state at this moment is copied; later changes to the main item reach this one
    // only through SetCheckedMenu.
    action->setChecked(main->isChecked());
    return action;
}

} // namespace

// Only a reference to main is kept, so the main menus must outlive this object; owner becomes the
// parent of this object and of every menu created below.
DocumentMenus::DocumentMenus(QWidget *owner, const MainMenus &main, QMenu *help) : QObject(owner), m_main(main)
{
    auto *image = new QMenu(QStringLiteral("&Image"), owner);
    image->setObjectName(QStringLiteral("mnuDocFile"));
    // Added by pointer, not rebuilt: the main set's handler also serves the document's Image menu.
    image->addAction(main.newImage);
    image->addAction(main.open);
    // An empty key sequence gives no shortcut, because addItem skips setShortcut for it.
    close = addItem(image, QStringLiteral("&Close"), "mnuFileClose", {}, QStringLiteral("Close this image."));
    image->addSeparator();
    save = addItem(image, QStringLiteral("&Save"), "mnuFileSave", QKeySequence(Qt::Key_F11), QStringLiteral("Save this image."));
    saveAs = addItem(image, QStringLiteral("Save &As..."), "mnuFileSaveAs", QKeySequence(Qt::Key_F12),
                     QStringLiteral("Save this image under another name or format."));
    image->addSeparator();
    image->addAction(main.preferences);
    image->addSeparator();
    image->addAction(main.exit);

    auto *edit = new QMenu(QStringLiteral("&Edit"), owner);
    edit->setObjectName(QStringLiteral("mnuEdit"));
    undo = addItem(edit, QStringLiteral("&Undo"), "mnuEditUndo", ctrl(Qt::Key_Z), QStringLiteral("Undo the last change of the image."));
    redo = addItem(edit, QStringLiteral("R&edo"), "mnuEditRedo", ctrl(Qt::Key_Y), QStringLiteral("Redo the last undone change."));
    edit->addSeparator();
    cut = addItem(edit, QStringLiteral("C&ut"), "mnuEditCut", ctrl(Qt::Key_X), QStringLiteral("Move the selected layer to the clipboard."));
    copy = addItem(edit, QStringLiteral("&Copy"), "mnuEditCopy", ctrl(Qt::Key_C), QStringLiteral("Copy the selected layer to the clipboard."));
    paste = addItem(edit, QStringLiteral("&Paste"), "mnuEditPaste", ctrl(Qt::Key_V), QStringLiteral("Paste the clipboard as a new layer."));
    pasteAsNewImage = addItem(edit, QStringLiteral("Paste As &New Image"), "mnuEditPasteNew", ctrl(Qt::Key_E),
                              QStringLiteral("Paste the clipboard as a new image."));
    pasteFromFile = addItem(edit, QStringLiteral("Paste &from file..."), "mnuEditPasteFile", ctrl(Qt::Key_P),
                            QStringLiteral("Paste a picture file as a new layer."));
    edit->addSeparator();
    mergeWithBackground = addItem(edit, QStringLiteral("&Merge with background"), "mnuEditMerge", {},
                                  QStringLiteral("Draw the selected layer into the background."));
    selectNone = addItem(edit, QStringLiteral("Select None"), "mnuEditSelectNone", QKeySequence(Qt::Key_Delete),
                         QStringLiteral("Discard the selected layer."));

    auto *filters = new QMenu(QStringLiteral("Image &filters"), owner);
    filters->setObjectName(QStringLiteral("mnuFilters"));
    imageProperties = addItem(filters, QStringLiteral("Image Properties"), "mnuImageProperties", {},
                              QStringLiteral("Show the image's file, size and dimensions."));
    filters->addSeparator();
    flipVertical = addItem(filters, QStringLiteral("Flip Vertical"), "mnuFlipV", ctrl(Qt::Key_I), QStringLiteral("Mirror top to bottom."));
    flipHorizontal = addItem(filters, QStringLiteral("Flip Horizontal"), "mnuFlipH", ctrl(Qt::Key_M), QStringLiteral("Mirror left to right."));
    rotate90Cw = addItem(filters, QString::fromUtf8("Rotate 90\u00BA CW"), "mnuRotate90", {}, QStringLiteral("Turn a quarter clockwise."));
    rotate90Ccw = addItem(filters, QString::fromUtf8("Rotate 90\u00BA CCW"), "mnuRotate270", {},
                          QStringLiteral("Turn a quarter counter-clockwise."));
    resizeImage = addItem(filters, QStringLiteral("Resize Image"), "mnuResize", {}, QStringLiteral("Change the background's size."));
    filters->addSeparator();
    filterBrowser = addItem(filters, QStringLiteral("Filter Browser..."), "mnuFilterBrowser", ctrl(Qt::Key_W),
                            QStringLiteral("Try the filters on the image."));

    auto *view = new QMenu(QStringLiteral("&View"), owner);
    view->setObjectName(QStringLiteral("mnuDocView"));
    zoom1To1 = addItem(view, QStringLiteral("Z&oom 1:1"), "mnuZoom11", {}, QStringLiteral("Show the image at its own size."));
    rulers = addCheck(view, QStringLiteral("Rulers"), "mnuRulers", ctrl(Qt::Key_R), QStringLiteral("Show or hide the rulers."));
    view->addSeparator();
    viewToolbar = addViewCopy(view, QStringLiteral("&Toolbar"), "mnuDocToolbar", main.viewToolbar);
    viewColorBox = addViewCopy(view, QStringLiteral("&Color Box"), "mnuDocColorBox", main.viewColorBox);
    viewToolSettings = addViewCopy(view, QStringLiteral("&Tool Settings"), "mnuDocToolSettings", main.viewToolSettings);
    viewFaceEditor = addViewCopy(view, QStringLiteral("&Face editor"), "mnuDocFaceEditor", main.viewFaceEditor);

    auto *window = new QMenu(QStringLiteral("&Window"), owner);
    window->setObjectName(QStringLiteral("mnuDocWindow"));
    // The status tip is read from the main New Window item once, here; a later change to the main
    // tip does not follow.
    newWindow = addItem(window, QStringLiteral("&New Window"), "mnuDocNewWindow", {}, main.newWindow->statusTip());
    window->addSeparator();
    // The three arrangement items are the main set's own actions, like the shared Image items.
    window->addActions({main.cascade, main.tileHorizontal, main.tileVertical});

    // With WidgetWithChildrenShortcut, Ctrl+Z and Ctrl+Y fire only while the focus is inside a
    // widget these actions were added to. This is why attachToDocumentWindow must be called for
    // every image window; without it the keys do nothing there.
    for (QAction *action : {undo, redo})
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    // This order is the order of the menus in the bar; the help menu is the caller's, the same
    // object the main set shows.
    m_menus = {image, edit, filters, view, window, help};
}

QList<QAction *> DocumentMenus::ownActions() const
{
    // Lists only actions created in the constructor, in menu order; an item added there must be
    // added here too, or whoever iterates this list never sees it.
    return {close, save, saveAs, undo, redo, cut, copy, paste, pasteAsNewImage, pasteFromFile, mergeWithBackground,
            selectNone, imageProperties, flipVertical, flipHorizontal, rotate90Cw, rotate90Ccw, resizeImage, filterBrowser,
            zoom1To1, rulers, viewToolbar, viewColorBox, viewToolSettings, viewFaceEditor, newWindow};
}

void DocumentMenus::attachToDocumentWindow(QWidget *window) const
{
    // The window only gains the actions. Their parent stays the Edit menu, so destroying the
    // window does not delete them.
    window->addActions({undo, redo});
}

// A one-way copy from the main View checks to the document's copies; the main checks are never
// changed here.
void DocumentMenus::SetCheckedMenu()
{
    viewToolbar->setChecked(m_main.viewToolbar->isChecked());
    viewColorBox->setChecked(m_main.viewColorBox->isChecked());
    viewToolSettings->setChecked(m_main.viewToolSettings->isChecked());
    viewFaceEditor->setChecked(m_main.viewFaceEditor->isChecked());
}
