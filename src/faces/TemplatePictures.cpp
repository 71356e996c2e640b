/*
 * Moves face pictures between picture files and template records. packTemplate saves each usable
 * face with the picture writer into a private temporary folder, reads the bytes back into the
 * record and deletes the file. unpackTemplateFiles goes the other way and writes each stored face
 * under a name built from its slot number and stored extension. readTemplateFaces and
 * pictureOfTemplateFace unpack into their own temporary folder and load the pictures back from
 * there. New files are made with exclusive creation, or through AtomicFile when replacing is asked
 * for, and symbolic links are refused rather than followed.
 */
#include "faces/TemplatePictures.h"

#include "base/Logging.h"
#include "base/SafeFiles.h"
#include "imaging/ImageFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder of our own inside the work folder for pictures on their way into or out of
// a record, so a stored name can never collide with the work textures, "template.bak"
// or anything else there. Removed with everything in it when it goes out of scope.
QTemporaryDir packingFolder(const QString &workFolder)
{
    // QTemporaryDir does not make missing parent folders, so the work folder is made first. If
    // either step fails, the result is an invalid folder, which callers check with isValid.
    QDir().mkpath(workFolder);
    // QTemporaryDir replaces the trailing XXXXXX with random characters and creates the folder.
    // The object is moved out to the caller, whose scope then decides when the folder and its
    // files are deleted.
    return QTemporaryDir(workFolder + QStringLiteral("/template-XXXXXX"));
}

// Creates path with bytes. Nothing that exists at path is touched: O_EXCL fails on any
// file, folder or link there (a link is not followed). A failed write removes the
// file it made.
bool createNewFile(const QString &path, const QByteArray &bytes, Durability durability, QString &why)
{
    // encodeName gives the file-name bytes in the local encoding that the POSIX calls below take.
    const QByteArray name = QFile::encodeName(path);
    // The 0666 mode is reduced by the process umask, and O_CLOEXEC keeps the descriptor out of
    // child processes.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        // With O_CREAT and O_EXCL, a symbolic link at path also fails with EEXIST, so it gets the
        // same sentence as a plain file.
        why = errno == EEXIST ? QStringLiteral("it already exists and was not replaced") : systemReason(errno);
        return false;
    }
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    int error = 0;
    // A short write just advances. For example, 10 bytes written as 6 and then 4 leave left at 0,
    // and the loop ends.
    while (left > 0 && error == 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        // An interrupted write is retried and is not counted as an error.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            error = written < 0 ? errno : ENOSPC;
        else {
            data += written;
            left -= written;
        }
    }
    // Only Kept files are flushed to disk; work files that are read back at once skip the fsync.
    if (error == 0 && durability == Durability::Kept && ::fsync(fd) != 0)
        error = errno;
    // close runs even after a failed write. Its error is recorded only when there was none before,
    // so the first failure is the one reported.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(name.constData());
        why = systemReason(error);
        return false;
    }
    return true;
}

// Writes bytes to path, a file of our own naming. An existing file is replaced only
// when asked, and then through AtomicFile, whose rename replaces the name itself; a
// symbolic link at path is refused, never followed, even when replacing.
bool writeFaceFile(const QString &path, const QByteArray &bytes, ExistingFiles existing, Durability durability,
                   QString &why)
{
    struct stat info {};
    // lstat examines a link itself, not its target. A missing file, or Keep, goes to exclusive
    // creation; with Keep an existing file then fails with "already exists".
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || existing == ExistingFiles::Keep)
        return createNewFile(path, bytes, durability, why);
    if (S_ISLNK(info.st_mode)) {
        why = QStringLiteral("it is a symbolic link and was not replaced");
        return false;
    }
    AtomicFile file(path, durability);
    // Because of the || chain, nothing is written when AtomicFile resolved path to another file.
    // That case is reported as a link, and discard runs on every failed step, a failed commit
    // included.
    if (!file.open() || file.resolvedPath() != path || file.write(bytes) != bytes.size() || !file.commit()) {
        why = file.resolvedPath() != path ? QStringLiteral("it is a symbolic link and was not replaced") : file.errorString();
        file.discard();
        return false;
    }
    return true;
}

} // namespace

PackedTemplate packTemplate(const QString &name, const QList<FacePicture> &faces, const QString &workFolder,
                            int jpegQuality)
{
    PackedTemplate packed;
    packed.record.name = name;
    // One folder serves all faces, and it is deleted when packTemplate returns.
    QTemporaryDir folder = packingFolder(workFolder);
    for (const FacePicture &face : faces) {
        // Faces with a number outside 1..kTemplateFaceCount, an empty name or a null picture are
        // dropped without a sentence in skipped.
        if (face.faceNumber < 1 || face.faceNumber > kTemplateFaceCount || face.pictureName.isEmpty() || face.picture.isNull())
            continue;
        auto skip = [&](const QString &why) {
            packed.skipped.append(QStringLiteral("Face %1 (%2) was not stored in the template: %3.")
                                      .arg(face.faceNumber).arg(face.pictureName, why));
        };
        // The name is joined to the folder path below, so only a plain file name may reach
        // filePath.
        if (!isPlainFileName(face.pictureName)) {
            skip(QStringLiteral("its picture name is not a plain file name"));
            continue;
        }
        if (!FileTypeOfPath(face.pictureName)) {
            skip(QStringLiteral("only bmp, png, jpg and gif pictures can be stored"));
            continue;
        }
        // The folder's validity is checked inside the loop, so each face that cannot be stored
        // gets its own sentence.
        if (!folder.isValid()) {
            skip(QStringLiteral("no work file could be made"));
            continue;
        }
        const QString path = folder.filePath(face.pictureName);
        // The picture name's extension picks the writer; jpegQuality matters only for JPEG.
        const SaveResult saved = SavePictureByExtension(face.picture, path, jpegQuality);
        QFile file(path);
        if (!saved || !file.open(QIODevice::ReadOnly)) {
            // If the save worked but the file could not be opened, the file's error is given;
            // otherwise the writer's error is.
            skip(saved ? file.errorString() : saved.error);
            continue;
        }
        // A repeated face number overwrites the earlier face's bytes and name in the record.
        TemplateFace &stored = packed.record.face(face.faceNumber);
        stored.hasBytes = true;
        stored.bytes = file.readAll();
        stored.fileName = face.pictureName;
        file.close();
        // The file is removed before the next face is written, so a later face with the same
        // picture name is written afresh.
        file.remove();
    }
    return packed;
}

