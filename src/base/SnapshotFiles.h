#pragma once
#include <QImage>
#include <QString>
#include <utility>

// History snapshots: BMP pictures in the instance's work folder, named "BI....tmp" by
// MakeTempFileName. The face history and the image documents keep their undo steps in
// them.

// What either history shows when a step cannot be recorded.
inline const QString kUndoFilesFailureText = QStringLiteral(
    "There was an error when trying to save undo temporary files. Verify there's enough free hard disk space.");

// A history snapshot file, deleted when its owner goes: an entry that is dropped, the
// history itself, or the program ending any way but a crash (a crashed run's files go
// with its work folder at the next start).
class SnapshotFile {
public:
    SnapshotFile() = default;
    explicit SnapshotFile(QString path) : m_path(std::move(path)) {}
    ~SnapshotFile();
    SnapshotFile(SnapshotFile &&other) noexcept : m_path(std::exchange(other.m_path, QString())) {}
    SnapshotFile &operator=(SnapshotFile &&other) noexcept;
    SnapshotFile(const SnapshotFile &) = delete;
    SnapshotFile &operator=(const SnapshotFile &) = delete;

    // Empty when there is no file.
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// A new snapshot of picture (kept opaque, 24-bit) in folder, every write checked. An
// empty SnapshotFile, with the reason, when no name could be made or the write failed;
// nothing is left behind then.
SnapshotFile writeSnapshot(const QString &folder, const QImage &picture, QString &reason);

// The picture of a snapshot; null when the file is missing or damaged.
QImage readSnapshot(const QString &path);
