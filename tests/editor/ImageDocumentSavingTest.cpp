// Saving image documents and their properties: real files and real writers in a
// temporary folder, dialogs and messages answered by ScriptedPrompts.
#include "base/SafeFiles.h"
#include "base/Settings.h"
#include "editor/ImageDocument.h"
#include "editor/ImageDocumentSaving.h"
#include "imaging/ImageFiles.h"
#include "support/ScriptedPrompts.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <cerrno>

namespace {

QByteArray headOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
}

struct SavingFixture : ::testing::Test {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    SettingsStore settings;
    DocumentSaver saver{prompts, settings};
    ImageDocument document{dir.filePath(QStringLiteral("work")), prompts};

    SavingFixture()
    {
        QDir().mkpath(dir.filePath(QStringLiteral("work")));
        settings.writeInt(SettingKeys::DefaultSaveFileJPGCompression, 100);
    }

    void chooseInDialog(const QString &path, int filterIndex) { prompts.fileAnswers.push_back({true, path, filterIndex}); }

    void edit()
    {
        QPainter(&document.editBackground()).fillRect(QRect(0, 0, 4, 4), Qt::red);
        document.backgroundChanged({0, 0, 4, 4});
        document.Backup();
    }
};

using DocumentSaving = SavingFixture;

// The chosen filter decides the format and the extension, whatever was typed.
TEST_F(DocumentSaving, SaveAsWritesTheFilterFormatUnderTheFilterExtension)
{
    struct Case {
        QString typed;
        int filter;
        QString written;
        QByteArray head;
    };
    const Case cases[] = {
        {QStringLiteral("picture.png"), 3, QStringLiteral("picture.jpg"), QByteArray("\xFF\xD8\xFF", 3)},
        {QStringLiteral("photo"), 2, QStringLiteral("photo.png"), QByteArray("\x89PNG")},
        {QStringLiteral("Anim.JPG"), 4, QStringLiteral("Anim.gif"), QByteArray("GIF8")},
    };
    document.newPicture({350, 400}, Qt::white);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        chooseInDialog(dir.filePath(c.typed), c.filter);
        ASSERT_TRUE(saver.SaveAs(document));
        EXPECT_EQ(document.AFCurfile(), dir.filePath(c.written));
        EXPECT_TRUE(document.AlreadySaved());
        EXPECT_EQ(headOf(dir.filePath(c.written)).left(c.head.size()), c.head);
        if (c.written != c.typed) {
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(c.typed)));
        }
    }
    ASSERT_FALSE(prompts.fileRequests.isEmpty());
    EXPECT_EQ(prompts.fileRequests[0].title, QStringLiteral("Save As"));
    // The first dialog opened with filter index 3 preselected; later cases only add further
    // requests after it.
    EXPECT_EQ(prompts.fileRequests[0].filterIndex, 3);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST(SaveNameForFilter, TheFilterExtensionReplacesTheTypedOne)
{
    struct Case {
        const char *typed;
        int filter;
        const char *written;
    };
    // From these rows, filter 1 gives ".bmp", 2 ".png", 3 ".jpg" and 4 ".gif". Only the part after
    // the last dot of the file name itself is replaced, and a bare trailing dot counts as an empty
    // extension.
    const Case cases[] = {
        {"/p/picture.png", 3, "/p/picture.jpg"},
        {"/p/in.folder/shot", 1, "/p/in.folder/shot.bmp"}, // dots of folders do not count
        {"/p/a.b.c", 2, "/p/a.b.png"},
        {"/p/name.", 4, "/p/name.gif"},
        {"/p/odd.tif", 9, "/p/odd.jpg"}, // a filter outside the list counts as JPEG
    };
    for (const Case &c : cases)
        EXPECT_EQ(SaveNameForFilter(QString::fromLatin1(c.typed), c.filter), QString::fromLatin1(c.written)) << c.typed;
}

