#pragma once
#include "base/SnapshotFiles.h"
#include "faces/FaceSlots.h"

#include <QString>
#include <array>
#include <functional>
#include <utility>
#include <vector>

class Prompts;

// The face history: a linear undo/redo of all face slots at once. Every entry keeps,
// per slot, a BMP snapshot in the work folder and the slot's picture name. Entries
// dropped by a new recording after stepping back take their snapshots with them.
class FaceHistory {
public:
    struct Item {
        SnapshotFile snapshot;
        QString PictureName;
    };

    // Snapshots are written into folder (the instance's work folder).
    FaceHistory(QString folder, Prompts &prompts);
    FaceHistory(const FaceHistory &) = delete;
    FaceHistory &operator=(const FaceHistory &) = delete;

    // Records a new entry after the current one from the present slots (TemplateBackup).
    // On failure shows the failure message once and answers false; what was written
    // stays.
    bool TemplateBackup(const FaceSlots &faceSlots);

    // "U&ndo" / "&Redo": move one entry, apply it to slots 1..count() and then
    // reapplyModel (the current model selection again, pictures left alone). Do nothing
    // at either end. The answer tells whether a step was made. A slot whose work texture
    // cannot be written stays as it was, and the failure is shown once.
    bool stepBack(FaceSlots &faceSlots, const std::function<void()> &reapplyModel = {});
    bool stepForward(FaceSlots &faceSlots, const std::function<void()> &reapplyModel = {});

    // Drops every entry and its snapshots (exit clean-up).
    void cleanUp();

    // Whether "U&ndo" / "&Redo" would make a step.
    bool canStepBack() const { return m_position > 1; }
    bool canStepForward() const { return m_position < entryCount(); }

    int HistoryPosition() const { return m_position; }
    int entryCount() const { return int(m_entries.size()); }
    const Item &item(int index, int entry) const { return m_entries.at(size_t(entry - 1)).at(size_t(index - 1)); }

private:
    using Entry = std::array<Item, kMaxFaces>;
    void apply(int entry, FaceSlots &faceSlots, const std::function<void()> &reapplyModel);

    QString m_folder;
    Prompts &m_prompts;
    std::vector<Entry> m_entries;
    int m_position = 0;
};
