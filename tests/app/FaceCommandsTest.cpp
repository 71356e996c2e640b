// Face commands in the real main window: pictures from files, clear, copy, the face
// menu, and the face history around them, down to the textures the model draws with.
#include "MainWindowFixture.h"
#include "app/FaceCommands.h"
#include "app/frmMain.h"
#include "base/AppPaths.h"
#include "base/SafeFiles.h"
#include "base/Settings.h"
#include "faces/FaceHistory.h"
#include "faces/TemplateLibrary.h"
#include "faces/widgets/FaceManager.h"
#include "scene/CoverScene.h"
#include "support/ScriptedPrompts.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cerrno>

namespace {

class FaceCommandsTest : public FaceWindowFixture {
protected:
    QString writePicture(const QString &name, QColor colour)
    {
        const QString path = root.filePath(name);
        EXPECT_TRUE(solidPicture(40, 50, colour).save(path, "JPG"));
        return path;
    }

    void loadIntoSelectedFace(const QString &path)
    {
        prompts.fileAnswers.push_back({true, path, 1});
        window->faceCommands().LoadFaceFromDisk();
    }

    QByteArray workTextureBytes(int face) const
    {
        QFile file(window->faceSlots().workTexture(face));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void click(const char *name) { QTest::mouseClick(window->findChild<QWidget *>(QString::fromLatin1(name)), Qt::LeftButton); }
};

} // namespace

TEST_F(FaceCommandsTest, LoadingAFaceFromDiskFillsPictureTextureNameAndHistory)
{
    loadIntoSelectedFace(writePicture(QStringLiteral("Cover.Jpg"), Qt::red));
    ASSERT_EQ(prompts.fileRequests.size(), 1);
    EXPECT_TRUE(prompts.fileRequests[0].filter.contains(QStringLiteral("Windows Metafile (*.wmf)|*.wmf")));
    EXPECT_EQ(faces->GetFaceImage(1).size(), QSize(40, 50));
    EXPECT_TRUE(workTexture(1));
    EXPECT_NE(faceTexture(1), 0u);
    EXPECT_EQ(window->pictureNames()[1], QStringLiteral("Face1.Jpg"));
    EXPECT_EQ(window->history().HistoryPosition(), 2);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(FaceCommandsTest, JpegsSpelledJpegOrJpeLoadAndTheDialogReturnsToTheirFolder)
{
    const QString folder = root.filePath(QStringLiteral("art"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList names{QStringLiteral("art/cover.jpeg"), QStringLiteral("art/spine.JPE")};
    for (const QString &name : names) {
        loadIntoSelectedFace(writePicture(name, Qt::red));
        EXPECT_EQ(faces->GetFaceImage(1).size(), QSize(40, 50)) << name.toStdString();
    }
    ASSERT_EQ(prompts.fileRequests.size(), 2);
    EXPECT_NE(QDir(prompts.fileRequests[0].folder), QDir::current());
    EXPECT_EQ(prompts.fileRequests[1].folder, folder);
    EXPECT_EQ(window->pictureNames()[1], QStringLiteral("Face1.JPE"));
    EXPECT_EQ(window->history().HistoryPosition(), 3);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(FaceCommandsTest, AnUnreadableFileLeavesTheFaceAndSaysWhy)
{
    const QString bogus = root.filePath(QStringLiteral("notes.png"));
    QFile f(bogus);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    const QString missing = root.filePath(QStringLiteral("gone.png"));
    for (const QString &path : {bogus, missing}) {
        SCOPED_TRACE(path.toStdString());
        prompts.messages.clear();
        loadIntoSelectedFace(path);
        EXPECT_TRUE(faces->GetFaceImage(1).isNull());
        EXPECT_FALSE(workTexture(1));
        ASSERT_EQ(prompts.messages.size(), 1);
        // The path and the reason under the message.
        EXPECT_TRUE(prompts.messages[0].detail.startsWith(path + QStringLiteral(": "))) << prompts.messages[0].detail.toStdString();
        EXPECT_GT(prompts.messages[0].detail.size(), path.size() + 2);
        EXPECT_EQ(window->history().HistoryPosition(), 1);
    }
    EXPECT_TRUE(prompts.messages[0].detail.contains(QStringLiteral("does not exist")));
}

TEST_F(FaceCommandsTest, ClearUndoRedoFollowThePictureTheWorkTextureAndTheModelsTexture)
{
    loadIntoSelectedFace(writePicture(QStringLiteral("front.png"), Qt::blue));
    click("Cmd_ClearFace");
    EXPECT_TRUE(faces->GetFaceImage(1).isNull());
    EXPECT_FALSE(workTexture(1));
    EXPECT_EQ(faceTexture(1), 0u);

    click("Cmd_TemplateUndo");
    EXPECT_FALSE(faces->GetFaceImage(1).isNull());
    EXPECT_TRUE(workTexture(1));
    EXPECT_NE(faceTexture(1), 0u);
    EXPECT_EQ(window->pictureNames()[1], QStringLiteral("Face1.png"));

    click("Cmd_TemplateRedo");
    EXPECT_TRUE(faces->GetFaceImage(1).isNull());
    EXPECT_FALSE(workTexture(1));
    EXPECT_EQ(faceTexture(1), 0u);
}

TEST_F(FaceCommandsTest, ADroppedFaceGetsItsOwnWorkTextureAndANameSoATemplateKeepsIt)
{
    loadIntoSelectedFace(writePicture(QStringLiteral("front.png"), Qt::green));
    Q_EMIT faces->FaceCopyRequested(2, 1); // face 1 dropped on the empty face 2
    EXPECT_EQ(faces->GetFaceImage(2).cacheKey(), faces->GetFaceImage(1).cacheKey());
    EXPECT_TRUE(workTexture(2));
    EXPECT_NE(faceTexture(2), 0u);
    EXPECT_EQ(window->history().HistoryPosition(), 3);
    EXPECT_EQ(window->pictureNames()[2], QStringLiteral("Face2.png"));

    // "Save work as template" stores both faces.
    QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("Cmd_Generate")), Qt::LeftButton);
    auto *dialog = window->findChild<QDialog *>(QStringLiteral("frmTemplates"));
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("Txt_Name")), QStringLiteral("Dragged"));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Cmd_Save")), Qt::LeftButton);
    ASSERT_EQ(window->templates().positionsNamed(QStringLiteral("Dragged")).size(), 1);
    const std::optional<TemplateRecord> record =
        window->templates().readRecord(window->templates().positionsNamed(QStringLiteral("Dragged")).first());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->face(1).fileName, QStringLiteral("Face1.png"));
    EXPECT_EQ(record->face(2).fileName, QStringLiteral("Face2.png"));
    EXPECT_FALSE(record->face(2).bytes.isEmpty());
}

