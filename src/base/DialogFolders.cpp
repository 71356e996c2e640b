#include "base/DialogFolders.h"

#include "base/Prompts.h"
#include "base/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString keyOf(DialogKind kind)
{
    switch (kind) {
    case DialogKind::OpenImage:
        return QStringLiteral("LastFolderOpenImage");
    case DialogKind::FacePicture:
        return QStringLiteral("LastFolderFacePicture");
    case DialogKind::FloorTexture:
        return QStringLiteral("LastFolderFloorTexture");
    case DialogKind::SaveImage:
        return QStringLiteral("LastFolderSaveImage");
    }
    return QStringLiteral("LastFolderOpenImage");
}

QString firstFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}
} // namespace

QString dialogFolder(const SettingsStore &settings, DialogKind kind)
{
    const QString last = settings.readText(keyOf(kind), QString());
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return firstFolder();
}

void rememberDialogFolder(SettingsStore &settings, DialogKind kind, const QString &chosenFile)
{
    const QString folder = QFileInfo(chosenFile).absolutePath();
    if (!chosenFile.isEmpty() && QFileInfo(folder).isDir())
        settings.writeText(keyOf(kind), folder);
}

std::optional<QString> chooseFileToOpen(Prompts &prompts, SettingsStore &settings, DialogKind kind,
                                        const QString &filter)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Open");
    request.filter = filter;
    request.filterIndex = 1;
    request.folder = dialogFolder(settings, kind);
    const FileDialogResult chosen = prompts.openFile(request);
    if (!chosen.accepted || chosen.path.isEmpty())
        return std::nullopt;
    rememberDialogFolder(settings, kind, chosen.path);
    return chosen.path;
}
