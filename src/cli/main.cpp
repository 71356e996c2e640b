// vantrel-cli: the batch companion of Vantrel. Never opens a window; OpenGL comes from
// EGL on Mesa's surfaceless platform, so no X server is needed.
#include "cli/CliCommands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

void printHelp(QTextStream &out)
{
    out << "Usage: vantrel-cli COMMAND [ARGUMENTS]\n\n"
        << "Commands:\n";
    for (const CliCommand &command : cliCommands())
        out << "  " << command.usage << '\n';
    out << "\n  --help       show this help\n"
        << "  --version    show the version\n";
    out.flush();
}

// Text layers need fonts, and fonts need a GUI application: flatten gets one on Qt's
// offscreen platform, so it still runs without a display. It sees only the program
// name, or it would take the command's own options (--style, --font) as its own. The
// other commands keep the plain core application (render brings its own EGL context).
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "flatten") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int programNameOnly = 1;
        return std::make_unique<QGuiApplication>(programNameOnly, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char **argv)
{
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vantrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTREL_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.isEmpty() || arguments.first() == QStringLiteral("--help") || arguments.first() == QStringLiteral("-h")) {
        printHelp(out);
        return arguments.isEmpty() ? 1 : 0;
    }
    if (arguments.first() == QStringLiteral("--version")) {
        out << "vantrel-cli " << VANTREL_VERSION << Qt::endl;
        return 0;
    }
    const QString name = arguments.takeFirst();
    for (const CliCommand &command : cliCommands()) {
        if (name == QLatin1String(command.name))
            return command.run(arguments, out, err);
    }
    return cliFail(err, QStringLiteral("unknown command \"%1\" (see --help)").arg(name));
}