TEST_F(FaceCommandsTest, AWorkTextureThatCannotBeWrittenIsShownAndChangesNothing)
{
    loadIntoSelectedFace(writePicture(QStringLiteral("front.png"), Qt::red));
    const QByteArray texture = workTextureBytes(1);
    const int recorded = window->history().HistoryPosition();

    AtomicFile::failNextFlushForTesting(ENOSPC);
    loadIntoSelectedFace(writePicture(QStringLiteral("back.jpg"), Qt::blue));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Critical);
    EXPECT_EQ(prompts.messages[0].text, kWorkTextureFailureText);
    EXPECT_TRUE(prompts.messages[0].detail.contains(QStringLiteral("No space left on device")));
    EXPECT_GT(faces->GetFaceImage(1).pixelColor(20, 25).red(), 200); // still the red picture
    EXPECT_EQ(window->pictureNames()[1], QStringLiteral("Face1.png"));
    EXPECT_EQ(workTextureBytes(1), texture);
    EXPECT_EQ(window->history().HistoryPosition(), recorded);

    // A drop onto an empty face likewise.
    AtomicFile::failNextFlushForTesting(ENOSPC);
    Q_EMIT faces->FaceCopyRequested(2, 1);
    EXPECT_EQ(prompts.messages.size(), 2);
    EXPECT_TRUE(faces->GetFaceImage(2).isNull());
    EXPECT_TRUE(window->pictureNames()[2].isEmpty());
    EXPECT_FALSE(workTexture(2));
    EXPECT_EQ(window->history().HistoryPosition(), recorded);
}