QString templateFaceFileName(int slot, const QString &storedName)
{
    // Only the part after the last dot counts: for "a.b.png" the extension is "png".
    const qsizetype dot = storedName.lastIndexOf(QLatin1Char('.'));
    if (slot < 1 || slot > kTemplateFaceCount || dot < 0)
        return {};
    // Example: slot 3 with "Cat.JPG" gives "Face3.JPG". Everything before the last dot, folders
    // included, is dropped.
    const QString name = QStringLiteral("Face%1.%2").arg(slot).arg(storedName.mid(dot + 1));
    // FileTypeOfPath decides which extensions pass; any other extension gives an empty name.
    return FileTypeOfPath(name) ? name : QString();
}

UnpackedFiles unpackTemplateFiles(const TemplateRecord &record, const QString &folder, int faceCount,
                                  ExistingFiles existing, Durability durability)
{
    UnpackedFiles result;
    // A negative count writes nothing, and a count above kTemplateFaceCount is cut down to it.
    faceCount = std::clamp(faceCount, 0, kTemplateFaceCount);
    for (int slot = 1; slot <= faceCount; ++slot) {
        const TemplateFace &face = record.face(slot);
        // An empty slot is passed over without a sentence or an entry in skippedFaces.
        if (face.fileName.isEmpty())
            continue;
        auto skip = [&](const QString &why) {
            // printableTemplateText is applied to names that come from the record before they go
            // into a sentence for the user.
            qCDebug(lcFaces) << "template" << record.name << "face" << slot << face.fileName << "skipped:" << why;
            result.skippedFaces.append(slot);
            result.skipped.append(QStringLiteral("Face %1 (%2) of template \"%3\" was skipped: %4.")
                                      .arg(slot)
                                      .arg(printableTemplateText(face.fileName), printableTemplateText(record.name), why));
        };
        const QString name = templateFaceFileName(slot, face.fileName);
        if (name.isEmpty()) {
            skip(QStringLiteral("only bmp, png, jpg and gif pictures can be extracted"));
            continue;
        }
        const QString path = folder + QLatin1Char('/') + name;
        QString why;
        if (!writeFaceFile(path, face.bytes, existing, durability, why)) {
            skip(QStringLiteral("\"%1\": %2").arg(path, why));
            continue;
        }
        // The entry carries the name that was written, not the name stored in the record.
        result.files.append({slot, name, path});
    }
    return result;
}

AssignedFaces readTemplateFaces(const TemplateRecord &record, int faceCount, const QString &workFolder)
{
    AssignedFaces result;
    faceCount = std::clamp(faceCount, 0, kTemplateFaceCount);
    // All slots are filled first, so faces[n - 1] exists for every unpacked face, and skipped
    // faces stay empty.
    for (int slot = 1; slot <= faceCount; ++slot)
        result.faces.append({slot, QString(), QImage()});
    // A fresh private folder means Keep never meets an existing file there.
    QTemporaryDir folder = packingFolder(workFolder);
    if (!folder.isValid()) {
        result.skipped.append(QStringLiteral("The template's pictures could not be unpacked in \"%1\".").arg(workFolder));
        return result;
    }
    UnpackedFiles unpacked =
        unpackTemplateFiles(record, folder.path(), faceCount, ExistingFiles::Keep, Durability::Temporary);
    // The sentences are carried over; skippedFaces is not needed because skipped slots simply stay
    // empty.
    result.skipped = std::move(unpacked.skipped);
    for (const UnpackedFile &file : unpacked.files) {
        // faceNumber is at most faceCount because unpackTemplateFiles clamps the same way, so the
        // index is in range.
        FacePicture &slot = result.faces[file.faceNumber - 1];
        slot.pictureName = file.pictureName;
        slot.picture = LoadPictureFile(file.path);
        // Each file is removed right after it is loaded, and the folder goes with whatever is left
        // when the function returns.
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
    QString why;
    // The file is read at once and its folder is deleted on return, so Temporary skips the flush
    // to disk.
    if (!createNewFile(path, face.bytes, Durability::Temporary, why))
        return {};
    // The picture is loaded before the temporary folder's destructor runs at the end of this
    // statement's scope.
    return LoadPictureFile(path);
}
