// vantrel-cli models, settings and COMMAND --help: what a user reads before the first
// render, checked against what render then does with it.
#include "support/CliRun.h"
#include "support/MeshFixtures.h"
#include "support/TestPictures.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList lines(const QString &text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

TEST(CliInfo, ModelsListsEveryModelWithItsFaces)
{
    const CliRun run = runVantrelCli({QStringLiteral("models")}, environmentWithoutDisplay());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList all = lines(run.out);
    const QStringList models = all.filter(QRegularExpression(QStringLiteral("^\\d  ")));
    ASSERT_EQ(models.size(), 9);
    EXPECT_EQ(models[0], QStringLiteral("0  Two sided box"));
    EXPECT_EQ(models[8], QStringLiteral("8  Books in a box"));
    // 2 faces for most models, 3 for the three sided box, 11 for the box set.
    EXPECT_EQ(all.filter(QRegularExpression(QStringLiteral("^ +face +\\d+  "))).size(), 7 * 2 + 3 + 11);
    EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("4  CD Cover\\n +face +1  Front +400 x 400 px"))));
    EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("face +11  Book_4-Front +400 x 400 px"))));
    EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("face +2  Spine +6 x 400 px"))));
}

// Every key settings prints is one render takes, and its default is the model's own: a
// render given all of them explicitly is the render given none.
TEST(CliInfo, SettingsDefaultsAreWhatRenderUses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFixtureDataFolder(dir.path()));
    QProcessEnvironment environment = environmentWithoutDisplay();
    environment.insert(QStringLiteral("VANTREL_DATA_DIR"), dir.path());

    const CliRun run = runVantrelCli({QStringLiteral("settings"), QStringLiteral("--model"), QStringLiteral("CD Cover")},
                                     environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("ModelParams0 +-180 to 0 +-143 +lid angle"))));
    EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("CameraY +-500 to 500 +-12\\n"))));
    EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("ModelParams4 .*not used by this model"))));

    QStringList sets;
    static const QRegularExpression row(QStringLiteral("^  ([A-Za-z0-9]+) +(.+?) {2,}(\\S+)"));
    for (const QString &line : lines(run.out)) {
        const QRegularExpressionMatch match = row.match(line);
        if (match.hasMatch() && match.captured(1) != QLatin1String("KEY"))
            sets << QStringLiteral("--set") << match.captured(1) + QLatin1Char('=') + match.captured(3);
    }
    EXPECT_EQ(sets.size(), 2 * 28) << run.out.toStdString(); // 24 slider keys, 2 switches, 2 colours

    const QString plain = dir.filePath(QStringLiteral("plain.png"));
    const QString explicitly = dir.filePath(QStringLiteral("explicit.png"));
    const QStringList common = {QStringLiteral("render"), QStringLiteral("--model"), QStringLiteral("4"),
                                QStringLiteral("--size"), QStringLiteral("48")};
    ASSERT_EQ(runVantrelCli(common + QStringList{plain}, environment).exitCode, 0);
    const CliRun withSets = runVantrelCli(common + sets + QStringList{explicitly}, environment);
    ASSERT_EQ(withSets.exitCode, 0) << withSets.err.toStdString();
    EXPECT_EQ(maxChannelDifference(QImage(plain), QImage(explicitly)), 0);

    const CliRun unknown = runVantrelCli({QStringLiteral("settings"), QStringLiteral("--model"), QStringLiteral("9")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.err.count(QLatin1Char('\n')), 1) << unknown.err.toStdString();
}

// Every command the general help lists explains itself with --help, and does nothing else.
TEST(CliInfo, EveryCommandHasItsOwnHelp)
{
    const CliRun help = runVantrelCli({QStringLiteral("--help")}, environmentWithoutDisplay());
    ASSERT_EQ(help.exitCode, 0);
    QStringList names;
    static const QRegularExpression command(QStringLiteral("^  ([a-z][a-z-]+)"));
    for (const QString &line : lines(help.out)) {
        if (const QRegularExpressionMatch match = command.match(line); match.hasMatch())
            names << match.captured(1);
    }
    EXPECT_TRUE(names.contains(QStringLiteral("models")) && names.contains(QStringLiteral("settings")));
    ASSERT_GE(names.size(), 9);
    for (const QString &name : names) {
        const CliRun run = runVantrelCli({name, QStringLiteral("--help")}, environmentWithoutDisplay());
        EXPECT_EQ(run.exitCode, 0) << name.toStdString();
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("Usage: vantrel-cli ") + name)) << run.out.toStdString();
        EXPECT_GE(lines(run.out).size(), 3) << name.toStdString() << ": " << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}
