#pragma once
#include <QString>
#include <QStringList>

// The program's command line: vantrel [--help] [--version] [FILE...]. The desktop starts
// it with the files the user chose (the .desktop file's %F), to be opened as documents.
struct LaunchArguments {
    QStringList files;  // absolute paths, in the order given; "--" ends the options
    bool help = false;
    bool version = false;
    QString error;      // an unknown option, for stderr; empty when the line is good
    QString usage;      // the text --help prints

    // arguments as QCoreApplication::arguments() gives them (the program name first).
    // Relative names are taken from currentFolder.
    static LaunchArguments parse(const QStringList &arguments, const QString &currentFolder);
};
