// Vantrel's start-up: folders, settings, prompts, then the main window and Qt's event
// loop, which is the program's main loop. Closing the main window ends it.
#include "app/AppContext.h"
#include "app/DocumentWorkspace.h"
#include "app/LaunchArguments.h"
#include "app/QtPrompts.h"
#include "app/WorkFolderCheck.h"
#include "app/frmMain.h"
#include "base/AppPaths.h"
#include "base/Settings.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    // The render device shares its textures with the 3D view's viewport.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vantrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTREL_VERSION));
    QApplication::setQuitOnLastWindowClosed(true);
    // Desktops match our windows to vantrel.desktop (its icon and name) by this.
    QGuiApplication::setDesktopFileName(QStringLiteral("vantrel"));
    // Qt has taken its own options (-platform, -style...) out of the arguments by now.
    // The files to open as documents once the main window is up (from the .desktop
    // file's %F or a terminal).
    const LaunchArguments launch = LaunchArguments::parse(QCoreApplication::arguments(), QDir::currentPath());
    if (!launch.error.isEmpty()) {
        std::fprintf(stderr, "vantrel: %s\n", qPrintable(launch.error));
        return 2;
    }
    if (launch.help || launch.version) {
        const QString text = launch.help ? launch.usage : QStringLiteral("vantrel %1\n").arg(QStringLiteral(VANTREL_VERSION));
        std::fputs(qPrintable(text), stdout);
        return 0;
    }

    QtPrompts prompts;
    WorkFolderLease workFolder(WorkFolderLease::defaultBase());
    if (!checkWorkFolder(workFolder, prompts))
        return 1;
    const AppPaths paths = AppPaths::forUser().withWorkFolder(workFolder.folder());
    paths.ensureFolders();
    SettingsStore settings;
    if (!settings.problem().isEmpty())
        prompts.warning(settings.problem());
    AppContext context{paths, settings, prompts};

    frmMain window(context);
    prompts.setParent(&window);
    // The main window opens maximized; its saved placement is what it restores to.
    window.showMaximized();
    window.documents().openFiles(launch.files);
    return app.exec();
}
