/*
 * Tests the small file helpers and the prompt helpers built on them. SizeText and the path
 * splitters are checked as pure functions. FileExists and MakeTempFileName are run against
 * temporary folders. FileExists and confirmReplace take a ScriptedPrompts object, which records
 * each message it is asked to show and answers from its queued answers list, so a test can check
 * both what was asked and what the caller did with the answer.
 */
#include "base/FileHelpers.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

TEST(SizeText, UnitsAndCutDecimals)
{
    const struct {
        std::uint32_t bytes;
        const char *text;
    } cases[] = {
        {0, "0 Bytes"},         {1024, "1024 Bytes"},           {1025, "1.00 Kb"},
        {1536, "1.5 Kb"},       {2048, "2 Kb"},                 {1024u * 1024u, "1024 Kb"},
        {1025u * 1024u, "1.00 Mb"}, {3u * 1024u * 1024u / 2u, "1.5 Mb"}, {0xFFFFFFFFu, "4095.99 Mb"},
    };
    // 1024 still reads in bytes and 1025 reads 1.00 Kb, so the unit changes only above 1024.
    // 0xFFFFFFFF is 4095.999... Mb and reads 4095.99, so decimals are cut rather than rounded,
    // while an exact value such as 2048 drops them.
    for (const auto &c : cases)
        EXPECT_EQ(SizeText(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(PathHelpers, SlashSeparatedParts)
{
    EXPECT_EQ(FileNameOf(QStringLiteral("/a/b/Face1.Jpg")), QStringLiteral("Face1.Jpg"));
    EXPECT_EQ(FileNameOf(QStringLiteral("Face1.Jpg")), QStringLiteral("Face1.Jpg"));
    EXPECT_EQ(ExtensionOf(QStringLiteral("Face1.Jpg"), false), QStringLiteral("Jpg"));
    EXPECT_EQ(ExtensionOf(QStringLiteral("Face1.Jpg"), true), QStringLiteral(".Jpg"));
    EXPECT_EQ(ExtensionOf(QStringLiteral("a.b.png"), false), QStringLiteral("png"));
    EXPECT_EQ(ChangeExtension(QStringLiteral("/x/shot.jpg"), QStringLiteral("png")), QStringLiteral("/x/shot.png"));
    // An empty new extension removes the old one together with its dot.
    EXPECT_EQ(ChangeExtension(QStringLiteral("/x/shot.jpg"), QString()), QStringLiteral("/x/shot"));
    EXPECT_EQ(FolderOf(QStringLiteral("/a/b/c.bmp")), QStringLiteral("/a/b"));
    // A trailing slash is dropped, and a bare file name has no folder, which gives an empty
    // string.
    EXPECT_EQ(FolderOf(QStringLiteral("/a/b/")), QStringLiteral("/a/b"));
    EXPECT_EQ(FolderOf(QStringLiteral("c.bmp")), QString());
}

TEST(FileExists, MissingThingsAreFalseWithoutAMessage)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("here.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ScriptedPrompts prompts;
    EXPECT_TRUE(FileExists(file.fileName(), &prompts));
    EXPECT_TRUE(FileExists(dir.path(), &prompts));
    EXPECT_FALSE(FileExists(QString(), &prompts));
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral("nope.txt")), &prompts));
    // A missing parent folder and a path that runs under a regular file are both plain not-found
    // cases and must not bring up a message.
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral("no/folder/x.txt")), &prompts));
    EXPECT_FALSE(FileExists(file.fileName() + QStringLiteral("/under-a-file"), &prompts));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST(FileExists, UnexpectedErrorIsShownAndTheProgramGoesOn)
{
    // A symbolic link loop gives ELOOP, which is neither "exists" nor "not found".
    QTemporaryDir dir;
    const QString loop = dir.filePath(QStringLiteral("loop"));
    // The link points at itself, so any lookup through it fails with ELOOP.
    ASSERT_EQ(::symlink(QFile::encodeName(loop).constData(), QFile::encodeName(loop).constData()), 0);
    ScriptedPrompts prompts;
    EXPECT_FALSE(FileExists(loop, &prompts));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Error"));
    // The text begins with the numeric error code, so this expectation depends on the platform's
    // errno value for ELOOP.
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("Error Number: 40\n\r ")));
}

