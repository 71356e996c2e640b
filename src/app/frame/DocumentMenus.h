#pragma once
#include <QList>
#include <QObject>

class MainMenus;
class QAction;
class QMenu;
class QWidget;

// The image document's menus, shown instead of the main ones while an image window is
// active: "&Image", "&Edit", "Image &filters", "&View", "&Window" and the same help menu.
// Commands the two sets share ("&New", "&Open...", "&Preferences", "E&xit" and the window
// arrangements) are the main set's own actions, so each has one handler. The document
// commands are exposed for the document workspace to connect.
class DocumentMenus : public QObject {
    Q_OBJECT
public:
    DocumentMenus(QWidget *owner, const MainMenus &main, QMenu *help);

    QList<QMenu *> menus() const { return m_menus; }

    // Every item of these menus that is the document's own (not shared with the main set).
    QList<QAction *> ownActions() const;
    // Undo and Redo use the face history's keys; they answer to them only inside a
    // document window (the face panel and the 3D view keep theirs). Call for each image
    // window as it is created.
    void attachToDocumentWindow(QWidget *window) const;
    // `SetCheckedMenu`: the four View checks copy the main window's.
    void SetCheckedMenu();

    // "&Image"
    QAction *close;
    QAction *save;
    QAction *saveAs;
    // "&Edit"
    QAction *undo;
    QAction *redo;
    QAction *cut;
    QAction *copy;
    QAction *paste;
    QAction *pasteAsNewImage;
    QAction *pasteFromFile;
    QAction *mergeWithBackground;
    QAction *selectNone;
    // "Image &filters"
    QAction *imageProperties;
    QAction *flipVertical;
    QAction *flipHorizontal;
    QAction *rotate90Cw;
    QAction *rotate90Ccw;
    QAction *resizeImage;
    QAction *filterBrowser;
    // "&View"
    QAction *zoom1To1;
    QAction *rulers;
    QAction *viewToolbar;
    QAction *viewColorBox;
    QAction *viewToolSettings;
    QAction *viewFaceEditor;
    // "&Window"
    QAction *newWindow;

private:
    const MainMenus &m_main;
    QList<QMenu *> m_menus;
};
