#include "base/AppPaths.h"

#include "base/Logging.h"
#include "base/SafeFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>

AppPaths::AppPaths(QString dataFolder, QString workFolder, QString templatesFolder)
    : m_data(std::move(dataFolder)), m_work(std::move(workFolder)), m_templates(std::move(templatesFolder))
{
}

namespace {

QString resolveDataFolder()
{
    const QByteArray overridden = qgetenv("VANTREL_DATA_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(overridden));
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString besideBinary = exeDir + QStringLiteral("/data");
    if (QFileInfo(besideBinary).isDir())
        return besideBinary;
    return QDir::cleanPath(exeDir + QStringLiteral("/../share/vantrel"));
}

} // namespace

AppPaths AppPaths::forUser()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return AppPaths(resolveDataFolder(), QString(), dataHome + QStringLiteral("/Templates"));
}

AppPaths AppPaths::underRoot(const QString &root)
{
    AppPaths paths(root + QStringLiteral("/data"), root + QStringLiteral("/Temp"), root + QStringLiteral("/Templates"));
    QDir().mkpath(paths.m_data);
    paths.ensureFolders();
    return paths;
}

AppPaths AppPaths::withWorkFolder(const QString &workFolder) const
{
    AppPaths copy = *this;
    copy.m_work = workFolder;
    return copy;
}

AppPaths AppPaths::withDataFolder(const QString &dataFolder) const
{
    AppPaths copy = *this;
    copy.m_data = dataFolder;
    return copy;
}

QString AppPaths::dataFile(const QString &name) const
{
    return m_data + QLatin1Char('/') + name;
}

QString AppPaths::workFile(const QString &name) const
{
    return m_work + QLatin1Char('/') + name;
}

bool AppPaths::ensureFolders() const
{
    bool ok = true;
    for (const QString &folder : {m_work, m_templates}) {
        if (!folder.isEmpty() && !QDir().mkpath(folder)) {
            qCWarning(lcBase) << "cannot create folder" << folder;
            ok = false;
        }
    }
    return ok;
}

WorkFolderLease::WorkFolderLease(const QString &baseFolder)
{
    const auto failed = [this](const QString &folder, const QString &reason) {
        m_error = folder + QStringLiteral(": ") + reason;
        qCWarning(lcBase) << "no work folder:" << m_error;
    };
    QDir base(baseFolder);
    errno = 0;
    if (!base.mkpath(QStringLiteral("."))) {
        failed(baseFolder, errno ? systemReason(errno) : QStringLiteral("cannot be created"));
        return;
    }
    // Clear folders of instances that are gone: their lock files are no longer held.
    const QStringList locks = base.entryList({QStringLiteral("*.lock")}, QDir::Files);
    for (const QString &lockName : locks) {
        QLockFile stale(base.filePath(lockName));
        stale.setStaleLockTime(0);
        if (stale.tryLock(0)) {
            QDir(base.filePath(lockName.chopped(5))).removeRecursively();
            stale.unlock(); // removes the lock file
        }
    }
    const QByteArray pattern = QFile::encodeName(base.filePath(QStringLiteral("session-XXXXXX")));
    QByteArray buffer = pattern;
    if (!::mkdtemp(buffer.data())) {
        failed(baseFolder, systemReason(errno));
        return;
    }
    const QString folder = QFile::decodeName(buffer);
    // A folder that takes no file is no work folder: find out now, not at the first face.
    const QString probe = folder + QStringLiteral("/probe.tmp");
    QString reason;
    if (!writeFileAtomically(probe, QByteArrayLiteral("probe"), Durability::Temporary, &reason)) {
        QDir(folder).removeRecursively();
        failed(folder, reason);
        return;
    }
    QFile::remove(probe);
    m_folder = folder;
    m_lock = std::make_unique<QLockFile>(m_folder + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);
    m_lock->tryLock(0);
}

WorkFolderLease::~WorkFolderLease()
{
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
    if (m_lock)
        m_lock->unlock();
}

QString WorkFolderLease::defaultBase()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/Temp");
}
