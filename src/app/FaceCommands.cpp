#include "app/FaceCommands.h"

#include "base/BusyPointer.h"
#include "base/DialogFolders.h"
#include "base/FileHelpers.h"
#include "base/Prompts.h"
#include "faces/widgets/FaceManager.h"
#include "imaging/ImageFiles.h"

#include <QCursor>
#include <QMenu>

FaceCommands::FaceCommands(Context context, QWidget *menuParent)
    : QObject(menuParent), m_context(std::move(context)), m_menu(new QMenu(menuParent))
{
    m_menu->setObjectName(QStringLiteral("mnuPopUpFace"));
    // The two document commands arrive with the image editor.
    QAction *update = m_menu->addAction(QStringLiteral("&Update face with active window"));
    update->setObjectName(QStringLiteral("mnuUpdateFace"));
    update->setEnabled(false);
    QAction *edit = m_menu->addAction(QStringLiteral("&Edit face"));
    edit->setObjectName(QStringLiteral("mnuEditFace"));
    edit->setEnabled(false);
    QAction *clear = m_menu->addAction(QStringLiteral("&Clear face"));
    clear->setObjectName(QStringLiteral("mnuClearFace"));
    m_menu->addSeparator();
    QAction *load = m_menu->addAction(QStringLiteral("&Load from Hard disk"));
    load->setObjectName(QStringLiteral("mnuLoadFace"));
    connect(clear, &QAction::triggered, this, &FaceCommands::ClearFace);
    connect(load, &QAction::triggered, this, &FaceCommands::LoadFaceFromDisk);

    FaceManager &faces = m_context.faces;
    connect(&faces, &FaceManager::FaceMouseUp, this, [this](int, int button, int, float, float) {
        if (button == 2)
            m_menu->popup(QCursor::pos());
    });
    connect(&faces, &FaceManager::FaceCopyRequested, this, &FaceCommands::CopyFace);
}

void FaceCommands::ClearFace()
{
    const int s = m_context.faces.GetSelFace();
    if (s < 1)
        return;
    m_context.faceSlots.clearFace(s);
    m_context.TemplateBackup();
}

void FaceCommands::LoadFaceFromDisk()
{
    const int s = m_context.faces.GetSelFace();
    if (s < 1)
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("Open");
    request.filter = OpenFacePictureFilter;
    request.filterIndex = 1;
    request.folder = dialogFolder(m_context.settings, DialogKind::FacePicture);
    const FileDialogResult chosen = m_context.prompts.openFile(request);
    if (!chosen.accepted || chosen.path.isEmpty())
        return;
    rememberDialogFolder(m_context.settings, DialogKind::FacePicture, chosen.path);
    BusyPointer busy;
    QString why;
    const QImage picture = LoadPictureFile(chosen.path, &why);
    if (picture.isNull()) {
        // Say why the face stayed as it was instead of leaving the user guessing.
        m_context.prompts.warning(QStringLiteral("The file \"%1\" could not be read as a picture.").arg(FileNameOf(chosen.path)),
                                  chosen.path + QStringLiteral(": ") + why);
        return;
    }
    finish(m_context.faceSlots.setFace(s, picture, facePictureName(s, ExtensionOf(chosen.path, false))));
}

void FaceCommands::CopyFace(int n, int source)
{
    BusyPointer busy;
    FaceSlots &faceSlots = m_context.faceSlots;
    const QString name = facePictureName(n, ExtensionOf(faceSlots.pictureName(source), false));
    finish(faceSlots.setFace(n, faceSlots.picture(source), name));
}

void FaceCommands::finish(const SlotResult &result)
{
    if (!result) {
        m_context.prompts.error(kWorkTextureFailureText, result.error);
        return;
    }
    m_context.TemplateBackup();
}
