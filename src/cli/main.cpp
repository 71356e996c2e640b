// vantrel-cli: the batch companion of Vantrel. Never opens a window; OpenGL comes from
// EGL on Mesa's surfaceless platform, so no X server is needed.
#include "cli/CliCommands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vantrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTREL_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments().mid(1);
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
