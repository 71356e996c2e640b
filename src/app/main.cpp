// Vantrel's start-up: folders, settings, prompts, then the main window and Qt's event
// loop, which is the program's main loop. Closing the main window ends it.
#include "app/AppContext.h"
#include "app/QtPrompts.h"
#include "app/WorkFolderCheck.h"
#include "app/frmMain.h"
#include "base/AppPaths.h"
#include "base/Settings.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The render device shares its textures with the 3D view's viewport.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vantrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTREL_VERSION));
    QApplication::setQuitOnLastWindowClosed(true);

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
    return app.exec();
}
