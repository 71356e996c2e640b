// vantrel-cli gl-info with no X server: the render device must come from EGL alone.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun runCli(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VANTREL_BIN_DIR "/vantrel-cli"), arguments);
    CliRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

TEST(GlInfoCli, PrintsRendererAndVersionWithNoDisplay)
{
    const CliRun run = runCli({QStringLiteral("gl-info")}, withoutDisplay());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("^renderer: \\S.*$"),
                                                    QRegularExpression::MultilineOption)))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("^version: [3-9]\\.\\d"),
                                                    QRegularExpression::MultilineOption)))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("context: EGL surfaceless")));
}

TEST(GlInfoCli, FailsWithOneLineWhenThereIsNoOpenGL)
{
    // With no EGL driver to be found the device cannot be made at all.
    QProcessEnvironment noDriver = withoutDisplay();
    noDriver.insert(QStringLiteral("__EGL_VENDOR_LIBRARY_FILENAMES"), QStringLiteral("/nonexistent/egl_vendor.json"));
    noDriver.insert(QStringLiteral("__EGL_VENDOR_LIBRARY_DIRS"), QStringLiteral("/nonexistent"));
    noDriver.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vantrel.*=false"));
    const CliRun failed = runCli({QStringLiteral("gl-info")}, noDriver);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.out.isEmpty());
    EXPECT_TRUE(failed.err.startsWith(QStringLiteral("vantrel-cli: no OpenGL"))) << failed.err.toStdString();
    EXPECT_EQ(failed.err.count(QLatin1Char('\n')), 1) << failed.err.toStdString();

    const CliRun extra = runCli({QStringLiteral("gl-info"), QStringLiteral("x")}, withoutDisplay());
    EXPECT_EQ(extra.exitCode, 1);
}

} // namespace
