#include "faces/TemplateLibrary.h"

#include "base/Logging.h"
#include "base/SafeFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray countBytes(qint32 count)
{
    QByteArray raw(4, Qt::Uninitialized);
    qToLittleEndian(count, raw.data());
    return raw;
}

QString kindOf(mode_t mode)
{
    return S_ISDIR(mode) ? QStringLiteral("it is a folder, not a file") : QStringLiteral("it is not a regular file");
}

// Opens path for reading only when it is a regular file (or a link to one). The open
// does not block, so a FIFO named as the library is refused at once instead of
// hanging the program. why gets the reason on failure; missing is set when there is
// no file at all.
bool openRegularFile(QFile &file, const QString &path, QString &why, bool *missing = nullptr)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (missing)
            *missing = errno == ENOENT;
        why = errno == ENOENT ? QStringLiteral("it does not exist") : systemReason(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = kindOf(info.st_mode);
        ::close(fd);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        why = file.errorString();
        ::close(fd);
        return false;
    }
    return true;
}

// Copies length bytes at offset of source to the end of target, a megabyte at a time,
// so rewriting a large library never holds it in memory. why gets the failing side's
// reason.
bool copyRange(QFile &source, qint64 offset, qint64 length, QIODevice &target, QString &why)
{
    if (!source.seek(offset)) {
        why = source.errorString();
        return false;
    }
    QByteArray chunk;
    while (length > 0) {
        const qint64 part = std::min<qint64>(length, 1 << 20);
        chunk.resize(part);
        if (source.read(chunk.data(), part) != part) {
            why = QStringLiteral("reading it failed: %1").arg(source.errorString());
            return false;
        }
        if (target.write(chunk) != part) {
            why = target.errorString();
            return false;
        }
        length -= part;
    }
    return true;
}

bool writeAllAt(int fd, const QByteArray &bytes, qint64 offset)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::pwrite(fd, data, static_cast<size_t>(left), static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
        offset += written;
    }
    return true;
}

qint64 endOf(const TemplateIndexEntry &entry)
{
    return entry.start + entry.length;
}

TemplateStatus writeFailed(const QString &path, const QString &why)
{
    qCDebug(lcFaces) << "template library" << path << "not written:" << why;
    return {TemplateError::WriteFailed, QStringLiteral("The template library \"%1\" could not be written: %2.").arg(path, why)};
}

} // namespace

