#include "faces/FaceHistory.h"

#include "base/AppPaths.h"
#include "base/FileHelpers.h"
#include "base/Prompts.h"

#include <QFile>
#include <QImageReader>
#include <limits>

FaceHistory::FaceHistory(const AppPaths &paths, Prompts &prompts)
    : m_tempFolder(paths.tempFolder()), m_workTextures(paths), m_prompts(prompts)
{
}

FaceHistory::~FaceHistory() = default;

bool FaceHistory::TemplateBackup(const FacePictureAccess &faces, const FacePictureNames &names)
{
    // The position is a 16-bit number: the history ends at 32767 entries.
    if (m_position >= std::numeric_limits<std::int16_t>::max()) {
        m_prompts.error(kFaceHistoryFailureText);
        return false;
    }
    ++m_position;
    while (int(m_entries.size()) > m_position - 1) {
        deleteSnapshots(m_entries.back());
        m_entries.pop_back();
    }
    m_entries.emplace_back();
    Entry &entry = m_entries.back();
    const int count = std::min(faces.count(), kMaxFaces);
    for (int i = 1; i <= count; ++i) {
        const QImage picture = faces.GetFaceImage(i);
        if (picture.isNull())
            continue; // an empty slot is recorded as empty: nothing to keep
        QString snapshot;
        const bool saved = MakeTempFileName(m_tempFolder, QStringLiteral("BI"), 0, snapshot)
                           && picture.convertToFormat(QImage::Format_RGB32).save(snapshot, "BMP");
        if (!saved) {
            if (!snapshot.isEmpty())
                QFile::remove(snapshot);
            m_prompts.error(kFaceHistoryFailureText);
            return false;
        }
        entry[i - 1] = {snapshot, names[i]};
    }
    return true;
}

bool FaceHistory::stepBack(FacePictureAccess &faces, FacePictureNames &names, const FaceHistoryHooks &hooks)
{
    if (m_position <= 1)
        return false;
    --m_position;
    apply(m_position, faces, names, hooks);
    return true;
}

bool FaceHistory::stepForward(FacePictureAccess &faces, FacePictureNames &names, const FaceHistoryHooks &hooks)
{
    if (m_position >= entryCount())
        return false;
    ++m_position;
    apply(m_position, faces, names, hooks);
    return true;
}

void FaceHistory::apply(int entryNumber, FacePictureAccess &faces, FacePictureNames &names,
                        const FaceHistoryHooks &hooks)
{
    const Entry &entry = m_entries.at(entryNumber - 1);
    const int count = std::min(faces.count(), kMaxFaces);
    for (int i = 1; i <= count; ++i) {
        const Item &item = entry[i - 1];
        // A missing or damaged snapshot leaves the slot empty.
        QImage picture;
        if (FileExists(item.SnapshotFile, &m_prompts))
            picture = QImageReader(item.SnapshotFile).read();
        faces.SetFaceImage(i, picture);
        m_workTextures.remove(i);
        names[i].clear();
        if (!picture.isNull()) {
            m_workTextures.write(i, picture);
            names[i] = facePictureName(i, ExtensionOf(item.PictureName, false));
        }
        if (hooks.RefreshTextures)
            hooks.RefreshTextures(i);
    }
    if (hooks.reapplyModel)
        hooks.reapplyModel();
}

void FaceHistory::deleteSnapshots(const Entry &entry)
{
    for (const Item &item : entry) {
        if (!item.SnapshotFile.isEmpty())
            QFile::remove(item.SnapshotFile);
    }
}

void FaceHistory::cleanUp()
{
    for (const Entry &entry : m_entries)
        deleteSnapshots(entry);
}
