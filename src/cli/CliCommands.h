#pragma once
#include <QStringList>
#include <QTextStream>

#include <optional>

// One command of vantrel-cli. run() gets the arguments after the command name and
// returns the process exit code; errors are one clear line on err, exit code 1.
struct CliCommand {
    const char *name;
    const char *usage;   // one line: "filter NAME [--s0 V] ... IN OUT"
    int (*run)(const QStringList &arguments, QTextStream &out, QTextStream &err);
};

// All commands, in the order --help lists them.
const QList<CliCommand> &cliCommands();

// What "vantrel-cli COMMAND --help" says about the command beyond its usage line
// (empty for an unknown name).
QString commandHelp(const QString &name);

// Shared by the commands: report an error line on err and return 1.
int cliFail(QTextStream &err, const QString &message);

// The value of a "--face N=FILE" option: face N, a whole number from 1 to 15, and FILE
// (which may be empty). nullopt when there is no "=" or N is not such a number.
struct CliFaceFile {
    int face = 0;
    QString file;
};
std::optional<CliFaceFile> cliFaceFile(const QString &value);
