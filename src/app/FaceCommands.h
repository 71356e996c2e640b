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
// load it from a picture file, copy one face onto another by drag and drop, and the
// right-click face menu. Each change goes through the face slots and, once made,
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
    void LoadFaceFromDisk();
    // Face source dropped on face n: n gets source's picture, named after source's
    // extension ("Face<n>.<ext>"), so that a template saves it too.
    void CopyFace(int n, int source);
    // The face menu `mnuPopUpFace`, shown at the mouse for a right-button release.
    QMenu &faceMenu() const { return *m_menu; }

private:
    // Records the change, or says why the slot stayed as it was.
    void finish(const SlotResult &result);

    Context m_context;
    QMenu *m_menu;
};
