#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>

// Reading and writing files so that nothing a user keeps is ever lost or cut short.
//
// Writing: every file the program writes goes through AtomicFile (or
// writeFileAtomically). The new contents go to a fresh file beside the target; every
// write is checked, the file is flushed to the disk and only then renamed over the
// target. On any failure the old file stays exactly as it was and errorString() gives
// the system's reason ("No space left on device"). QSaveFile is not used: Qt 6.4's
// commit() can rename a file whose last buffered write failed.
//
// Reading: readRegularFile() opens without blocking, refuses anything that is not a
// regular file (a FIFO would hang the program, a device would never end) and stops at
// a size limit, so no input can make the program wait forever or run out of memory.

// How far a written file must get before commit() answers true.
enum class Durability {
    Kept,      // a file the user keeps (library, pictures): fsync the file and its folder
    Temporary, // a work file (work textures, snapshots): checked writes, no fsync
};

// A file being written. Open it, write to it (it is a QIODevice, so QImage::save and
// copy loops take it), then commit(). Destroying it without commit() leaves the target
// untouched and removes the partial file.
//
// The target may be a symbolic link to a regular file: the file it points to is
// replaced, the link stays. A target that exists and is not a regular file (a folder, a
// FIFO, a device, also through a link) is refused by open(), and never replaced.
class AtomicFile : public QIODevice {
    Q_OBJECT
public:
    explicit AtomicFile(QString targetPath, Durability durability = Durability::Kept);
    ~AtomicFile() override;

    // Opens for writing (mode must be WriteOnly). False with errorString() set when the
    // target cannot be written.
    bool open(OpenMode mode) override;
    bool open() { return open(QIODevice::WriteOnly); }

    // Writes what is still buffered, flushes it to the disk (Kept), sets the target's
    // permissions (the old file's, or the default ones for a new file) and renames it
    // over the target. False, with the old file untouched, on any failure.
    bool commit();
    // Drops what was written; the target stays as it was.
    void discard();

    // The path as given, and the file that commit() replaces (links resolved).
    const QString &targetPath() const { return m_target; }
    const QString &resolvedPath() const { return m_resolved; }

    bool isSequential() const override { return true; }

    // Test seam: the next flush of buffered bytes to the file fails with this errno
    // value (0 clears it), as a full disk or an I/O error would make it.
    static void failNextFlushForTesting(int error);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool fail(const QString &reason);
    bool failWithErrno(int error);
    bool flushBuffer();
    void removePartial();

    QString m_target;
    QString m_resolved;
    QString m_partial;
    Durability m_durability;
    int m_fd = -1;
    bool m_failed = false;
    QByteArray m_buffer;
};

// The system's text for an errno value ("No space left on device").
QString systemReason(int error);

// Writes bytes to path through an AtomicFile. On failure, when reason is given, it gets
// the system's reason; the old file is untouched either way.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, Durability durability = Durability::Kept,
                         QString *reason = nullptr);

// Why path cannot be read as a regular file: empty when it is one (or is a link to one),
// else "does not exist", "is a folder, not a file", "is not a regular file" or the
// system's reason. Never blocks.
QString whyNotRegularFile(const QString &path);

// Reads a whole regular file of at most maxBytes bytes. Refuses (false, reason set)
// folders, FIFOs, devices, sockets, files larger than maxBytes and read errors. Never
// blocks on a FIFO.
bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray &bytes, QString *reason = nullptr);
