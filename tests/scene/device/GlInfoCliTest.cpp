// vantrel-cli gl-info with no X server: the render device must come from EGL alone.
#include "support/CliRun.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

TEST(GlInfoCli, PrintsRendererAndVersionWithNoDisplay)
{
    // The exit code is checked first, so that a crash or error stops the test and shows the
    // captured stderr.
    const CliRun run = runVantrelCli({QStringLiteral("gl-info")}, environmentWithoutDisplay());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // MultilineOption lets ^ and $ match at every line, so the renderer line may sit anywhere in
    // the output. \S requires the renderer name to be non-empty.
    EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("^renderer: \\S.*$"),
                                                    QRegularExpression::MultilineOption)))
        << run.out.toStdString();
    // Only a major version from 3 to 9 passes: "version: 4.5" matches, "version: 2.1" does not.
    EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("^version: [3-9]\\.\\d"),
                                                    QRegularExpression::MultilineOption)))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("context: EGL surfaceless")));
}

TEST(GlInfoCli, FailsWithOneLineWhenThereIsNoOpenGL)
{
    // With no EGL driver to be found the device cannot be made at all.
    QProcessEnvironment noDriver = environmentWithoutDisplay();
    // These two variables point the libglvnd EGL loader at a vendor file and a folder that do not
    // exist, so no EGL driver can load.
    noDriver.insert(QStringLiteral("__EGL_VENDOR_LIBRARY_FILENAMES"), QStringLiteral("/nonexistent/egl_vendor.json"));
    noDriver.insert(QStringLiteral("__EGL_VENDOR_LIBRARY_DIRS"), QStringLiteral("/nonexistent"));
    // Switching off the vantrel logging categories keeps stderr down to the single error line
    // counted below.
    noDriver.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vantrel.*=false"));
    const CliRun failed = runVantrelCli({QStringLiteral("gl-info")}, noDriver);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.out.isEmpty());
    EXPECT_TRUE(failed.err.startsWith(QStringLiteral("vantrel-cli: no OpenGL"))) << failed.err.toStdString();
    EXPECT_EQ(failed.err.count(QLatin1Char('\n')), 1) << failed.err.toStdString();

    // An unexpected extra argument also ends with exit code 1, even when a driver is present.
    const CliRun extra = runVantrelCli({QStringLiteral("gl-info"), QStringLiteral("x")}, environmentWithoutDisplay());
    EXPECT_EQ(extra.exitCode, 1);
}

} // namespace
