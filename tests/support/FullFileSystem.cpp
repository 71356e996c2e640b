#include "support/FullFileSystem.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const char *kFiller = "/.filler";

} // namespace

FullFileSystem::FullFileSystem(qint64 sizeBytes)
{
    if (::geteuid() != 0) {
        m_skipReason = QStringLiteral("mounting a small file system to fill needs root");
        return;
    }
    const QByteArray target = QFile::encodeName(m_dir.path());
    const QByteArray options = "size=" + QByteArray::number(sizeBytes) + ",mode=0700";
    if (::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        m_skipReason = QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

FullFileSystem::~FullFileSystem()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void FullFileSystem::fillUp()
{
    const QByteArray filler = QFile::encodeName(m_dir.path()) + kFiller;
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray block(4096, '\0');
    while (::write(fd, block.constData(), block.size()) > 0) {
    }
    // Whatever is left is less than a block: fill it byte by byte.
    while (::write(fd, block.constData(), 1) > 0) {
    }
    ::close(fd);
}

void FullFileSystem::makeRoom()
{
    ::unlink((QFile::encodeName(m_dir.path()) + kFiller).constData());
}
