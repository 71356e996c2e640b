#include "base/FileHelpers.h"

#include "base/Prompts.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString FileNameOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString ExtensionOf(const QString &path, bool withDot)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? path : path.mid(dot + 1);
    return withDot ? QLatin1Char('.') + extension : extension;
}

QString ChangeExtension(const QString &path, const QString &extension)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? path : path.left(dot);
    return extension.isEmpty() ? stem : stem + QLatin1Char('.') + extension;
}

QString FolderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString SizeText(std::uint32_t byteCount)
{
    if (byteCount < 1025)
        return QString::number(byteCount) + QStringLiteral(" Bytes");
    double v = byteCount / 1024.0;
    QString unit = QStringLiteral(" Kb");
    if (v > 1024.0) {
        v /= 1024.0;
        unit = QStringLiteral(" Mb");
    }
    QString text = QString::number(v, 'g', 15);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        text.truncate(dot + 3);
    return text + unit;
}

bool FileExists(const QString &path, Prompts *prompts)
{
    if (path.isEmpty())
        return false;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        return true;
    const int error = errno;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV:
    case ENAMETOOLONG:
        return false;
    default:
        break;
    }
    if (prompts) {
        prompts->message({QStringLiteral("Error Number: ") + QString::number(error) + QStringLiteral("\n\r ")
                              + QString::fromLocal8Bit(std::strerror(error)),
                          PromptIcon::Critical, PromptButtons::Ok, QStringLiteral("Error")});
    }
    return false;
}

namespace {

QString tempName(const QString &folder, const QString &prefix, std::uint16_t number)
{
    return folder + QLatin1Char('/') + prefix.left(3) + QString::number(number, 16).toUpper() + QStringLiteral(".tmp");
}

} // namespace

bool MakeTempFileName(const QString &folder, const QString &prefix, std::uint16_t unique, QString &name)
{
    QString dir = folder.isEmpty() ? QDir::tempPath() : folder;
    if (dir.isEmpty())
        return false;
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    if (unique != 0) {
        name = tempName(dir, prefix, unique);
        return true;
    }
    // Like the classic service: start from an arbitrary number and count up until a
    // name can be created exclusively; give up after the whole 16-bit range.
    auto number = static_cast<std::uint16_t>(QRandomGenerator::global()->bounded(1, 0x10000));
    for (int tries = 0; tries < 0xFFFF; ++tries) {
        const QString candidate = tempName(dir, prefix, number);
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            name = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
        number = number == 0xFFFF ? 1 : static_cast<std::uint16_t>(number + 1);
    }
    return false;
}