// The exclusive lock every change of the library holds. flock() goes on a file of its
// own beside the library: the library itself is replaced by a rename, and a lock on
// the old file would not stop a writer that opens the new one. The lock file stays
// (removing it would let two writers lock two different files); closing releases the
// lock, also when the process dies.
class TemplateLibrary::Lock {
public:
    Lock() = default;
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;
    ~Lock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    TemplateStatus acquire(const QString &libraryPath, const QString &lockPath, std::chrono::milliseconds timeout,
                           const std::function<void(bool)> &waitHook)
    {
        m_fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno == ENOENT)
            return writeFailed(libraryPath, QStringLiteral("its folder does not exist"));
        if (m_fd < 0)
            return writeFailed(libraryPath, QStringLiteral("its lock file \"%1\" cannot be made: %2").arg(lockPath, systemReason(errno)));
        // Polled rather than a blocking flock(), so a program that never lets go cannot
        // make this one wait for ever.
        QElapsedTimer waited;
        waited.start();
        bool waiting = false;
        struct WaitEnd {
            const std::function<void(bool)> &hook;
            const bool &waiting;
            ~WaitEnd()
            {
                if (waiting && hook)
                    hook(false);
            }
        } waitEnd{waitHook, waiting};
        for (;;) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
                return TemplateStatus::ok();
            if (errno != EWOULDBLOCK && errno != EINTR)
                return writeFailed(libraryPath, QStringLiteral("its lock file \"%1\" cannot be locked: %2").arg(lockPath, systemReason(errno)));
            if (waited.elapsed() >= timeout.count())
                return {TemplateError::Busy,
                        QStringLiteral("The template library \"%1\" is being changed by another program; nothing was changed. Try again in a moment.")
                            .arg(libraryPath)};
            if (!waiting) {
                waiting = true;
                if (waitHook)
                    waitHook(true);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    int m_fd = -1;
};

TemplateLibrary::TemplateLibrary(QString libraryPath, QString workFolder)
    : m_path(std::move(libraryPath))
    , m_workFolder(std::move(workFolder))
{
}

QString TemplateLibrary::backupPath() const
{
    return m_workFolder + QStringLiteral("/template.bak");
}

QString TemplateLibrary::lockPath() const
{
    // Two programs reaching one library through different links share one lock.
    const QString real = QFileInfo(m_path).canonicalFilePath();
    return (real.isEmpty() ? m_path : real) + QStringLiteral(".lock");
}

TemplateStatus TemplateLibrary::reload()
{
    return load(false);
}

TemplateStatus TemplateLibrary::reloadExisting()
{
    return load(true);
}

TemplateStatus TemplateLibrary::load(bool mustExist)
{
    m_index.clear();
    m_damaged = false;
    QFile file;
    QString problem;
    bool missing = false;
    if (!openRegularFile(file, m_path, problem, &missing)) {
        if (missing && !mustExist)
            return TemplateStatus::ok();
        m_damaged = !missing;
        qCDebug(lcFaces) << "template library" << m_path << "refused:" << problem;
        if (missing)
            return {TemplateError::Missing, QStringLiteral("The template library \"%1\" does not exist.").arg(m_path)};
        return {TemplateError::NotAFile, QStringLiteral("The template library \"%1\" cannot be used: %2.").arg(m_path, problem)};
    }
    TemplateReader reader(file);
    if (std::optional<QList<TemplateIndexEntry>> entries = reader.readIndex()) {
        m_index = std::move(*entries);
        return TemplateStatus::ok();
    }
    m_damaged = true;
    qCDebug(lcFaces) << "template library" << m_path << "refused:" << reader.error();
    return {TemplateError::Damaged,
            QStringLiteral("The template library \"%1\" is damaged and cannot be used: %2.").arg(m_path, reader.error())};
}

QList<int> TemplateLibrary::positionsNamed(const QString &name) const
{
    QList<int> positions;
    for (int i = 0; i < m_index.size(); ++i) {
        if (m_index[i].name == name)
            positions.append(i);
    }
    return positions;
}

std::optional<TemplateRecord> TemplateLibrary::readRecord(int position, TemplateStatus *status) const
{
    auto failWith = [&](TemplateStatus failure) -> std::optional<TemplateRecord> {
        if (status)
            *status = std::move(failure);
        return std::nullopt;
    };
    if (position < 0 || position >= m_index.size())
        return failWith({TemplateError::NoSuchTemplate, QStringLiteral("There is no template number %1.").arg(position + 1)});
    QFile file;
    QString problem;
    if (!openRegularFile(file, m_path, problem))
        return failWith({TemplateError::NotAFile,
                         QStringLiteral("The template library \"%1\" cannot be read: %2.").arg(m_path, problem)});
    TemplateReader reader(file);
    qint64 length = 0;
    std::optional<TemplateRecord> record = reader.readRecord(m_index[position].start, &length);
    if (!record || length != m_index[position].length)
        return failWith({TemplateError::Damaged,
                         QStringLiteral("The template library \"%1\" has changed or is damaged: %2.")
                             .arg(m_path, record ? QStringLiteral("the record has a different size") : reader.error())});
    if (status)
        *status = TemplateStatus::ok();
    return record;
}

// A change starts from the library as it is under the lock: whatever another program
// wrote before is read, and nothing can be written between this read and the change.
// A library that cannot be read (folder, FIFO, damaged) is refused before a lock file
// is made beside it.
TemplateStatus TemplateLibrary::lockAndReload(Lock &lock)
{
    if (TemplateStatus status = load(false); !status)
        return status;
    if (TemplateStatus status = lock.acquire(m_path, lockPath(), m_lockTimeout, m_waitHook); !status)
        return status;
    return load(false);
}

void TemplateLibrary::reached(TemplateWriteStage stage) const
{
    if (m_stageHook)
        m_stageHook(stage);
}

TemplateStatus TemplateLibrary::store(const TemplateRecord &record, std::optional<int> overwritePosition)
{
    const std::optional<QByteArray> bytes = encodeTemplateRecord(record);
    if (!bytes)
        return {TemplateError::NameNotStorable,
                QStringLiteral("The template name \"%1\" or one of its picture names has characters a template cannot store.")
                    .arg(printableTemplateText(record.name))};
    std::optional<TemplateIndexEntry> chosen;
    if (overwritePosition) {
        if (*overwritePosition < 0 || *overwritePosition >= m_index.size())
            return {TemplateError::NoSuchTemplate, QStringLiteral("There is no template number %1.").arg(*overwritePosition + 1)};
        chosen = m_index[*overwritePosition];
    }
    Lock lock;
    if (TemplateStatus status = lockAndReload(lock); !status)
        return status;
    TemplateStatus status;
    if (chosen) {
        // The caller chose to overwrite one template; when another program has changed
        // or moved it since, the choice no longer holds.
        if (*overwritePosition >= m_index.size() || m_index[*overwritePosition] != *chosen)
            return {TemplateError::Changed,
                    QStringLiteral("The template library \"%1\" was changed by another program: template %2 is no longer the \"%3\" "
                                   "chosen for overwriting. Nothing was saved.")
                        .arg(m_path)
                        .arg(*overwritePosition + 1)
                        .arg(printableTemplateText(chosen->name))};
        status = replace(*overwritePosition, *bytes);
    } else if (m_index.isEmpty()) {
        status = createWith(*bytes);
    } else {
        status = append(*bytes);
    }
    if (!status)
        return status;
    return load(false);
}

TemplateStatus TemplateLibrary::remove(const QList<int> &positions)
{
    QStringList names;
    for (const int position : positions) {
        if (position < 0 || position >= m_index.size())
            return {TemplateError::NoSuchTemplate, QStringLiteral("There is no template number %1.").arg(position + 1)};
        names.append(m_index[position].name);
    }
    Lock lock;
    if (TemplateStatus status = lockAndReload(lock); !status)
        return status;
    // Every record carrying a removed name goes, wherever it is now, and the count
    // written is the number of records actually kept.
    QList<int> keep;
    for (int i = 0; i < m_index.size(); ++i) {
        if (!names.contains(m_index[i].name))
            keep.append(i);
    }
    if (keep.size() == m_index.size())
        return TemplateStatus::ok(); // another program removed them already
    if (TemplateStatus status = makeBackup(); !status)
        return status;
    if (keep.isEmpty()) {
        QFile file(m_path);
        if (!file.remove())
            return {TemplateError::WriteFailed,
                    QStringLiteral("The template library \"%1\" could not be deleted: %2.").arg(m_path, file.errorString())};
        return load(false);
    }
    if (TemplateStatus status = rewriteKeeping(keep); !status)
        return status;
    return load(false);
}

// The copy is written like the library itself, so a failed copy leaves an earlier
// "template.bak" as it was.
TemplateStatus TemplateLibrary::makeBackup() const
{
    const QString backup = backupPath();
    auto failed = [&](const QString &why) -> TemplateStatus {
        return {TemplateError::WriteFailed,
                QStringLiteral("The template library could not be copied to \"%1\": %2. Nothing was changed.").arg(backup, why)};
    };
    QFile source;
    QString why;
    if (!openRegularFile(source, m_path, why))
        return failed(why);
    AtomicFile target(backup, Durability::Kept);
    if (!target.open())
        return failed(target.errorString());
    if (!copyRange(source, 0, source.size(), target, why))
        return failed(why);
    if (!target.commit())
        return failed(target.errorString());
    return TemplateStatus::ok();
}

TemplateStatus TemplateLibrary::createWith(const QByteArray &record)
{
    AtomicFile target(m_path, Durability::Kept);
    if (!target.open() || target.write(countBytes(1)) != 4 || target.write(record) != record.size())
        return writeFailed(m_path, target.errorString());
    reached(TemplateWriteStage::NewFileWritten);
    if (!target.commit())
        return writeFailed(m_path, target.errorString());
    return TemplateStatus::ok();
}

// Appending touches no existing record: the record goes after the last one (over any
// leftover bytes, which the format ignores), and only then does the count include it.
// A failed write (a full disk) cuts the file back to its old size, so the library is
// left as it was.
TemplateStatus TemplateLibrary::append(const QByteArray &record)
{
    if (m_index.size() >= std::numeric_limits<qint32>::max())
        return writeFailed(m_path, QStringLiteral("it holds too many templates"));
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return writeFailed(m_path, systemReason(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const QString why = kindOf(info.st_mode);
        ::close(fd);
        return writeFailed(m_path, why);
    }
    const qint64 at = endOf(m_index.last());
    auto failed = [&] {
        const int error = errno;
        if (at + record.size() > info.st_size && ::ftruncate(fd, info.st_size) == 0)
            ::fsync(fd);
        ::close(fd);
        return writeFailed(m_path, systemReason(error));
    };
    if (!writeAllAt(fd, record, at) || ::fsync(fd) != 0)
        return failed();
    reached(TemplateWriteStage::RecordAppended);
    const QByteArray count = countBytes(static_cast<qint32>(m_index.size() + 1));
    if (!writeAllAt(fd, count, 0) || ::fsync(fd) != 0)
        return failed();
    if (::close(fd) != 0)
        return writeFailed(m_path, systemReason(errno));
    return TemplateStatus::ok();
}

// Writes the new library beside the old one with write(source, target, why), the old
// one open as source, and renames it over the old only once it is complete.
TemplateStatus TemplateLibrary::rewrite(const std::function<bool(QFile &source, AtomicFile &target, QString &why)> &write)
{
    QFile source;
    QString why;
    if (!openRegularFile(source, m_path, why))
        return writeFailed(m_path, why);
    AtomicFile target(m_path, Durability::Kept);
    if (!target.open())
        return writeFailed(m_path, target.errorString());
    if (!write(source, target, why))
        return writeFailed(m_path, why);
    reached(TemplateWriteStage::NewFileWritten);
    if (!target.commit())
        return writeFailed(m_path, target.errorString());
    return TemplateStatus::ok();
}

// The new library is the count, the records before the replaced one, the new record,
// and the records after the old one. Leftover bytes after the last record are not
// carried over.
TemplateStatus TemplateLibrary::replace(int position, const QByteArray &record)
{
    if (TemplateStatus status = makeBackup(); !status)
        return status;
    const TemplateIndexEntry &replaced = m_index[position];
    const qint64 restStart = endOf(replaced);
    const qint64 restLength = endOf(m_index.last()) - restStart;
    const auto count = static_cast<qint32>(m_index.size());
    const TemplateStatus status = rewrite([&](QFile &source, AtomicFile &target, QString &why) {
        auto written = [&](const QByteArray &bytes) {
            if (target.write(bytes) == bytes.size())
                return true;
            why = target.errorString();
            return false;
        };
        return written(countBytes(count)) && copyRange(source, kTemplateHeaderSize, replaced.start - kTemplateHeaderSize, target, why)
            && written(record) && copyRange(source, restStart, restLength, target, why);
    });
    if (status)
        QFile::remove(backupPath());
    return status;
}

TemplateStatus TemplateLibrary::rewriteKeeping(const QList<int> &keep)
{
    return rewrite([&](QFile &source, AtomicFile &target, QString &why) {
        if (target.write(countBytes(static_cast<qint32>(keep.size()))) != 4) {
            why = target.errorString();
            return false;
        }
        for (const int i : keep) {
            if (!copyRange(source, m_index[i].start, m_index[i].length, target, why))
                return false;
        }
        return true;
    });
}
