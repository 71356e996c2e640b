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
    connect(&faces, &FaceManager::FaceMenuRequested, this, [this](int, QPoint at) { m_menu->popup(at); });
    connect(&faces, &FaceManager::FaceCopyRequested, this, &FaceCommands::CopyFace);
    connect(&faces, &FaceManager::FaceFileDropped, this, &FaceCommands::LoadFaceFromFile);
    connect(&faces, &FaceManager::FaceDblClick, this, &FaceCommands::EditFace);
    connect(&faces, &FaceManager::FaceClearRequested, this, &FaceCommands::ClearFace);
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
    loadFaceWithDialog(m_context.faces.GetSelFace());
}

void FaceCommands::EditFace(int n)
{
    if (!m_context.faceSlots.hasPicture(n))
        loadFaceWithDialog(n);
}

void FaceCommands::loadFaceWithDialog(int n)
{
    if (n < 1 || n > m_context.faceSlots.count())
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
    LoadFaceFromFile(n, chosen.path);
}

void FaceCommands::LoadFaceFromFile(int n, const QString &path)
{
    if (n < 1 || n > m_context.faceSlots.count())
        return;
    BusyPointer busy;
    QString why;
    const QImage picture = LoadPictureFile(path, &why);
    if (picture.isNull()) {
        // Say why the face stayed as it was instead of leaving the user guessing.
        m_context.prompts.warning(kUnreadablePictureText.arg(FileNameOf(path)),
                                  path + QStringLiteral(": ") + why);
        return;
    }
    finish(m_context.faceSlots.setFace(n, picture, facePictureName(n, ExtensionOf(path, false))));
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