TEST_F(FaceCommandsTest, TheFaceMenuOffersItsItemsInOrder)
{
    QMenu &menu = window->faceCommands().faceMenu();
    QStringList texts;
    for (QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("&Update face with active window"), QStringLiteral("&Edit face"),
                                  QStringLiteral("&Clear face"), QStringLiteral("-"), QStringLiteral("&Load from Hard disk"),
                                  QStringLiteral("-"), QStringLiteral("&Book from print cover...")}));
    for (QAction *action : menu.actions())
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
}

TEST_F(FaceCommandsTest, TheCloseButtonHidesTheFacePanel)
{
    click("Cmd_Cancel");
    EXPECT_FALSE(window->findChild<QWidget *>(QStringLiteral("ModelSettings"))->isVisible());
    EXPECT_FALSE(window->findChild<QAction *>(QStringLiteral("mnuFaceEditor"))->isChecked());
}

TEST_F(FaceCommandsTest, NoSnapshotOrWorkTextureOutlivesTheWindowClosedOrDestroyed)
{
    const auto snapshots = [this] { return QDir(paths->workFolder()).entryList({QStringLiteral("BI*.tmp")}); };
    const auto textures = [this] { return QDir(paths->workFolder()).entryList({QStringLiteral("Texture*.bmp")}); };
    loadIntoSelectedFace(writePicture(QStringLiteral("a.png"), Qt::red));
    loadIntoSelectedFace(writePicture(QStringLiteral("b.png"), Qt::yellow));
    EXPECT_EQ(snapshots().size(), 2);
    window->close();
    EXPECT_TRUE(snapshots().isEmpty());
    EXPECT_TRUE(textures().isEmpty());

    // A window destroyed without being closed takes its files along too.
    window.reset();
    openWindow();
    faces = window->findChild<FaceManager *>(QStringLiteral("FM_Faces"));
    loadIntoSelectedFace(writePicture(QStringLiteral("c.png"), Qt::blue));
    EXPECT_EQ(snapshots().size(), 1);
    window.reset();
    EXPECT_TRUE(snapshots().isEmpty());
    EXPECT_TRUE(textures().isEmpty());
}

TEST_F(FaceCommandsTest, UndoAndRedoAreEnabledOnlyWhenThereIsAStep)
{
    auto *undo = window->findChild<QPushButton *>(QStringLiteral("Cmd_TemplateUndo"));
    auto *redo = window->findChild<QPushButton *>(QStringLiteral("Cmd_TemplateRedo"));
    const auto state = [&] { return std::pair(undo->isEnabled(), redo->isEnabled()); };
    EXPECT_EQ(state(), std::pair(false, false)); // the first entry only

    loadIntoSelectedFace(writePicture(QStringLiteral("a.png"), Qt::red));
    EXPECT_EQ(state(), std::pair(true, false));
    click("Cmd_TemplateUndo");
    EXPECT_EQ(state(), std::pair(false, true));
    click("Cmd_TemplateRedo");
    EXPECT_EQ(state(), std::pair(true, false));
    click("Cmd_TemplateUndo");
    click("Cmd_ClearFace"); // a new change drops the step that was undone
    EXPECT_EQ(state(), std::pair(true, false));
    EXPECT_EQ(window->history().entryCount(), 2);

    // The tips warn that a step also puts the model's default settings back.
    for (const QPushButton *button : {undo, redo}) {
        EXPECT_TRUE(button->toolTip().contains(QStringLiteral("model is selected again"))) << button->toolTip().toStdString();
        EXPECT_TRUE(button->toolTip().contains(QStringLiteral("default 3D view settings")));
    }
}

