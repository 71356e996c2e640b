#pragma once
#include "faces/TemplateFormat.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QFile;
class QSaveFile;

enum class TemplateError {
    None,
    Damaged,         // the file is not a readable library; nothing is written to it
    NoSuchTemplate,  // a position or name that the index does not have
    NameNotStorable, // a name or face name the file cannot hold
    WriteFailed,     // the library (or its backup) could not be written
};

struct TemplateStatus {
    TemplateError error = TemplateError::None;
    QString message; // one sentence for the user; empty on success

    explicit operator bool() const { return error == TemplateError::None; }
    static TemplateStatus ok() { return {}; }
};

// Points where a rewrite can be stopped in tests, to show that a process killed there
// leaves a complete library: the old one or the new one.
enum class TemplateWriteStage {
    RecordAppended,  // append: the new record is on disk, the count not yet raised
    NewFileWritten,  // rewrite: the new library is complete beside the old, not yet renamed
};

// The template library file at one path: its index (TemplateIndex, entries in file
// order; list position k of the templates dialog is index()[k]) and the operations
// that change it. Reading never trusts the file (see TemplateReader); changing it never
// leaves a damaged library behind:
//  - a new template is appended after the last record, and the count is raised only
//    once the record is on disk;
//  - an overwrite or a delete builds the whole new library beside the old one and
//    renames it over the old only when it is complete.
// Before an overwrite or delete the old library is copied to the work folder's
// "template.bak"; an overwrite deletes that copy when it succeeds, a delete leaves it.
class TemplateLibrary {
public:
    TemplateLibrary(QString libraryPath, QString workFolder);

    const QString &path() const { return m_path; }

    // LoadTemplateIndex: re-reads the index. A missing file is an empty library. A file
    // that cannot be read leaves the index empty and returns Damaged; writes are then
    // refused until the file reads again. store() and remove() also refuse (Damaged)
    // when the file no longer matches the index, and leave the index re-read.
    TemplateStatus reload();
    const QList<TemplateIndexEntry> &index() const { return m_index; }
    bool isDamaged() const { return m_damaged; }

    // Positions (0-based) of the entries named exactly name (case-sensitive).
    QList<int> positionsNamed(const QString &name) const;

    // The complete record at list position, read and checked.
    std::optional<TemplateRecord> readRecord(int position, TemplateStatus *status = nullptr) const;

    // Stores record as a new template (overwritePosition empty) or in place of the
    // template at overwritePosition. Records after an overwritten one follow the new
    // record directly, whatever its length. Reloads the index on success.
    TemplateStatus store(const TemplateRecord &record, std::optional<int> overwritePosition);

    // Removes every template whose name equals the name of one of the given positions.
    // When none is left the library file is deleted. Reloads the index.
    TemplateStatus remove(const QList<int> &positions);

    // Test seam: called at each TemplateWriteStage of a write.
    void setStageHook(std::function<void(TemplateWriteStage)> hook) { m_stageHook = std::move(hook); }

    // The work folder's backup of the library, "template.bak".
    QString backupPath() const;

private:
    TemplateStatus refuseWhenChanged();
    TemplateStatus createWith(const QByteArray &record);
    TemplateStatus append(const QByteArray &record);
    TemplateStatus replace(int position, const QByteArray &record);
    TemplateStatus rewriteKeeping(const QList<int> &keep);
    TemplateStatus rewrite(const std::function<bool(QFile &source, QSaveFile &target)> &write);
    TemplateStatus makeBackup() const;
    void reached(TemplateWriteStage stage) const;

    QString m_path;
    QString m_workFolder;
    QList<TemplateIndexEntry> m_index;
    bool m_damaged = false;
    std::function<void(TemplateWriteStage)> m_stageHook;
};
