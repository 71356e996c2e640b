#pragma once
// Runs the real vantrel-cli as its own process, for the end-to-end command tests.
// Header-only because the program's folder, VANTREL_BIN_DIR, is defined per test
// binary (vantrel_add_test), not for the support library.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct CliRun {
    bool finished = false; // the process ended within the time limit
    int exitCode = -1;     // -1 unless it ended normally (no crash, no time-out)
    QString out;
    QString err;
};

// The test's own environment without DISPLAY and WAYLAND_DISPLAY, for commands that must
// work with no display at all.
inline QProcessEnvironment environmentWithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

#ifdef VANTREL_BIN_DIR
// vantrel-cli with arguments (the command name first), waiting at most timeoutMs.
inline CliRun runVantrelCli(const QStringList &arguments,
                            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                            int timeoutMs = 60000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VANTREL_BIN_DIR "/vantrel-cli"), arguments);
    CliRun run;
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished)
        return run;
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
#endif
