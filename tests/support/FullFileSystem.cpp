#include "support/FullFileSystem.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *kFiller = "/.filler";
const QByteArray kOldBytes = "the picture saved yesterday";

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

UnwritableTargets::UnwritableTargets(const QString &folder, const QString &fileName)
    : m_disk(256 * 1024), m_fifo(folder + QStringLiteral("/pipe-") + fileName)
{
    if (::mkfifo(QFile::encodeName(m_fifo).constData(), 0600) == 0)
        m_targets.push_back({m_fifo, QStringLiteral("is not a regular file")});
    if (!m_disk.isMounted())
        return;
    m_kept = m_disk.path() + QLatin1Char('/') + fileName;
    QFile file(m_kept);
    if (file.open(QIODevice::WriteOnly) && file.write(kOldBytes) == kOldBytes.size()) {
        file.close();
        m_disk.fillUp();
        m_targets.push_back({m_kept, QStringLiteral("No space left on device")});
    }
}

void UnwritableTargets::expectUntouched() const
{
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(m_fifo).constData(), &info), 0) << "the FIFO is gone";
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO was replaced";
    if (m_kept.isEmpty())
        return;
    QFile file(m_kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kOldBytes);
}
