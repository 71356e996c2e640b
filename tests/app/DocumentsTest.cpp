// Image documents in the main window: New with its dialog, Open, files from the command
// line and from drops, captions, the active document, and exit asking each document.
#include "MainWindowFixture.h"

#include "app/DocumentWorkspace.h"
#include "app/frame/DocumentMenus.h"
#include "editor/ImageDocument.h"
#include "faces/FaceHistory.h"
#include "editor/widgets/frmImage.h"
#include "editor/widgets/frmNew.h"
#include "support/TestPictures.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

namespace {

class DocumentsFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        openWindow();
        documents = &window->documents();
    }

    QString picture(const QString &name, QSize size = {40, 30})
    {
        const QString path = root.filePath(name);
        EXPECT_TRUE(solidPicture(size.width(), size.height(), Qt::darkCyan).save(path));
        return path;
    }

    QStringList captions() const
    {
        QStringList result;
        for (frmImage *document : documents->documents())
            result << document->windowTitle();
        return result;
    }

    DocumentWorkspace *documents = nullptr;
};

TEST_F(DocumentsFixture, NewAsksForTheSizeAndFitsTheWindowToIt)
{
    QSignalSpy counts(documents, &DocumentWorkspace::documentCountChanged);
    QString widthShown;
    QString heightShown;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<frmNew *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        widthShown = dialog->findChild<QLineEdit *>(QStringLiteral("txtPXw"))->text();
        heightShown = dialog->findChild<QLineEdit *>(QStringLiteral("txtPXh"))->text();
        dialog->findChild<QPushButton *>(QStringLiteral("Cmd_OK"))->click();
    });
    find<QAction>(QStringLiteral("mnuNew"))->trigger();
    EXPECT_EQ(widthShown, QStringLiteral("350"));
    EXPECT_EQ(heightShown, QStringLiteral("400"));

    ASSERT_EQ(documents->ImageCount(), 1);
    frmImage *image = documents->activeDocument();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->windowTitle(), QStringLiteral("Image  1"));
    EXPECT_EQ(image->parentWidget()->windowTitle(), QStringLiteral("Image  1"));
    // The content area, not the MDI window's frame, gets the picture's size.
    EXPECT_EQ(image->size(), QSize(370, 420));
    EXPECT_EQ(image->document().size(), QSize(350, 400));
    EXPECT_TRUE(image->horizontalBar().isHidden());
    EXPECT_EQ(image->document().historyCount(), 1);
    EXPECT_EQ(counts.size(), 1);
    EXPECT_EQ(counts.at(0).at(0).toInt(), 1);

    // A cancelled dialog makes nothing.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    documents->New();
    EXPECT_EQ(documents->ImageCount(), 1);
}

TEST_F(DocumentsFixture, CaptionsNumberFromTheCountOfOpenWindows)
{
    QSignalSpy counts(documents, &DocumentWorkspace::documentCountChanged);
    frmImage *first = documents->newImage({20, 20}, Qt::white);
    documents->newImage({20, 20}, Qt::white);
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("Image  1"), QStringLiteral("Image  2")}));

    prompts.answers = {PromptAnswer::No};
    ASSERT_TRUE(first->parentWidget()->close());
    QTest::qWait(0); // deleteLater of the closed window
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(documents->ImageCount(), 1);
    // Numbers come from the count, so a caption can repeat.
    documents->newImage({20, 20}, Qt::white);
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("Image  2"), QStringLiteral("Image  2")}));

    prompts.answers = {PromptAnswer::No, PromptAnswer::No};
    ASSERT_TRUE(documents->closeAll());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(documents->ImageCount(), 0);
    EXPECT_EQ(counts.last().at(0).toInt(), 0);
    documents->newImage({20, 20}, Qt::white);
    EXPECT_EQ(captions(), QStringList{QStringLiteral("Image  1")});
}

