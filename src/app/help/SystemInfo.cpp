#include "app/help/SystemInfo.h"

#include "base/AppPaths.h"
#include "base/Settings.h"
#include "scene/Device.h"
#include "scene/gl/GlDevice.h"

#include <QDir>
#include <QGuiApplication>
#include <QSysInfo>
#include <QtGlobal>

SystemInfo SystemInfo::collect(const AppPaths &paths, const SettingsStore &settings, const QString &openGl)
{
    SystemInfo info;
    info.programVersion = QStringLiteral(VANTREL_VERSION);
    info.qtVersion = QString::fromLatin1(qVersion());
    if (info.qtVersion != QLatin1String(QT_VERSION_STR))
        info.qtVersion += QStringLiteral(" (built with %1)").arg(QLatin1String(QT_VERSION_STR));
    info.platform = QStringLiteral("%1, kernel %2 %3, %4, window system \"%5\"")
                        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
                             QSysInfo::currentCpuArchitecture(), QGuiApplication::platformName());
    info.openGl = openGl;
    info.dataFolder = QDir::toNativeSeparators(paths.dataFolder());
    info.workFolder = QDir::toNativeSeparators(paths.workFolder());
    info.templatesFolder = QDir::toNativeSeparators(settings.templateFolder(paths));
    // A store that cannot be used is not read from its file: say why instead of a name.
    info.settingsFile = settings.problem().isEmpty() ? QDir::toNativeSeparators(settings.fileName()) : settings.problem();
    return info;
}

QString SystemInfo::toText() const
{
    const std::pair<const char *, const QString *> lines[] = {
        {"Vantrel version", &programVersion}, {"Qt version", &qtVersion},         {"Platform", &platform},
        {"OpenGL renderer", &openGl},         {"Data folder", &dataFolder},       {"Work folder", &workFolder},
        {"Templates folder", &templatesFolder}, {"Settings file", &settingsFile},
    };
    QString text;
    for (const auto &[name, value] : lines)
        text += QLatin1String(name) + QStringLiteral(": ") + *value + QLatin1Char('\n');
    return text;
}

QString describeRenderDevice(const Device *device)
{
    if (!device)
        return QStringLiteral("none (the render device could not be created)");
    const auto *gl = dynamic_cast<const GlDevice *>(device);
    if (!gl)
        return QStringLiteral("not OpenGL (a device for tests)");
    if (!gl->isValid())
        return QStringLiteral("not usable: %1").arg(gl->failureReason());
    return QStringLiteral("%1, OpenGL %2").arg(gl->rendererName(), gl->versionText());
}
