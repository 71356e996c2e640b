/*
 * Keeps each face slot's picture, its name and its BMP work texture on disk in step. A change
 * writes the texture first and updates the slot in memory only when that succeeded, so a failed
 * write leaves the slot untouched. assignTemplate first writes all textures under a ".new" suffix
 * and renames them into place only after every write succeeded. Slots are stored under their own
 * number, with entry 0 unused; setFace, clearFace and the getters ignore indices outside
 * 1..count().
 */
#include "faces/FaceSlots.h"

#include "base/Logging.h"
#include "base/SafeFiles.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

QString facePictureName(int index, const QString &extension)
{
    // With an empty extension the result ends in a dot: index 3 gives "Face3.".
    return QStringLiteral("Face%1.%2").arg(index).arg(extension);
}

namespace {

// RGB32 makes Qt write a 24-bit BMP, which every reader takes.
bool encodeBmp(const QImage &picture, QByteArray &bytes)
{
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::WriteOnly) && picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
}

// Writes picture as a BMP to path, replacing it only once complete.
bool writeTexture(const QString &path, const QImage &picture, QString &error)
{
    QByteArray bytes;
    QString reason;
    // A failed write keeps writeFileAtomically's own reason when it gives one. Success is judged
    // only by reason staying empty.
    if (!encodeBmp(picture, bytes))
        reason = QStringLiteral("the picture could not be encoded");
    else if (!writeFileAtomically(path, bytes, Durability::Temporary, &reason) && reason.isEmpty())
        reason = QStringLiteral("write failed");
    if (reason.isEmpty())
        return true;
    error = path + QStringLiteral(": ") + reason;
    qCWarning(lcFaces) << "cannot write work texture" << error;
    return false;
}

} // namespace

FaceSlots::FaceSlots(QString workFolder, QObject *parent) : QObject(parent), m_folder(std::move(workFolder))
{
}

FaceSlots::~FaceSlots()
{
    removeWorkTextures();
}

void FaceSlots::setCount(int n)
{
    n = std::clamp(n, 0, kMaxFaces);
    const int old = m_count;
    m_count = kMaxFaces; // so that every surplus slot can be emptied
    // Example: shrinking from 6 to 4 clears slots 5 and 6, each with slotChanged. Growing from 4
    // to 6 clears nothing, since slots above a count are emptied when the count drops.
    for (int i = n + 1; i <= std::max(old, n); ++i)
        clearFace(i);
    m_count = n;
}

QImage FaceSlots::picture(int index) const
{
    // m_slots is indexed by the slot number itself, so entry 0 is never used.
    return inRange(index) ? m_slots[size_t(index)].picture : QImage();
}

QString FaceSlots::pictureName(int index) const
{
    return inRange(index) ? m_slots[size_t(index)].name : QString();
}

FacePictureNames FaceSlots::pictureNames() const
{
    FacePictureNames names;
    for (int i = 1; i <= m_count; ++i)
        names[size_t(i)] = m_slots[size_t(i)].name;
    return names;
}

QString FaceSlots::workTexture(int index) const
{
    return m_folder + QStringLiteral("/Texture%1.bmp").arg(index);
}

SlotResult FaceSlots::setFace(int index, const QImage &picture, const QString &name)
{
    if (!inRange(index))
        return {QStringLiteral("there is no face %1").arg(index)};
    if (picture.isNull()) {
        clearFace(index);
        return {};
    }
    SlotResult result;
    // Writing the texture before touching m_slots keeps the slot unchanged when the write fails;
    // result.error then carries the reason.
    if (!writeTexture(workTexture(index), picture, result.error))
        return result;
    m_slots[size_t(index)] = {picture, name.isEmpty() ? facePictureName(index, QString()) : name};
    emit slotChanged(index);
    return result;
}

void FaceSlots::empty(int index)
{
    // There is no range check and no signal here; callers check the index and emit slotChanged
    // themselves.
    QFile::remove(workTexture(index));
    m_slots[size_t(index)] = {};
}

void FaceSlots::clearFace(int index)
{
    if (!inRange(index))
        return;
    empty(index);
    emit slotChanged(index);
}

SlotResult FaceSlots::assignTemplate(const QList<FacePicture> &faces)
{
    // Every new work texture is written beside its final name first; only when all are
    // complete do they replace the old ones, so a full disk changes no slot.
    struct Staged {
        int index;
        QString path;
    };
    std::vector<Staged> staged;
    SlotResult result;
    for (int i = 1; i <= m_count && result.ok(); ++i) {
        const FacePicture *face = i <= faces.size() ? &faces[i - 1] : nullptr;
        if (!face || face->pictureName.isEmpty() || face->picture.isNull())
            continue;
        // Example: slot 2 writes "<folder>/Texture2.bmp.new". On failure the message is rewritten
        // to name Texture2.bmp instead.
        const QString path = workTexture(i) + QStringLiteral(".new");
        if (writeTexture(path, face->picture, result.error))
            staged.push_back({i, path});
        else
            result.error.replace(path, workTexture(i));
    }
    if (!result.ok()) {
        // Files already written for earlier slots are deleted, so no slot and no work texture
        // changes.
        for (const Staged &file : staged)
            QFile::remove(file.path);
        return result;
    }
    // staged was filled in ascending slot order, so one forward iterator pairs each staged file
    // with its slot.
    auto next = staged.begin();
    for (int i = 1; i <= m_count; ++i) {
        if (next != staged.end() && next->index == i) {
            const QByteArray from = QFile::encodeName(next->path);
            const QByteArray to = QFile::encodeName(workTexture(i));
            // When a rename fails, only the first such error is kept, and the later slots are
            // still renamed or emptied.
            if (std::rename(from.constData(), to.constData()) == 0) {
                m_slots[size_t(i)] = {faces[i - 1].picture, faces[i - 1].pictureName};
            } else {
                // Renaming inside one folder does not fail in practice; if it does, the
                // slot is emptied so that it still agrees with its work texture.
                if (result.ok())
                    result.error = workTexture(i) + QStringLiteral(": ") + systemReason(errno);
                QFile::remove(next->path);
                empty(i);
            }
            ++next;
        } else {
            // Slots for which the template gave no usable face are emptied, and every slot
            // 1..count() gets slotChanged below.
            empty(i);
        }
        emit slotChanged(i);
    }
    return result;
}

QList<FacePicture> FaceSlots::filledFaces() const
{
    QList<FacePicture> faces;
    for (int i = 1; i <= m_count; ++i) {
        const Slot &slot = m_slots[size_t(i)];
        if (!slot.picture.isNull())
            faces.append({i, slot.name, slot.picture});
    }
    return faces;
}

void FaceSlots::removeWorkTextures() const
{
    // The loop runs up to kMaxFaces rather than count(), so textures of slots above the current
    // count are removed too.
    for (int i = 1; i <= kMaxFaces; ++i)
        QFile::remove(workTexture(i));
}