TEST_F(DocumentsFixture, OpenShowsThePictureUnderItsNameAndClosesWithoutAsking)
{
    const QString path = picture(QStringLiteral("cover art.png"), {640, 200});
    prompts.fileAnswers = {FileDialogResult{true, path, 1}};
    find<QAction>(QStringLiteral("mnuOpen"))->trigger();
    ASSERT_EQ(prompts.fileRequests.size(), 1);
    EXPECT_EQ(prompts.fileRequests[0].title, QStringLiteral("Open"));
    EXPECT_EQ(prompts.fileRequests[0].filter, OpenPictureFilter);

    frmImage *image = documents->activeDocument();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->windowTitle(), QStringLiteral("cover art.png"));
    EXPECT_EQ(image->document().AFCurfile(), path);
    EXPECT_EQ(image->size(), QSize(520, 220));
    EXPECT_TRUE(image->parentWidget()->close());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(DocumentsFixture, LaunchFilesOpenEachAndSayWhichCouldNotBeRead)
{
    const QString png = picture(QStringLiteral("a.png"));
    const QString jpg = picture(QStringLiteral("b.jpg"));
    const QString text = root.filePath(QStringLiteral("notes.png"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();

    documents->openFiles({png, text, jpg, root.filePath(QStringLiteral("gone.gif"))});
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("a.png"), QStringLiteral("b.jpg")}));
    EXPECT_EQ(documents->ImageCount(), 2);
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("The file \"notes.png\" could not be read as a picture."));
    EXPECT_TRUE(prompts.messages[0].detail.startsWith(text)) << prompts.messages[0].detail.toStdString();
    EXPECT_EQ(prompts.messages[1].text, QStringLiteral("The file \"gone.gif\" could not be read as a picture."));
}

TEST_F(DocumentsFixture, FilesDroppedOnTheWindowAreaOpen)
{
    const QString path = picture(QStringLiteral("dropped.png"));
    QWidget *viewport = find<QMdiArea>(QStringLiteral("MDIArea"))->viewport();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    EXPECT_EQ(captions(), QStringList{QStringLiteral("dropped.png")});
}

TEST_F(DocumentsFixture, ExitAsksEachDocumentAndCancelKeepsTheProgram)
{
    documents->newImage({20, 20}, Qt::white);
    documents->openFile(picture(QStringLiteral("kept.png")));
    prompts.answers = {PromptAnswer::Cancel};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->AppRunning());
    EXPECT_EQ(documents->ImageCount(), 2);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Vantrel - Image  1"));

    // No lets the new image go; the opened one, unchanged, asks nothing.
    prompts.answers = {PromptAnswer::No};
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->AppRunning());
    EXPECT_EQ(prompts.messages.size(), 2);
}

TEST_F(DocumentsFixture, ActiveDocumentOutlivesTheThreeDViewBeingActive)
{
    QSignalSpy zoom(documents, &DocumentWorkspace::zoomTextChanged);
    frmImage *first = documents->newImage({20, 20}, Qt::white);
    frmImage *second = documents->newImage({30, 30}, Qt::white);
    EXPECT_EQ(documents->activeDocument(), second);
    second->ZoomImage(true, 0, 0);
    EXPECT_EQ(zoom.last().at(0).toString(), QStringLiteral("2:1"));
    // A zoom in a window in the background does not reach the status bar.
    first->ZoomImage(false, 0, 0);
    EXPECT_EQ(zoom.last().at(0).toString(), QStringLiteral("2:1"));

    open3DView();
    auto *mdi = find<QMdiArea>(QStringLiteral("MDIArea"));
    ASSERT_NE(mdi->activeSubWindow(), nullptr);
    EXPECT_NE(mdi->activeSubWindow()->widget(), second);
    EXPECT_EQ(documents->activeDocument(), second);

    mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(first->parentWidget()));
    EXPECT_EQ(documents->activeDocument(), first);
    EXPECT_EQ(zoom.last().at(0).toString(), QStringLiteral("1:2"));
}

