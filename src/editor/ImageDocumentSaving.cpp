#include "editor/ImageDocumentSaving.h"

#include "base/BusyPointer.h"
#include "base/DialogFolders.h"
#include "base/FileHelpers.h"
#include "base/Prompts.h"
#include "base/Settings.h"
#include "editor/ImageDocument.h"
#include "imaging/ImageFiles.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>

bool DocumentSaver::Save(ImageDocument &document)
{
    const QString &file = document.AFCurfile();
    if (file.isEmpty() || !FileExists(file, &m_prompts) || !FileTypeOfPath(file))
        return SaveAs(document);
    return write(document, file);
}

bool DocumentSaver::SaveAs(ImageDocument &document)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Save As");
    request.filter = SavePictureFilter;
    request.filterIndex = SavePictureFilterInitialIndex;
    request.folder = dialogFolder(m_settings, DialogKind::SaveImage);
    const FileDialogResult chosen = m_prompts.saveFile(request);
    if (!chosen.accepted || chosen.path.isEmpty())
        return false;
    rememberDialogFolder(m_settings, DialogKind::SaveImage, chosen.path);
    const QString name = SaveNameForFilter(chosen.path, chosen.filterIndex);
    // The dialog confirmed the name it showed; the file written may be another one.
    if (!m_prompts.confirmReplace(name))
        return false;
    return write(document, name);
}

bool DocumentSaver::write(ImageDocument &document, const QString &path)
{
    SaveResult saved;
    {
        BusyPointer busy;
        saved = document.writeTo(path, m_settings.jpegQuality());
    }
    if (!saved) {
        m_prompts.error(kSavePictureErrorText, saved.error);
        return false;
    }
    return true;
}

ImageProperties imagePropertiesOf(const ImageDocument &document, const QString &workFolder)
{
    ImageProperties properties;
    const QString &file = document.AFCurfile();
    if (file.isEmpty()) {
        properties.title = QStringLiteral("Untitled.bmp");
        properties.path = QStringLiteral("Not saved");
        properties.originalFileSize = QStringLiteral("Not saved");
    } else {
        properties.title = FileNameOf(file);
        properties.path = FolderOf(file);
        properties.originalFileSize = SizeText(std::uint32_t(std::clamp<qint64>(QFileInfo(file).size(), 0, UINT32_MAX)));
    }
    const QString measure = workFolder + QStringLiteral("/TempBmp.Tmp");
    if (SavePictureFile(document.PicMerge(), measure, PictureFormat::Bmp, 100, Durability::Temporary))
        properties.currentFileSize = SizeText(std::uint32_t(std::clamp<qint64>(QFileInfo(measure).size(), 0, UINT32_MAX)));
    QFile::remove(measure);
    properties.imageHeight = QString::number(document.size().height()) + QStringLiteral(" pixels");
    properties.imageWidth = QString::number(document.size().width()) + QStringLiteral(" pixels");
    return properties;
}