TEST_F(DocumentSaving, SaveWritesTheOpenedFileInItsOwnFormat)
{
    // An upper-case ".GIF" suffix still counts as the GIF type, so Save writes in place without
    // opening a dialog.
    const QString gif = dir.filePath(QStringLiteral("a.GIF"));
    ASSERT_TRUE(SavePictureFile(solidPicture(20, 20, Qt::white), gif, PictureFormat::Gif, 50));
    ASSERT_TRUE(document.openPicture(gif));
    edit();
    ASSERT_FALSE(document.AlreadySaved());
    ASSERT_TRUE(saver.Save(document));
    EXPECT_TRUE(prompts.fileRequests.isEmpty());
    EXPECT_EQ(headOf(gif), QByteArray("GIF8"));
    // Pixel (1, 1) lies in the red square painted by edit, so reading it back shows the edit
    // reached the file.
    EXPECT_EQ(LoadPictureFile(gif).pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_TRUE(document.AlreadySaved());
}

// "&Save" asks for a name when the document has no file it can write to.
TEST_F(DocumentSaving, SaveRunsSaveAsWithoutAFileOfAKnownType)
{
    const QString jpeg = dir.filePath(QStringLiteral("b.jpeg")); // outside the table
    ASSERT_TRUE(solidPicture(20, 20, Qt::white).save(jpeg, "JPEG"));
    const QByteArray original = headOf(jpeg);
    ASSERT_TRUE(document.openPicture(jpeg));
    edit();
    EXPECT_FALSE(saver.Save(document)); // the dialog is cancelled
    // With no answer queued the one dialog is refused, and the document keeps its old file name
    // and its unsaved state.
    EXPECT_EQ(prompts.fileRequests.size(), 1);
    EXPECT_FALSE(document.AlreadySaved());
    EXPECT_EQ(document.AFCurfile(), jpeg);

    // A new picture has no file at all, so Save goes through the dialog again; filter 1 writes a
    // BMP under the typed name.
    document.newPicture({10, 10}, Qt::white);
    chooseInDialog(dir.filePath(QStringLiteral("new.bmp")), 1);
    EXPECT_TRUE(saver.Save(document));
    EXPECT_EQ(prompts.fileRequests.size(), 2);
    EXPECT_EQ(headOf(dir.filePath(QStringLiteral("new.bmp"))).left(2), QByteArray("BM"));
}

TEST_F(DocumentSaving, AFailedWriteIsShownAndTheDocumentStaysUnsaved)
{
    const QString png = dir.filePath(QStringLiteral("c.png"));
    ASSERT_TRUE(SavePictureFile(solidPicture(20, 20, Qt::white), png, PictureFormat::Png, 50));
    const QByteArray before = [&] {
        QFile file(png);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_TRUE(document.openPicture(png));
    edit();
    // Makes the next flush of an atomic file fail with the given error number. It is reset to 0
    // right after, so later writes in this process are not affected.
    AtomicFile::failNextFlushForTesting(ENOSPC);
    EXPECT_FALSE(saver.Save(document));
    AtomicFile::failNextFlushForTesting(0);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("An error has ocurred while trying to save the image."));
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Critical);
    // The detail carries the system's text for the error number, shown beside the fixed message.
    EXPECT_TRUE(prompts.messages[0].detail.contains(QStringLiteral("No space left on device")))
        << prompts.messages[0].detail.toStdString();
    EXPECT_FALSE(document.AlreadySaved());
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The original bytes are still there, so the failed write left the existing file as it was.
    EXPECT_EQ(file.readAll(), before);
}

// The dialog only confirmed the name it showed: replacing the file the extension rule
// leads to is asked about.
TEST_F(DocumentSaving, ReplacingTheRenamedFileIsAskedFirst)
{
    const QString existing = dir.filePath(QStringLiteral("keep.jpg"));
    ASSERT_TRUE(writeFileAtomically(existing, "mine"));
    document.newPicture({10, 10}, Qt::white);
    // The typed "keep.png" with filter 3 becomes "keep.jpg", which already exists. The dialog
    // never showed that name, so the saver must ask before replacing it.
    chooseInDialog(dir.filePath(QStringLiteral("keep.png")), 3);
    // Answering No to the warning refuses the replacement, so Save As returns false and the old
    // contents survive.
    prompts.answers.push_back(PromptAnswer::No);
    EXPECT_FALSE(saver.SaveAs(document));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Warning);
    EXPECT_EQ(headOf(existing), QByteArray("mine"));
    EXPECT_FALSE(document.AlreadySaved());
}

TEST_F(DocumentSaving, JpegQualityComesFromTheSettings)
{
    document.newPicture({200, 200}, Qt::white);
    // A noise picture is used because a flat colour compresses to nearly the same size at any
    // quality.
    document.setBackground(noisePicture(200, 200, 4));
    qint64 sizes[2] = {};
    const int qualities[2] = {100, 5};
    for (int i = 0; i < 2; ++i) {
        settings.writeInt(SettingKeys::DefaultSaveFileJPGCompression, qualities[i]);
        const QString name = dir.filePath(QStringLiteral("q%1.jpg").arg(qualities[i]));
        chooseInDialog(name, 3);
        ASSERT_TRUE(saver.SaveAs(document));
        sizes[i] = QFileInfo(name).size();
    }
    // Quality 100 must give a file more than four times larger than quality 5. This shows the
    // value read from the settings at save time reaches the writer.
    EXPECT_GT(sizes[0], 4 * sizes[1]);
}

TEST_F(DocumentSaving, PropertiesOfANewAndOfASavedImage)
{
    const QString work = dir.filePath(QStringLiteral("work"));
    document.newPicture({350, 400}, Qt::white);
    ImageProperties shown = imagePropertiesOf(document, work);
    EXPECT_EQ(shown.title, QStringLiteral("Untitled.bmp"));
    EXPECT_EQ(shown.path, QStringLiteral("Not saved"));
    EXPECT_EQ(shown.originalFileSize, QStringLiteral("Not saved"));
    // The figure matches a 24-bit BMP of 350×400: rows of 1050 bytes padded to 1052, times 400 is
    // 420800, plus a 54-byte header gives 420854 bytes, or 410.99 Kb.
    EXPECT_EQ(shown.currentFileSize, QStringLiteral("410.99 Kb"));
    EXPECT_EQ(shown.imageHeight, QStringLiteral("400 pixels"));
    EXPECT_EQ(shown.imageWidth, QStringLiteral("350 pixels"));
    // Working out the current size must leave no temporary file behind in the work folder.
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/TempBmp.Tmp")));

    chooseInDialog(dir.filePath(QStringLiteral("shot.bmp")), 1);
    ASSERT_TRUE(saver.SaveAs(document));
    shown = imagePropertiesOf(document, work);
    EXPECT_EQ(shown.title, QStringLiteral("shot.bmp"));
    EXPECT_EQ(shown.path, dir.path());
    // Once saved, the original size is that of the written file, the same 410.99 Kb.
    EXPECT_EQ(shown.originalFileSize, QStringLiteral("410.99 Kb"));
}

} // namespace