TEST_F(DocumentsFixture, PropertiesOfANewImage)
{
    frmImage *image = documents->newImage({350, 400}, Qt::white);
    documents->Properties();
    auto *dialog = image->findChild<QDialog *>(QStringLiteral("frmImgprops"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Image Properties"));
    const auto text = [dialog](const char *name) { return dialog->findChild<QLabel *>(QLatin1String(name))->text(); };
    EXPECT_EQ(text("Lbl_Title"), QStringLiteral("Untitled.bmp"));
    EXPECT_EQ(text("Lbl_Path"), QStringLiteral("Not saved"));
    EXPECT_EQ(text("Lbl_OriginalSize"), QStringLiteral("Not saved"));
    EXPECT_EQ(text("Lbl_CurrentSize"), QStringLiteral("410.99 Kb"));
    EXPECT_EQ(text("Lbl_Height"), QStringLiteral("400 pixels"));
    EXPECT_EQ(text("Lbl_Width"), QStringLiteral("350 pixels"));
    dialog->accept();
}

TEST_F(DocumentsFixture, SaveAsWritesTheFilterFormatAndRenamesTheWindow)
{
    frmImage *image = documents->newImage({30, 20}, Qt::white);
    prompts.fileAnswers = {FileDialogResult{true, root.filePath(QStringLiteral("picture.png")), 3}};
    documents->SaveAs();
    const QString written = root.filePath(QStringLiteral("picture.jpg"));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(3), QByteArray("\xFF\xD8\xFF"));
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("picture.png"))));
    EXPECT_EQ(image->windowTitle(), QStringLiteral("picture.jpg"));
    EXPECT_TRUE(image->document().AlreadySaved());
}

TEST_F(DocumentsFixture, DocumentCommandsFollowTheActiveDocumentAndItsHistory)
{
    QAction &undo = documents->action(DocumentWorkspace::Command::Undo);
    QAction &redo = documents->action(DocumentWorkspace::Command::Redo);
    QAction &save = documents->action(DocumentWorkspace::Command::Save);
    // The document's menu items carry the keys and run these commands.
    EXPECT_EQ(window->documentMenus().save->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_EQ(window->documentMenus().saveAs->shortcut(), QKeySequence(Qt::Key_F12));
    EXPECT_FALSE(save.isEnabled());

    frmImage *image = documents->newImage({40, 40}, Qt::white);
    EXPECT_TRUE(save.isEnabled());
    EXPECT_FALSE(undo.isEnabled());
    ImageDocument &document = image->document();
    document.editBackground().setPixel(3, 3, qRgb(0, 0, 0));
    document.backgroundChanged(QRect(3, 3, 1, 1));
    ASSERT_TRUE(document.Backup());
    EXPECT_TRUE(undo.isEnabled());
    EXPECT_FALSE(redo.isEnabled());

    // Ctrl+Z where the faces are worked on is the face history's, not the document's.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto *models = find<QWidget>(QStringLiteral("Cmb_Models"));
    models->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return models->hasFocus(); }));
    window->TemplateBackup();
    ASSERT_TRUE(window->history().canStepBack());
    QTest::keyClick(models, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(window->history().canStepBack());
    EXPECT_EQ(document.historyIndex(), 2);

    image->canvas().setFocusPolicy(Qt::ClickFocus);
    image->canvas().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return image->canvas().hasFocus(); }));
    QTest::keyClick(&image->canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(document.historyIndex(), 1);
    EXPECT_EQ(QColor(document.PicMerge().pixel(3, 3)), QColor(Qt::white));
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_TRUE(redo.isEnabled());
    QTest::keyClick(&image->canvas(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(document.historyIndex(), 2);

    prompts.answers = {PromptAnswer::No};
    documents->action(DocumentWorkspace::Command::Close).trigger();
    EXPECT_EQ(prompts.messages.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !save.isEnabled(); }));
    EXPECT_EQ(documents->ImageCount(), 0);
}

} // namespace
