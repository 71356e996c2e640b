#pragma once
#include "faces/FaceSlots.h"

#include <QObject>
#include <functional>

class FaceManager;
class Prompts;
class SettingsStore;
class QMenu;
class QWidget;

// The face panel's commands that need no image document: clear the selected face,
// load it from a picture file (chosen in the open dialog, or dropped on the face from a
// file manager), copy one face onto another by drag and drop, and the face menu (right
// button or menu key). Double-click and Enter on a face ask to edit it. Each change goes through the face slots and, once made,
// records a face history entry; a change the faceSlots refuse (its work texture could not
// be written) is shown with the reason and recorded nowhere.
class FaceCommands : public QObject {
    Q_OBJECT
public:
    struct Context {
        FaceManager &faces; // the selection and the mouse events
        FaceSlots &faceSlots;
        Prompts &prompts;
        SettingsStore &settings; // the load dialog's last folder
        std::function<void()> TemplateBackup;
    };

    explicit FaceCommands(Context context, QWidget *menuParent);

    void ClearFace();
    // Loads the selected face from the picture file the user chooses.
    void LoadFaceFromDisk();
    // Loads face n from the file at path ("Face<n>.<ext>", ext spelled as in path); an
    // unreadable file leaves the face as it was and says why.
    void LoadFaceFromFile(int n, const QString &path);
    // Face n asked to be edited (double-click, Enter). An empty face is loaded from
    // disk: there is nothing to edit yet, and without the image editor there is no new
    // picture to start either. A face with a picture waits for the image editor.
    void EditFace(int n);
    // Face source dropped on face n: n gets source's picture, named after source's
    // extension ("Face<n>.<ext>"), so that a template saves it too.
    void CopyFace(int n, int source);
    // The face menu `mnuPopUpFace`, shown at the mouse for a right-button release.
    QMenu &faceMenu() const { return *m_menu; }

private:
    // Records the change, or says why the slot stayed as it was.
    void finish(const SlotResult &result);
    void loadFaceWithDialog(int n);

    Context m_context;
    QMenu *m_menu;
};
