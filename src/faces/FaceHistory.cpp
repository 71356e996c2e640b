/*
 * Keeps a list of whole-slot snapshots and a 1-based current position. TemplateBackup cuts off
 * everything after the position and appends a fresh entry. stepBack and stepForward move the
 * position, and apply copies that entry's snapshots back onto the slots. Position 0 means nothing
 * is recorded; entry 1 is the oldest state and cannot be stepped behind.
 */
#include "faces/FaceHistory.h"

#include "base/FileHelpers.h"
#include "base/Logging.h"
#include "base/Prompts.h"

#include <limits>

FaceHistory::FaceHistory(QString folder, Prompts &prompts) : m_folder(std::move(folder)), m_prompts(prompts)
{
}

bool FaceHistory::TemplateBackup(const FaceSlots &faceSlots)
{
    // The position is a 16-bit number: the history ends at 32767 entries.
    if (m_position >= std::numeric_limits<std::int16_t>::max()) {
        m_prompts.error(kUndoFilesFailureText);
        return false;
    }
    ++m_position;
    // Example: five entries at position 3 after two undos. The position becomes 4, the vector
    // shrinks to 3 and the new entry becomes the fourth, so the old fourth and fifth are gone.
    m_entries.resize(size_t(m_position - 1)); // later entries go, and their snapshots
    m_entries.emplace_back();
    Entry &entry = m_entries.back();
    for (int i = 1; i <= std::min(faceSlots.count(), kMaxFaces); ++i) {
        const QImage picture = faceSlots.picture(i);
        if (picture.isNull())
            continue; // an empty slot is recorded as empty: nothing to keep
        QString reason;
        SnapshotFile snapshot = writeSnapshot(m_folder, picture, reason);
        if (snapshot.path().isEmpty()) {
            qCWarning(lcFaces) << "history snapshot not written:" << reason;
            m_prompts.error(kUndoFilesFailureText);
            return false;
        }
        // Slots count from 1 while the entry array counts from 0, hence i - 1.
        entry[size_t(i - 1)] = {std::move(snapshot), faceSlots.pictureName(i)};
    }
    return true;
}

bool FaceHistory::stepBack(FaceSlots &faceSlots, const std::function<void()> &reapplyModel)
{
    if (m_position <= 1)
        return false;
    --m_position;
    apply(m_position, faceSlots, reapplyModel);
    return true;
}

bool FaceHistory::stepForward(FaceSlots &faceSlots, const std::function<void()> &reapplyModel)
{
    if (m_position >= entryCount())
        return false;
    ++m_position;
    apply(m_position, faceSlots, reapplyModel);
    return true;
}

void FaceHistory::apply(int entryNumber, FaceSlots &faceSlots, const std::function<void()> &reapplyModel)
{
    const Entry &entry = m_entries.at(size_t(entryNumber - 1));
    QStringList failures;
    for (int i = 1; i <= std::min(faceSlots.count(), kMaxFaces); ++i) {
        const Item &item = entry[size_t(i - 1)];
        // A missing or damaged snapshot leaves the slot empty.
        QImage picture;
        if (FileExists(item.snapshot.path(), &m_prompts))
            picture = readSnapshot(item.snapshot.path());
        // A null picture means the snapshot was missing or unreadable. Otherwise the picture is
        // renamed Face<i> with the extension ExtensionOf takes from the recorded name, so the name
        // matches its slot number.
        if (picture.isNull()) {
            faceSlots.clearFace(i);
        } else if (const SlotResult set = faceSlots.setFace(i, picture, facePictureName(i, ExtensionOf(item.PictureName, false)));
                   !set) {
            failures << set.error;
        }
    }
    // Failures from all slots are gathered into one message, and reapplyModel still runs
    // afterwards.
    if (!failures.isEmpty())
        m_prompts.error(kWorkTextureFailureText, failures.join(QLatin1Char('\n')));
    if (reapplyModel)
        reapplyModel();
}

void FaceHistory::cleanUp()
{
    m_entries.clear();
    // Position 0 makes both step checks fail and makes the next TemplateBackup record entry 1.
    m_position = 0;
}
