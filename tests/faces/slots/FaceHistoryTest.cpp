#include "base/AppPaths.h"
#include "faces/FaceHistory.h"
#include "support/ScriptedPrompts.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

// The face list as the history sees it: pictures by slot.
class Faces final : public FacePictureAccess {
public:
    explicit Faces(int n) : pictures(n) {}
    int count() const override { return int(pictures.size()); }
    QImage GetFaceImage(int i) const override { return pictures.at(i - 1); }
    void SetFaceImage(int i, const QImage &p) override { pictures.at(i - 1) = p; }
    std::vector<QImage> pictures;
};

class FaceHistoryTest : public ::testing::Test {
protected:
    FaceHistoryTest() : paths(AppPaths::underRoot(root.path())), history(paths, prompts), textures(paths)
    {
        hooks.RefreshTextures = [this](int i) { refreshed.push_back(i); };
        hooks.reapplyModel = [this] { ++reapplied; };
    }

    // A face command: change slot i's picture, keep the work texture in step, record.
    void change(Faces &faces, int i, const QImage &picture, const QString &name)
    {
        faces.SetFaceImage(i, picture);
        names[i] = picture.isNull() ? QString() : name;
        if (picture.isNull())
            textures.remove(i);
        else
            textures.write(i, picture);
        ASSERT_TRUE(history.TemplateBackup(faces, names));
    }

    QStringList snapshotFiles() const
    {
        return QDir(paths.tempFolder()).entryList({QStringLiteral("BI*.tmp")}, QDir::Files);
    }

    QTemporaryDir root;
    AppPaths paths;
    ScriptedPrompts prompts;
    FaceHistory history;
    WorkTextures textures;
    FacePictureNames names;
    FaceHistoryHooks hooks;
    std::vector<int> refreshed;
    int reapplied = 0;
};

} // namespace

TEST_F(FaceHistoryTest, NothingToStepRightAfterStartUp)
{
    Faces faces(2);
    ASSERT_TRUE(history.TemplateBackup(faces, names));
    EXPECT_EQ(history.HistoryPosition(), 1);
    EXPECT_FALSE(history.stepBack(faces, names, hooks));
    EXPECT_FALSE(history.stepForward(faces, names, hooks));
    EXPECT_EQ(reapplied, 0);
    EXPECT_TRUE(snapshotFiles().isEmpty()); // empty slots keep no snapshot
}

TEST_F(FaceHistoryTest, UndoRestoresAClearedFaceAndRedoClearsItAgain)
{
    Faces faces(2);
    ASSERT_TRUE(history.TemplateBackup(faces, names));
    const QImage red = solidPicture(8, 6, Qt::red);
    change(faces, 1, red, QStringLiteral("Face1.jpg"));
    change(faces, 1, QImage(), QString());
    EXPECT_FALSE(textures.exists(1));

    ASSERT_TRUE(history.stepBack(faces, names, hooks));
    EXPECT_EQ(maxChannelDifference(faces.GetFaceImage(1), red.convertToFormat(QImage::Format_RGB32)), 0);
    EXPECT_EQ(names[1], QStringLiteral("Face1.jpg"));
    ASSERT_TRUE(textures.exists(1));
    EXPECT_EQ(QImageReader(textures.path(1)).read().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(refreshed, (std::vector<int>{1, 2}));
    EXPECT_EQ(reapplied, 1);

    ASSERT_TRUE(history.stepForward(faces, names, hooks));
    EXPECT_TRUE(faces.GetFaceImage(1).isNull());
    EXPECT_TRUE(names[1].isEmpty());
    EXPECT_FALSE(textures.exists(1));
    EXPECT_FALSE(history.stepForward(faces, names, hooks));
}

TEST_F(FaceHistoryTest, RecordingAfterSteppingBackDropsTheNewerEntriesAndTheirSnapshots)
{
    Faces faces(1);
    ASSERT_TRUE(history.TemplateBackup(faces, names));
    change(faces, 1, solidPicture(4, 4, Qt::red), QStringLiteral("Face1.png"));
    change(faces, 1, solidPicture(4, 4, Qt::green), QStringLiteral("Face1.png"));
    change(faces, 1, solidPicture(4, 4, Qt::blue), QStringLiteral("Face1.png"));
    EXPECT_EQ(snapshotFiles().size(), 3);
    ASSERT_TRUE(history.stepBack(faces, names, hooks));
    ASSERT_TRUE(history.stepBack(faces, names, hooks));
    change(faces, 1, QImage(), QString()); // emptied: recorded as empty
    EXPECT_EQ(history.entryCount(), 3);
    EXPECT_EQ(snapshotFiles().size(), 1); // only the red entry's snapshot is left
    EXPECT_FALSE(history.stepForward(faces, names, hooks));

    ASSERT_TRUE(history.stepBack(faces, names, hooks));
    EXPECT_EQ(faces.GetFaceImage(1).pixelColor(0, 0), QColor(Qt::red));
    ASSERT_TRUE(history.stepForward(faces, names, hooks));
    EXPECT_TRUE(faces.GetFaceImage(1).isNull());
}

TEST_F(FaceHistoryTest, StepsTouchOnlyTheSlotsOfTheCurrentModel)
{
    Faces eleven(11);
    ASSERT_TRUE(history.TemplateBackup(eleven, names));
    for (int i = 1; i <= 11; ++i)
        change(eleven, i, solidPicture(2, 2, Qt::yellow), facePictureName(i, QStringLiteral("bmp")));
    Faces two(2);
    ASSERT_TRUE(history.stepBack(two, names, hooks));
    EXPECT_EQ(refreshed, (std::vector<int>{1, 2}));
    EXPECT_TRUE(textures.exists(3)); // slot 3's texture is left as it was
}

TEST_F(FaceHistoryTest, PictureNamesAreRestoredFromTheRecordedExtension)
{
    Faces faces(3);
    ASSERT_TRUE(history.TemplateBackup(faces, names));
    change(faces, 3, solidPicture(2, 2, Qt::gray), QStringLiteral("Face3.png"));
    change(faces, 2, solidPicture(2, 2, Qt::gray), QString()); // a picture with no name
    change(faces, 1, solidPicture(2, 2, Qt::gray), QStringLiteral("Face1.bmp"));
    ASSERT_TRUE(history.stepBack(faces, names, hooks));
    EXPECT_EQ(names[3], QStringLiteral("Face3.png"));
    EXPECT_EQ(names[2], QStringLiteral("Face2."));
    EXPECT_TRUE(names[1].isEmpty());
}

TEST_F(FaceHistoryTest, CleanUpLeavesNoSnapshot)
{
    Faces faces(2);
    change(faces, 1, solidPicture(2, 2, Qt::red), QStringLiteral("Face1.png"));
    change(faces, 2, solidPicture(2, 2, Qt::red), QStringLiteral("Face2.png"));
    EXPECT_FALSE(snapshotFiles().isEmpty());
    history.cleanUp();
    EXPECT_TRUE(snapshotFiles().isEmpty());
}

TEST_F(FaceHistoryTest, ASnapshotThatCannotBeWrittenIsReportedOnce)
{
    Faces faces(2);
    faces.SetFaceImage(1, solidPicture(2, 2, Qt::red));
    faces.SetFaceImage(2, solidPicture(2, 2, Qt::red));
    ASSERT_TRUE(QDir(paths.tempFolder()).removeRecursively()); // nowhere to write snapshots
    EXPECT_FALSE(history.TemplateBackup(faces, names));
    EXPECT_EQ(prompts.texts(), QStringList{kFaceHistoryFailureText});
    EXPECT_EQ(history.HistoryPosition(), 1);
}
