#include "base/SafeFiles.h"

#include <QFile>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes gathered before they go to the file in one write.
constexpr qsizetype kBufferSize = 256 * 1024;

int g_failNextFlush = 0;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// A name with characters the file system's encoding cannot hold (a lone surrogate, for
// instance) would be written or read under another name.
bool isEncodable(const QString &path)
{
    return QFile::decodeName(encoded(path)) == path;
}

const QString kNotEncodable = QStringLiteral("the name is not valid in the file system's encoding");

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString kindReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("is a folder, not a file");
    return QStringLiteral("is not a regular file");
}

mode_t defaultFileMode()
{
    // umask can only be read by setting it; the program has a single thread here.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const char *data, qsizetype size, int &error)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        if (written == 0) {
            error = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

void syncFolder(const QString &folder)
{
    // Makes the rename itself durable. Some file systems refuse fsync on a folder;
    // the file's own data is already on the disk then, so that is not a failure.
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

AtomicFile::AtomicFile(QString targetPath, Durability durability)
    : m_target(std::move(targetPath)), m_durability(durability)
{
}

AtomicFile::~AtomicFile()
{
    removePartial();
}

void AtomicFile::failNextFlushForTesting(int error)
{
    g_failNextFlush = error;
}

bool AtomicFile::fail(const QString &reason)
{
    m_failed = true;
    setErrorString(reason);
    return false;
}

bool AtomicFile::failWithErrno(int error)
{
    return fail(systemReason(error));
}

bool AtomicFile::open(OpenMode mode)
{
    if (isOpen() || (mode & ~(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) != 0
        || !(mode & QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot be opened in this mode"));
    m_failed = false;
    if (m_target.isEmpty())
        return fail(QStringLiteral("no file name was given"));
    if (!isEncodable(m_target))
        return fail(kNotEncodable);

    m_resolved = m_target;
    struct stat link {};
    if (::lstat(encoded(m_target).constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char *real = ::realpath(encoded(m_target).constData(), nullptr);
        if (!real)
            return fail(QStringLiteral("is a symbolic link to nothing"));
        m_resolved = QFile::decodeName(real);
        std::free(real);
    }

    mode_t fileMode = defaultFileMode();
    struct stat info {};
    if (::stat(encoded(m_resolved).constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return fail(kindReason(info.st_mode));
        fileMode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        return failWithErrno(errno);
    }

    const QString name = m_resolved.mid(m_resolved.lastIndexOf(QLatin1Char('/')) + 1);
    QByteArray pattern = encoded(folderOf(m_resolved) + QStringLiteral("/.") + name + QStringLiteral(".XXXXXX"));
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0)
        return failWithErrno(errno);
    m_partial = QFile::decodeName(pattern);
    if (::fchmod(m_fd, fileMode) != 0) {
        const int error = errno;
        removePartial();
        return failWithErrno(error);
    }
    m_buffer.clear();
    m_buffer.reserve(kBufferSize);
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 AtomicFile::readData(char *, qint64)
{
    return -1;
}

qint64 AtomicFile::writeData(const char *data, qint64 size)
{
    if (m_failed || m_fd < 0)
        return -1;
    if (m_buffer.size() + size > kBufferSize && !flushBuffer())
        return -1;
    if (size >= kBufferSize) {
        int error = 0;
        if (!writeAll(m_fd, data, static_cast<qsizetype>(size), error)) {
            failWithErrno(error);
            return -1;
        }
        return size;
    }
    m_buffer.append(data, static_cast<qsizetype>(size));
    return size;
}

bool AtomicFile::flushBuffer()
{
    if (g_failNextFlush != 0) {
        const int error = g_failNextFlush;
        g_failNextFlush = 0;
        return failWithErrno(error);
    }
    int error = 0;
    if (!writeAll(m_fd, m_buffer.constData(), m_buffer.size(), error))
        return failWithErrno(error);
    m_buffer.clear();
    return true;
}

bool AtomicFile::commit()
{
    if (m_fd < 0 || m_failed) {
        if (!m_failed)
            fail(QStringLiteral("the file was not open"));
        removePartial();
        QIODevice::close();
        return false;
    }
    bool ok = flushBuffer();
    if (ok && m_durability == Durability::Kept && ::fsync(m_fd) != 0)
        ok = failWithErrno(errno);
    // close() can be the first to report a failed write on some file systems.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && ok)
        ok = failWithErrno(errno);
    if (ok && ::rename(encoded(m_partial).constData(), encoded(m_resolved).constData()) != 0)
        ok = failWithErrno(errno);
    if (ok) {
        m_partial.clear();
        if (m_durability == Durability::Kept)
            syncFolder(folderOf(m_resolved));
    }
    removePartial();
    QIODevice::close();
    return ok;
}

void AtomicFile::discard()
{
    removePartial();
    QIODevice::close();
}

void AtomicFile::removePartial()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_partial.isEmpty()) {
        ::unlink(encoded(m_partial).constData());
        m_partial.clear();
    }
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, Durability durability, QString *reason)
{
    AtomicFile file(path, durability);
    const bool ok = file.open() && file.write(bytes) == bytes.size() && file.commit();
    if (!ok && reason)
        *reason = file.errorString();
    return ok;
}

QString whyNotRegularFile(const QString &path)
{
    if (path.isEmpty())
        return QStringLiteral("no file name was given");
    if (!isEncodable(path))
        return kNotEncodable;
    struct stat info {};
    if (::stat(encoded(path).constData(), &info) != 0)
        return errno == ENOENT ? QStringLiteral("does not exist") : systemReason(errno);
    return S_ISREG(info.st_mode) ? QString() : kindReason(info.st_mode);
}

bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray &bytes, QString *reason)
{
    auto refuse = [&](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    bytes.clear();
    if (path.isEmpty())
        return refuse(QStringLiteral("no file name was given"));
    if (!isEncodable(path))
        return refuse(kNotEncodable);
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(errno == ENOENT ? QStringLiteral("does not exist") : systemReason(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return refuse(systemReason(errno));
    if (!S_ISREG(info.st_mode))
        return refuse(kindReason(info.st_mode));
    if (info.st_size > maxBytes)
        return refuse(QStringLiteral("is larger than %1 bytes").arg(maxBytes));
    bytes.resize(static_cast<qsizetype>(info.st_size));
    qsizetype done = 0;
    for (;;) {
        if (done == bytes.size()) {
            // The file may have grown since fstat: read on in small steps, to the limit.
            if (done >= maxBytes + 1)
                break;
            bytes.resize(std::min<qint64>(done + 65536, maxBytes + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return refuse(systemReason(errno));
        }
        if (got == 0)
            break;
        done += got;
    }
    if (done > maxBytes)
        return refuse(QStringLiteral("is larger than %1 bytes").arg(maxBytes));
    bytes.truncate(done);
    return true;
}
