// vantrel-cli: the batch companion of Vantrel. Never opens a window; OpenGL comes from
// EGL on Mesa's surfaceless platform, so no X server is needed.
#include "base/Settings.h"
#include "cli/CliCommands.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// Every command reports a failure as one line of its own. Warnings from the libraries
// below (libpng's "libpng warning: ..." through Qt's image plugins, Qt's own) would
// stand before that line and say less, so they are dropped; critical and fatal messages
// still reach the terminal.
void dropLibraryWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        g_defaultHandler(type, context, message);
}

// An argument whose bytes are not valid in the file system's encoding (UTF-8) reaches
// the program with replacement characters in their place; used as a file name it would
// name another file.
int argumentNotEncodable(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        if (QFile::encodeName(QFile::decodeName(raw)) != raw)
            return i;
    }
    return 0;
}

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
    // Asking for log output with QT_LOGGING_RULES keeps every message.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        g_defaultHandler = qInstallMessageHandler(dropLibraryWarnings);
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vantrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTREL_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (const int bad = argumentNotEncodable(argc, argv))
        return cliFail(err, QStringLiteral("argument %1 (\"%2\") is not valid in the file system's encoding")
                                .arg(bad)
                                .arg(QFile::decodeName(argv[bad])));
    // From argv itself: flatten's application is not given the arguments.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    if (arguments.isEmpty() || arguments.first() == QStringLiteral("--help") || arguments.first() == QStringLiteral("-h")) {
        printHelp(out);
        return arguments.isEmpty() ? 1 : 0;
    }
    if (arguments.first() == QStringLiteral("--version")) {
        out << "vantrel-cli " << VANTREL_VERSION << Qt::endl;
        return 0;
    }
    // Commands take defaults from the settings; a settings file that cannot be read is
    // said at once instead of waiting on it.
    if (const QString problem = SettingsStore().problem(); !problem.isEmpty())
        return cliFail(err, problem);
    const QString name = arguments.takeFirst();
    for (const CliCommand &command : cliCommands()) {
        if (name != QLatin1String(command.name))
            continue;
        if (arguments.contains(QStringLiteral("--help")) || arguments.value(0) == QLatin1String("-h")) {
            out << "Usage: vantrel-cli " << command.usage << "\n\n" << commandHelp(name);
            out.flush();
            return 0;
        }
        return command.run(arguments, out, err);
    }
    return cliFail(err, QStringLiteral("unknown command \"%1\" (see --help)").arg(name));
}