TEST_F(FaceCommandsTest, HistoryKeysStepWhileTheFacePanelOrThe3DViewHasTheFocus)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    loadIntoSelectedFace(writePicture(QStringLiteral("a.png"), Qt::red));
    loadIntoSelectedFace(writePicture(QStringLiteral("b.png"), Qt::blue));
    ASSERT_EQ(window->history().HistoryPosition(), 3);

    // Elsewhere in the window (where image documents will be) the keys are not the faces'.
    QWidget *area = window->centralWidget();
    area->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), area);
    QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->history().HistoryPosition(), 3);

    // A click on a face tile makes the face panel the active part.
    QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("Img_Face_2")), Qt::LeftButton, {}, QPoint(5, 5));
    QWidget *focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    ASSERT_TRUE(window->findChild<QWidget *>(QStringLiteral("ModelSettings"))->isAncestorOf(focused));
    QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->history().HistoryPosition(), 2);
    QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->history().HistoryPosition(), 1);
    QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier); // no step left: nothing
    EXPECT_EQ(window->history().HistoryPosition(), 1);
    QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->history().HistoryPosition(), 2);

    // In the 3D view, on one of its buttons.
    click("Cmd_3DView");
    auto *defaults = window->findChild<QPushButton *>(QStringLiteral("Cmd_Default"));
    defaults->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), defaults);
    QTest::keyClick(defaults, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window->history().HistoryPosition(), 3);
    QTest::keyClick(defaults, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->history().HistoryPosition(), 2);
    const QColor back = faces->GetFaceImage(1).pixelColor(20, 20); // the red picture again
    EXPECT_GT(back.red(), 200);
    EXPECT_LT(back.blue(), 60);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(FaceCommandsTest, AFileDroppedFromAFileManagerLoadsIntoTheFaceUnderIt)
{
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(writePicture(QStringLiteral("Back.JPG"), Qt::blue))});
    auto dropOnFace = [&](int n) {
        QWidget *tile = window->findChild<QWidget *>(QStringLiteral("Pic_Face_%1").arg(n));
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &drop, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tile, &enter);
        QDropEvent dropped(QPointF(50, 50), Qt::CopyAction, &drop, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tile, &dropped);
        return enter.isAccepted() && dropped.isAccepted();
    };
    EXPECT_TRUE(dropOnFace(2));
    EXPECT_GT(faces->GetFaceImage(2).pixelColor(20, 25).blue(), 200);
    EXPECT_EQ(window->pictureNames()[2], QStringLiteral("Face2.JPG"));
    EXPECT_TRUE(workTexture(2));
    EXPECT_NE(faceTexture(2), 0u);
    EXPECT_EQ(faces->GetSelFace(), 1);
    EXPECT_EQ(window->history().HistoryPosition(), 2);
    EXPECT_TRUE(prompts.fileRequests.isEmpty());

    // A file that is no picture leaves the face as it was and says which file.
    const QString notes = root.filePath(QStringLiteral("notes.png"));
    ASSERT_TRUE(writeFileAtomically(notes, "not a picture", Durability::Temporary));
    drop.setUrls({QUrl::fromLocalFile(notes)});
    EXPECT_TRUE(dropOnFace(2));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("notes.png")));
    EXPECT_GT(faces->GetFaceImage(2).pixelColor(20, 25).blue(), 200);
    EXPECT_EQ(window->history().HistoryPosition(), 2);
}

TEST_F(FaceCommandsTest, DeleteClearsTheSelectedFaceAsAStepAndTheMenuKeyOpensTheFaceMenu)
{
    loadIntoSelectedFace(writePicture(QStringLiteral("front.png"), Qt::red));
    ASSERT_EQ(window->history().HistoryPosition(), 2);
    QTest::keyClick(faces, Qt::Key_Delete);
    EXPECT_TRUE(faces->GetFaceImage(1).isNull());
    EXPECT_FALSE(workTexture(1));
    EXPECT_EQ(faceTexture(1), 0u);
    EXPECT_EQ(window->history().HistoryPosition(), 3);
    click("Cmd_TemplateUndo");
    EXPECT_FALSE(faces->GetFaceImage(1).isNull());

    QMenu &menu = window->faceCommands().faceMenu();
    ASSERT_FALSE(menu.isVisible());
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0), faces->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(faces, &menuKey);
    EXPECT_TRUE(menu.isVisible());
    menu.close();
}
