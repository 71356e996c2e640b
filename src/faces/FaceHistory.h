#pragma once
#include "faces/FaceSlots.h"

#include <QString>
#include <functional>
#include <vector>

class Prompts;

inline const QString kFaceHistoryFailureText = QStringLiteral(
    "There was an error when trying to save undo temporary files. Verify there's enough free hard disk space.");

// What a history step needs from the rest of the program besides the pictures.
struct FaceHistoryHooks {
    // Reloads face i's texture from its work texture (or empties it) and rebuilds the
    // model's geometry: RefreshTextures.
    std::function<void(int index)> RefreshTextures;
    // Applies the current model selection again (captions, thumbnail boxes, geometry,
    // the 3D view panel's defaults), leaving the pictures alone.
    std::function<void()> reapplyModel;
};

// The face history: a linear undo/redo of the pictures of all face slots at once.
// Every entry keeps, per slot, a BMP snapshot in the temporary folder ("BI....tmp") and
// the slot's picture name. Entries dropped by a new recording after stepping back have
// their snapshots deleted at once; the rest go at exit (cleanUp).
class FaceHistory {
public:
    struct Item {
        QString SnapshotFile; // empty when the slot had no picture
        QString PictureName;
    };

    FaceHistory(const AppPaths &paths, Prompts &prompts);
    ~FaceHistory();
    FaceHistory(const FaceHistory &) = delete;
    FaceHistory &operator=(const FaceHistory &) = delete;

    // Records a new entry after the current one from the present slots (TemplateBackup).
    // On failure shows the failure message once and answers false; what was written
    // stays.
    bool TemplateBackup(const FacePictureAccess &faces, const FacePictureNames &names);

    // "U&ndo" / "&Redo": move one entry and apply it to slots 1..count. Do nothing at
    // either end. The answer tells whether a step was made.
    bool stepBack(FacePictureAccess &faces, FacePictureNames &names, const FaceHistoryHooks &hooks);
    bool stepForward(FacePictureAccess &faces, FacePictureNames &names, const FaceHistoryHooks &hooks);

    // Deletes every snapshot of the entries in the history (exit clean-up).
    void cleanUp();

    int HistoryPosition() const { return m_position; }
    int entryCount() const { return int(m_entries.size()); }
    const Item &item(int index, int entry) const { return m_entries.at(entry - 1).at(index - 1); }

private:
    using Entry = std::array<Item, kMaxFaces>;
    void apply(int entry, FacePictureAccess &faces, FacePictureNames &names, const FaceHistoryHooks &hooks);
    static void deleteSnapshots(const Entry &entry);

    QString m_tempFolder;
    WorkTextures m_workTextures;
    Prompts &m_prompts;
    std::vector<Entry> m_entries;
    int m_position = 0;
};