TEST(MakeTempFileName, CreatesUniqueFilesAtomically)
{
    QTemporaryDir dir;
    QString first, second;
    // A zero unique number makes the helper choose a fresh name and create the file, so the second
    // call must get a different name.
    ASSERT_TRUE(MakeTempFileName(dir.path(), QStringLiteral("BIX"), 0, first));
    ASSERT_TRUE(MakeTempFileName(dir.path(), QStringLiteral("BI"), 0, second));
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));
    EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(second).fileName().startsWith(QStringLiteral("BI")));
    EXPECT_TRUE(second.endsWith(QStringLiteral(".tmp")));

    QString named;
    // With a nonzero unique number the name is built, not searched for: the prefix is cut to three
    // characters and the number is written in hex, so BIlong with 0x2A gives BIl2A.tmp, and no
    // file is created.
    ASSERT_TRUE(MakeTempFileName(dir.path(), QStringLiteral("BIlong"), 0x2A, named));
    EXPECT_EQ(QFileInfo(named).fileName(), QStringLiteral("BIl2A.tmp"));
    EXPECT_FALSE(QFileInfo::exists(named));
}

TEST(MakeTempFileName, EmptyFolderMeansSystemTemp)
{
    QString name;
    // An empty folder falls back to QDir::tempPath, and the file is removed by hand because no
    // temporary directory owns it.
    ASSERT_TRUE(MakeTempFileName(QString(), QStringLiteral("BI"), 0, name));
    EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_TRUE(QFile::remove(name));
}

TEST(MakeTempFileName, AFolderThatCannotHoldFilesFails)
{
    // A "folder" that is really a file cannot take a work file, even for root.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QString name;
    EXPECT_FALSE(MakeTempFileName(file, QStringLiteral("BI"), 0, name));
}

#include "base/Prompts.h"
#include "base/SafeFiles.h"
#include "support/ScriptedPrompts.h"

#include <QTemporaryDir>

TEST(Prompts, PipeFiltersBecomeQtNameFiltersWithOnePatternListEach)
{
    // In pipe form, descriptions alternate with semicolon-separated patterns. Each pattern comes
    // out in lower case and again in upper case, and a JPEG pattern is widened to jpeg and jpe
    // only for opening. A description without its own bracketed list, like Other, gets one added.
    const QString filter = QStringLiteral("All supported files (*.bmp;*.Png;*.Jpg)|*.bmp;*.Png;*.Jpg|Jpeg Compliant (*.Jpg)|*.jpg|Other|*.gif");
    // Writing offers only what the file-type table writes.
    EXPECT_EQ(qtNameFilters(filter, FileDialogUse::Save),
              QStringLiteral("All supported files (*.bmp *.png *.jpg *.BMP *.PNG *.JPG);;Jpeg Compliant (*.jpg *.JPG);;"
                             "Other (*.gif *.GIF)"));
    // Reading also finds the other JPEG spellings.
    EXPECT_EQ(qtNameFilters(filter, FileDialogUse::Open),
              QStringLiteral("All supported files (*.bmp *.png *.jpg *.jpeg *.jpe *.BMP *.PNG *.JPG *.JPEG *.JPE);;"
                             "Jpeg Compliant (*.jpg *.jpeg *.jpe *.JPG *.JPEG *.JPE);;Other (*.gif *.GIF)"));
    // An empty filter gives an empty string.
    EXPECT_EQ(qtNameFilters(QString(), FileDialogUse::Open), QString());
}

TEST(Prompts, ReplacingAskedOnlyForAFileThatExists)
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    const QString path = dir.filePath(QStringLiteral("shot1.jpg"));
    // For a path that does not exist, confirmReplace agrees without showing anything.
    EXPECT_TRUE(prompts.confirmReplace(path));
    EXPECT_TRUE(prompts.messages.isEmpty());

    ASSERT_TRUE(writeFileAtomically(path, "old"));
    // Answers are used in order, so the first question gets No and the second gets Yes.
    prompts.answers = {PromptAnswer::No, PromptAnswer::Yes};
    EXPECT_FALSE(prompts.confirmReplace(path));
    EXPECT_TRUE(prompts.confirmReplace(path));
    ASSERT_EQ(prompts.messages.size(), 2);
    // The message names only the file, and the full path goes in the detail field.
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("shot1.jpg already exists.\nDo you want to replace it?"));
    EXPECT_EQ(prompts.messages[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompts.messages[0].detail, path);
}
