#pragma once
#include "faces/TemplateFormat.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

class AtomicFile;
class QFile;

enum class TemplateError {
    None,
    Missing,         // there is no library file where one is needed (reloadExisting)
    NotAFile,        // the path is a folder, FIFO or device, or cannot be opened
    Damaged,         // the file is not a readable library; nothing is written to it
    NoSuchTemplate,  // a position or name that the index does not have
    NameNotStorable, // a name or face name the file cannot hold
    Changed,         // the template chosen for overwriting was changed by another program
    Busy,            // another program kept the library locked; nothing was written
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
// leaves a damaged library behind, also on a full disk:
//  - a new template is appended after the last record, and the count is raised only
//    once the record is on disk; a failed append cuts the file back to its old size;
//  - an overwrite or a delete builds the whole new library beside the old one and
//    renames it over the old only when it is complete (AtomicFile).
// Before an overwrite or delete the old library is copied to the work folder's
// "template.bak"; an overwrite deletes that copy when it succeeds, a delete leaves it.
//
// Several programs may write one library: every change holds an exclusive lock on
// "<library>.lock" beside it from re-reading the file to the last write, and works on
// the file as it is then. A new template is added and templates are deleted by name
// whatever else changed; an overwrite is refused (Changed) when the template at its
// position is no longer the one the caller chose.
class TemplateLibrary {
public:
    // How long a change waits for another program's lock before giving up (Busy).
    static constexpr std::chrono::milliseconds kDefaultLockTimeout{5000};

    TemplateLibrary(QString libraryPath, QString workFolder);

    const QString &path() const { return m_path; }

    // LoadTemplateIndex: re-reads the index. A missing file is an empty library. A
    // folder, FIFO or device is refused at once (NotAFile), without reading from it. A
    // file that cannot be read leaves the index empty and returns Damaged; writes are
    // then refused until the file reads again.
    TemplateStatus reload();
    // The same, for commands that need a library: a missing file is Missing.
    TemplateStatus reloadExisting();
    const QList<TemplateIndexEntry> &index() const { return m_index; }
    bool isDamaged() const { return m_damaged; }

    // Positions (0-based) of the entries named exactly name (case-sensitive).
    QList<int> positionsNamed(const QString &name) const;

    // The complete record at list position, read and checked.
    std::optional<TemplateRecord> readRecord(int position, TemplateStatus *status = nullptr) const;

    // Stores record as a new template (overwritePosition empty) or in place of the
    // template at overwritePosition of index(). Records after an overwritten one follow
    // the new record directly, whatever its length. The index is re-read in every case,
    // so a refusal leaves it showing the file as it is.
    TemplateStatus store(const TemplateRecord &record, std::optional<int> overwritePosition);

    // Removes every template whose name equals the name of one of the given positions
    // of index(), from the file as it is now. When none is left the library file is
    // deleted. Reloads the index.
    TemplateStatus remove(const QList<int> &positions);

    // How long store() and remove() wait for another program's lock.
    void setLockTimeout(std::chrono::milliseconds timeout) { m_lockTimeout = timeout; }
    // Called with true when a change starts waiting for another program's lock and with
    // false when the wait ends (the templates dialog shows the busy pointer meanwhile).
    void setLockWaitHook(std::function<void(bool waiting)> hook) { m_waitHook = std::move(hook); }

    // Test seam: called at each TemplateWriteStage of a write.
    void setStageHook(std::function<void(TemplateWriteStage)> hook) { m_stageHook = std::move(hook); }

    // The work folder's backup of the library, "template.bak".
    QString backupPath() const;
    // The file whose lock every change holds: the library's path (links resolved) + ".lock".
    QString lockPath() const;

private:
    class Lock;

    TemplateStatus load(bool mustExist);
    TemplateStatus lockAndReload(Lock &lock);
    TemplateStatus createWith(const QByteArray &record);
    TemplateStatus append(const QByteArray &record);
    TemplateStatus replace(int position, const QByteArray &record);
    TemplateStatus rewriteKeeping(const QList<int> &keep);
    TemplateStatus rewrite(const std::function<bool(QFile &source, AtomicFile &target, QString &why)> &write);
    TemplateStatus makeBackup() const;
    void reached(TemplateWriteStage stage) const;

    QString m_path;
    QString m_workFolder;
    QList<TemplateIndexEntry> m_index;
    bool m_damaged = false;
    std::chrono::milliseconds m_lockTimeout = kDefaultLockTimeout;
    std::function<void(bool)> m_waitHook;
    std::function<void(TemplateWriteStage)> m_stageHook;
};
