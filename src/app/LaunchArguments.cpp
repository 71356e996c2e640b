#include "app/LaunchArguments.h"

#include <QCommandLineParser>
#include <QDir>

LaunchArguments LaunchArguments::parse(const QStringList &arguments, const QString &currentFolder)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Photographic 3D product shots from flat artwork."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Pictures to open."), QStringLiteral("[FILE...]"));

    LaunchArguments result;
    result.usage = parser.helpText();
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    result.help = parser.isSet(help);
    result.version = parser.isSet(version);
    const QDir here(currentFolder);
    for (const QString &file : parser.positionalArguments())
        result.files << QDir::cleanPath(here.absoluteFilePath(file));
    return result;
}
