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
// The same for the part area of picture, without copying it out first.
SnapshotFile writeSnapshot(const QString &folder, const QImage &picture, const QRect &area, QString &reason);

// The picture of a snapshot, Format_RGB32; null when the file is missing or damaged.
QImage readSnapshot(const QString &path);

// The 24-bit BMP file of the part area of picture (its whole when area is empty), as
// snapshots are written. Snapshots of a whole large picture are written on every undo
// step, so this converts rows directly instead of going through the image writer.
QByteArray encodeSnapshot(const QImage &picture, const QRect &area = {});
