// vantrel-cli paint end to end: the tools driven by mouse steps, real files in a
// temporary folder.
#include "support/CliRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

struct PaintFiles {
    QTemporaryDir dir;
    QString out = dir.filePath(QStringLiteral("out.png"));

    CliRun paint(QStringList arguments)
    {
        arguments.prepend(QStringLiteral("paint"));
        arguments << out;
        return runVantrelCli(arguments, environmentWithoutDisplay());
    }
};

TEST(PaintCommand, APenPressAtFactorTwoPaintsTheFlooredPixelAndPrintsTheColours)
{
    PaintFiles files;
    const CliRun run = files.paint({"--size", "60x40", "--factor", "2", "--set", "Foreground=#FF8000", "tool=15",
                                    "press=40,60", "release=40,60"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage picture(files.out);
    ASSERT_EQ(picture.size(), QSize(60, 40));
    EXPECT_EQ(picture.pixel(20, 30), qRgb(255, 128, 0));
    EXPECT_EQ(picture.pixel(21, 30), qRgb(255, 255, 255));
    EXPECT_EQ(run.out, QStringLiteral("Foreground\t#FF8000\nBackground\t#FFFFFF\nCurrent\t#FFFFFF\n"));
}

TEST(PaintCommand, AFreeHandSelectionPrintsItsLayerWithALocalClipOutline)
{
    PaintFiles files;
    const CliRun run = files.paint({"--size", "100x80", "--set", "CutAndDrag=true", "--set", "Background=#00FF00",
                                    "tool=14", "press=10,15", "move=30,5", "move=60,10", "move=40,25", "move=20,20",
                                    "release=20,20"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("1\t10\t5\t50\t20\t0,10\t20,0\t50,5\t30,20")))
        << lines.value(0).toStdString();
    // The cut hole is under the layer, which the flattened picture shows again.
    EXPECT_EQ(QImage(files.out).pixel(30, 12), qRgb(255, 255, 255));
}

TEST(PaintCommand, TheEffectBrushRingsOnGreyAndARepeatedRunReportsItsMedian)
{
    PaintFiles files;
    const QString grey = files.dir.filePath(QStringLiteral("grey.png"));
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(qRgb(100, 100, 100));
    ASSERT_TRUE(picture.save(grey));
    const CliRun run = files.paint({"--in", grey, "--set", "Effect=Brighten", "--set", "Slider4=10", "--set", "Slider5=10",
                                    "--set", "Slider6=4", "--repeat", "3", "tool=21", "press=20,20", "release=20,20"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage painted(files.out);
    EXPECT_EQ(qRed(painted.pixel(20, 20)), 130);
    EXPECT_EQ(qRed(painted.pixel(23, 20)), 120);
    EXPECT_EQ(qRed(painted.pixel(26, 20)), 110);
    EXPECT_EQ(qRed(painted.pixel(29, 20)), 100);
    EXPECT_TRUE(run.out.contains(QStringLiteral("median_ms="))) << run.out.toStdString();
}

TEST(PaintCommand, MistakesAreOneLineWithNothingWritten)
{
    const QStringList mistakes[] = {
        {"--size", "10x10", "tool=24", "press=1,1"},
        {"--size", "10x10", "--set", "Colour=#000000", "press=1,1"},
        {"--size", "10x10", "--set", "PenTip=Star", "press=1,1"},
        {"--size", "10x10", "press=1,1,none"},
        {"--size", "10x10", "--in", "x.png", "press=1,1"},
        {"--in", "/nonexistent/x.png", "press=1,1"},
        {"--size", "10x10"},
    };
    for (const QStringList &arguments : mistakes) {
        PaintFiles files;
        const CliRun run = files.paint(arguments);
        EXPECT_EQ(run.exitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(QFile::exists(files.out));
    }
}

} // namespace
