#pragma once
#include "faces/FaceSlots.h"

#include <QObject>
#include <functional>

class FaceManager;
class Prompts;
class QMenu;
class QWidget;

// The face panel's commands that need no image document: clear the selected face,
// load it from a picture file, copy one face onto another by drag and drop, and the
// right-click face menu. Each change keeps the work texture in step with the picture,
// refreshes the model's texture and records a face history entry.
class FaceCommands : public QObject {
    Q_OBJECT
public:
    struct Context {
        FaceManager &faces;
        FacePictureNames &names;
        WorkTextures textures;
        Prompts &prompts;
        std::function<void(int)> RefreshTextures;
        std::function<void()> TemplateBackup;
    };

    explicit FaceCommands(Context context, QWidget *menuParent);

    void ClearFace();
    void LoadFaceFromDisk();
    // Face n already shows the dropped picture (the face list copied it).
    void CopyFace(int n);
    // The face menu `mnuPopUpFace`, shown at the mouse for a right-button release.
    QMenu &faceMenu() const { return *m_menu; }

private:
    Context m_context;
    QMenu *m_menu;
};
