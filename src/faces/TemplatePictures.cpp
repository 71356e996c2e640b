#include "faces/TemplatePictures.h"

#include "base/Logging.h"
#include "imaging/ImageFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A folder of our own inside the work folder for pictures on their way into or out of
// a record, so a stored name can never collide with the work textures, "template.bak"
// or anything else there. Removed with everything in it when it goes out of scope.
QTemporaryDir packingFolder(const QString &workFolder)
{
    QDir().mkpath(workFolder);
    return QTemporaryDir(workFolder + QStringLiteral("/template-XXXXXX"));
}

bool writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

PackedTemplate packTemplate(const QString &name, const QList<FacePicture> &faces, const QString &workFolder,
                            int jpegQuality)
{
    PackedTemplate packed;
    packed.record.name = name;
    QTemporaryDir folder = packingFolder(workFolder);
    for (const FacePicture &face : faces) {
        if (face.faceNumber < 1 || face.faceNumber > kTemplateFaceCount || face.pictureName.isEmpty() || face.picture.isNull())
            continue;
        auto skip = [&](const QString &why) {
            packed.skipped.append(QStringLiteral("Face %1 (%2) was not stored in the template: %3.")
                                      .arg(face.faceNumber).arg(face.pictureName, why));
        };
        if (!isPlainFileName(face.pictureName)) {
            skip(QStringLiteral("its picture name is not a plain file name"));
            continue;
        }
        if (!FileTypeOfPath(face.pictureName)) {
            skip(QStringLiteral("only bmp, png, jpg and gif pictures can be stored"));
            continue;
        }
        if (!folder.isValid()) {
            skip(QStringLiteral("no work file could be made"));
            continue;
        }
        const QString path = folder.filePath(face.pictureName);
        const SaveResult saved = SavePictureByExtension(face.picture, path, jpegQuality);
        QFile file(path);
        if (!saved || !file.open(QIODevice::ReadOnly)) {
            skip(saved ? file.errorString() : saved.error);
            continue;
        }
        TemplateFace &stored = packed.record.face(face.faceNumber);
        stored.hasBytes = true;
        stored.bytes = file.readAll();
        stored.fileName = face.pictureName;
        file.close();
        file.remove();
    }
    return packed;
}

UnpackedFiles unpackTemplateFiles(const TemplateRecord &record, const QString &folder, int faceCount)
{
    UnpackedFiles result;
    faceCount = std::clamp(faceCount, 0, kTemplateFaceCount);
    for (int slot = 1; slot <= faceCount; ++slot) {
        const TemplateFace &face = record.face(slot);
        if (face.fileName.isEmpty())
            continue;
        if (!isPlainFileName(face.fileName)) {
            qCDebug(lcFaces) << "template" << record.name << "face" << slot << "has an unsafe name" << face.fileName;
            result.skipped.append(QStringLiteral("Face %1 of template \"%2\" was skipped: its picture name \"%3\" is not a plain file name.")
                                      .arg(slot).arg(record.name, face.fileName));
            continue;
        }
        const QString path = folder + QLatin1Char('/') + face.fileName;
        if (!writeWholeFile(path, face.bytes)) {
            result.skipped.append(QStringLiteral("Face %1 of template \"%2\" was skipped: \"%3\" could not be written.")
                                      .arg(slot).arg(record.name, path));
            continue;
        }
        result.files.append({slot, face.fileName, path});
    }
    return result;
}

AssignedFaces readTemplateFaces(const TemplateRecord &record, int faceCount, const QString &workFolder)
{
    AssignedFaces result;
    faceCount = std::clamp(faceCount, 0, kTemplateFaceCount);
    for (int slot = 1; slot <= faceCount; ++slot)
        result.faces.append({slot, QString(), QImage()});
    QTemporaryDir folder = packingFolder(workFolder);
    if (!folder.isValid()) {
        result.skipped.append(QStringLiteral("The template's pictures could not be unpacked in \"%1\".").arg(workFolder));
        return result;
    }
    UnpackedFiles unpacked = unpackTemplateFiles(record, folder.path(), faceCount);
    result.skipped = std::move(unpacked.skipped);
    for (const UnpackedFile &file : unpacked.files) {
        FacePicture &slot = result.faces[file.faceNumber - 1];
        slot.pictureName = file.pictureName;
        slot.picture = LoadPictureFile(file.path);
        QFile::remove(file.path);
    }
    return result;
}

QImage pictureOfTemplateFace(const TemplateFace &face, const QString &workFolder)
{
    if (face.fileName.isEmpty())
        return {};
    QTemporaryDir folder = packingFolder(workFolder);
    if (!folder.isValid())
        return {};
    // The stored name is not used here: the preview file has a fixed name.
    const QString path = folder.filePath(QStringLiteral("TmpBmp.tmp"));
    if (!writeWholeFile(path, face.bytes))
        return {};
    return LoadPictureFile(path);
}
