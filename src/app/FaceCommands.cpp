#include "app/FaceCommands.h"

#include "app/FaceDocuments.h"
#include "base/BusyPointer.h"
#include "base/DialogFolders.h"
#include "base/FileHelpers.h"
#include "base/Prompts.h"
#include "base/Settings.h"
#include "editor/ImageDocument.h"
#include "faces/widgets/FaceManager.h"
#include "imaging/ImageFiles.h"

#include <QCursor>
#include <QMenu>

FaceCommands::FaceCommands(Context context, QWidget *menuParent)
    : QObject(menuParent), m_context(std::move(context)), m_menu(new QMenu(menuParent))
{
    m_menu->setObjectName(QStringLiteral("mnuPopUpFace"));
    QAction *update = m_menu->addAction(QStringLiteral("&Update face with active window"));
    update->setObjectName(QStringLiteral("mnuUpdateFace"));
    QAction *edit = m_menu->addAction(QStringLiteral("&Edit face"));
    edit->setObjectName(QStringLiteral("mnuEditFace"));
    QAction *clear = m_menu->addAction(QStringLiteral("&Clear face"));
    clear->setObjectName(QStringLiteral("mnuClearFace"));
    m_menu->addSeparator();
    QAction *load = m_menu->addAction(QStringLiteral("&Load from Hard disk"));
    load->setObjectName(QStringLiteral("mnuLoadFace"));
    connect(update, &QAction::triggered, this, &FaceCommands::UpdateFace);
    connect(edit, &QAction::triggered, this, &FaceCommands::EditSelectedFace);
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
    connect(&faces, &FaceManager::FaceSelect, this, &FaceCommands::FaceSelect);
}

QString FaceCommands::tagOf(int n) const
{
    return QStringLiteral("%1-%2").arg(m_context.currentModel()).arg(n);
}

void FaceCommands::UpdateFace()
{
    updateFace(m_context.faces.GetSelFace());
}

void FaceCommands::updateFace(int n)
{
    ImageDocument *document = m_context.documents.activeImage();
    if (!document || n < 1 || n > m_context.faceSlots.count())
        return;
    BusyPointer busy;
    const QImage merged = document->MergeAllLayers();
    QString extension;
    // A file named without a dot has no extension to take (the name would get the
    // whole path): it is named as an untitled picture.
    if (!FileNameOf(document->AFCurfile()).contains(QLatin1Char('.'))) {
        static const char *const kExtensions[] = {"bmp", "jpg", "gif", "png"};
        const int format = m_context.settings.readInt(SettingKeys::DefaultTempFormat,
                                                      SettingDefaults::DefaultTempFormatForFaces);
        extension = QString::fromLatin1(kExtensions[format >= 0 && format <= 3 ? format
                                                                               : SettingDefaults::DefaultTempFormatForFaces]);
    } else {
        extension = ExtensionOf(document->AFCurfile(), false);
    }
    const SlotResult result = m_context.faceSlots.setFace(n, merged, facePictureName(n, extension));
    if (result) {
        // The document now belongs to the face and holds nothing the face lacks.
        document->setTag(tagOf(n));
        document->setFaceChanged(false);
    }
    finish(result);
}

void FaceCommands::EditSelectedFace()
{
    EditFace(m_context.faces.GetSelFace());
}

void FaceCommands::FaceSelect(int n, int old)
{
    Q_UNUSED(n);
    ImageDocument *document = m_context.documents.activeImage();
    if (!document || old < 1)
        return;
    const bool ownFace = document->Tag() == tagOf(old);
    if (!(document->Tag().isEmpty() || ownFace) || !document->FaceChanged())
        return;
    if (!(ownFace && m_context.updateWithoutPrompting())) {
        if (m_context.prompts.question(QStringLiteral("Do you want to update current face?")) != PromptAnswer::Yes)
            return;
    }
    document->setFaceChanged(false);
    updateFace(old);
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
    if (n < 1 || n > m_context.faceSlots.count())
        return;
    const QString tag = tagOf(n);
    if (m_context.documents.showTagged(tag))
        return;
    if (m_context.faceSlots.hasPicture(n)) {
        m_context.documents.editPicture(m_context.faceSlots.picture(n), tag);
        return;
    }
    const QSize recommended(m_context.faces.GetFaceCaptionWidth(n), m_context.faces.GetFaceCaptionHeight(n));
    m_context.documents.newTaggedImage(recommended, tag);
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
