// Face commands in the real main window: pictures from files, clear, copy, the face
// menu, and the face history around them, down to the textures the model draws with.
#include "MainWindowFixture.h"
#include "app/FaceCommands.h"
#include "app/frmMain.h"
#include "base/AppPaths.h"
#include "base/Settings.h"
#include "faces/FaceHistory.h"
#include "faces/widgets/FaceManager.h"
#include "scene/panel/CoverScene.h"
#include "support/ScriptedPrompts.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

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

TEST_F(FaceCommandsTest, AnUnreadableFileLeavesTheFaceAndSaysWhy)
{
    const QString bogus = root.filePath(QStringLiteral("notes.png"));
    QFile f(bogus);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    loadIntoSelectedFace(bogus);
    EXPECT_TRUE(faces->GetFaceImage(1).isNull());
    EXPECT_FALSE(workTexture(1));
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(window->history().HistoryPosition(), 1);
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

TEST_F(FaceCommandsTest, ADroppedFaceGetsItsOwnWorkTexture)
{
    loadIntoSelectedFace(writePicture(QStringLiteral("front.png"), Qt::green));
    faces->SetFaceImage(2, faces->GetFaceImage(1)); // what the face list does on a drop
    Q_EMIT faces->FaceDragDrop(2, 10, 10);
    EXPECT_TRUE(workTexture(2));
    EXPECT_NE(faceTexture(2), 0u);
    EXPECT_EQ(window->history().HistoryPosition(), 3);
    EXPECT_TRUE(window->pictureNames()[2].isEmpty()); // the name is left as it was
}

TEST_F(FaceCommandsTest, TheFaceMenuOffersItsItemsInOrder)
{
    QMenu &menu = window->faceCommands().faceMenu();
    QStringList texts;
    for (QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("&Update face with active window"), QStringLiteral("&Edit face"),
                                  QStringLiteral("&Clear face"), QStringLiteral("-"), QStringLiteral("&Load from Hard disk")}));
    EXPECT_FALSE(menu.actions().at(0)->isEnabled());
    EXPECT_TRUE(menu.actions().at(2)->isEnabled());
}

TEST_F(FaceCommandsTest, TheCloseButtonHidesTheFacePanel)
{
    click("Cmd_Cancel");
    EXPECT_FALSE(window->findChild<QWidget *>(QStringLiteral("ModelSettings"))->isVisible());
    EXPECT_FALSE(window->findChild<QAction *>(QStringLiteral("mnuFaceEditor"))->isChecked());
}

TEST_F(FaceCommandsTest, ExitLeavesNoSnapshotAndNoWorkTexture)
{
    loadIntoSelectedFace(writePicture(QStringLiteral("a.png"), Qt::red));
    loadIntoSelectedFace(writePicture(QStringLiteral("b.png"), Qt::yellow));
    EXPECT_FALSE(QDir(paths->tempFolder()).entryList({QStringLiteral("BI*.tmp")}).isEmpty());
    window->close();
    EXPECT_TRUE(QDir(paths->tempFolder()).entryList({QStringLiteral("BI*.tmp")}).isEmpty());
    EXPECT_TRUE(QDir(paths->workFolder()).entryList({QStringLiteral("Texture*.bmp")}).isEmpty());
}
