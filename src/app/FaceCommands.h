#pragma once
#include "faces/FaceSlots.h"

#include <QObject>
#include <functional>

class FaceDocuments;
class FaceManager;
class Prompts;
class SettingsStore;
class QMenu;
class QWidget;

// The face panel's commands: update the selected face from the active image document,
// edit the selected face in a document, clear it, load it from a picture file (chosen in
// the open dialog, or dropped on the face from a file manager), copy one face onto
// another by drag and drop, and the face menu (right button or menu key). Double-click
// and Enter on a face edit it; leaving a face whose document has changed offers to
// update it first. Each change goes through the face slots and, once made, records a
// face history entry; a change the slots refuse (its work texture could not be written)
// is shown with the reason and recorded nowhere.
class FaceCommands : public QObject {
    Q_OBJECT
public:
    struct Context {
        FaceManager &faces; // the selection and the mouse events
        FaceSlots &faceSlots;
        Prompts &prompts;
        SettingsStore &settings; // the load dialog's last folder, "DefaultTempFormat"
        FaceDocuments &documents;
        std::function<void()> TemplateBackup;
        std::function<int()> currentModel; // the model number in document tags
        std::function<bool()> updateWithoutPrompting; // "Update faces without prompting"
    };

    explicit FaceCommands(Context context, QWidget *menuParent);

    // "&Update face with active window": the active document's flattened picture
    // becomes the selected face's, named after the document's file ("Face<n>.<ext>",
    // "DefaultTempFormat" for an untitled one); the document is tagged for the face and
    // no longer counts as changed for it. Nothing without a document.
    void UpdateFace();
    // "&Edit face" on the selected face.
    void EditSelectedFace();
    void ClearFace();
    // Loads the selected face from the picture file the user chooses.
    void LoadFaceFromDisk();
    // Loads face n from the file at path ("Face<n>.<ext>", ext spelled as in path); an
    // unreadable file leaves the face as it was and says why.
    void LoadFaceFromFile(int n, const QString &path);
    // Face n in an image document: the document already tagged for it comes to the
    // front; else a face with a picture opens in a new document, and an empty face asks
    // for a new image of its recommended size.
    void EditFace(int n);
    // Face n is being selected while face old still is (the face list's FaceSelect).
    void FaceSelect(int n, int old);
    // Face source dropped on face n: n gets source's picture, named after source's
    // extension ("Face<n>.<ext>"), so that a template saves it too.
    void CopyFace(int n, int source);
    // The face menu `mnuPopUpFace`, shown at the mouse for a right-button release.
    QMenu &faceMenu() const { return *m_menu; }

private:
    // Records the change, or says why the slot stayed as it was.
    void finish(const SlotResult &result);
    void loadFaceWithDialog(int n);
    void updateFace(int n);
    QString tagOf(int n) const;

    Context m_context;
    QMenu *m_menu;
};
