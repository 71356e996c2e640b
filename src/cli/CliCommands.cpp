#include "cli/CliCommands.h"

// Add each command's run function here, one line per command.

const QList<CliCommand> &cliCommands()
{
    static const QList<CliCommand> commands = {
    };
    return commands;
}

int cliFail(QTextStream &err, const QString &message)
{
    err << "vantrel-cli: " << message << Qt::endl;
    return 1;
}
