/*
 * Tests the undo history of face slots. Each face command changes a slot in FaceSlots and then
 * calls TemplateBackup, which records the slots as a new entry and keeps one BI*.tmp snapshot file
 * in the work folder for each filled slot. stepBack and stepForward move between entries, set
 * every slot of the current count again, emit slotChanged for each of those slots and call the
 * given callback once per step. Snapshot files are removed when newer entries are dropped, on
 * cleanUp and on destruction. Write failures are reported through the scripted prompts.
 */
#include "base/AppPaths.h"
#include "base/SafeFiles.h"
#include "faces/FaceHistory.h"
#include "faces/FaceSlots.h"
#include "support/ScriptedPrompts.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <cerrno>

namespace {

class FaceHistoryTest : public ::testing::Test {
protected:
    // Members are built in declaration order, not in the order of this list: root, paths, prompts
    // and faceSlots all exist before history, which gets the work folder and the prompts.
    // Destruction runs in reverse, so history removes its snapshots before the temporary root goes
    // away.
    FaceHistoryTest() : paths(AppPaths::underRoot(root.path())), history(paths.workFolder(), prompts)
    {
        // Two slots by default, so a step emits slotChanged for slots 1 and 2.
        faceSlots.setCount(2);
    }

    // A face command: change slot i, then record.
    void change(int i, const QImage &picture, const QString &name)
    {
        ASSERT_TRUE(faceSlots.setFace(i, picture, name).ok());
        // The record is made after the change, so each entry holds the state that the command
        // produced.
        ASSERT_TRUE(history.TemplateBackup(faceSlots));
    }

    bool stepBack() { return history.stepBack(faceSlots, [this] { ++reapplied; }); }
    bool stepForward() { return history.stepForward(faceSlots, [this] { ++reapplied; }); }

    QStringList snapshotFiles() const
    {
        // Only files matching the snapshot pattern are counted; the work textures in the same
        // folder are not.
        return QDir(paths.workFolder()).entryList({QStringLiteral("BI*.tmp")}, QDir::Files);
    }
    bool workTexture(int i) const { return QFileInfo::exists(faceSlots.workTexture(i)); }

    QTemporaryDir root;
    AppPaths paths;
    ScriptedPrompts prompts;
    FaceSlots faceSlots{paths.workFolder()};
    FaceHistory history;
    int reapplied = 0;
};

} // namespace

TEST_F(FaceHistoryTest, NothingToStepRightAfterStartUp)
{
    // The first record of the empty slots is entry 1 and is also the current entry, so there is
    // nothing before it or after it.
    ASSERT_TRUE(history.TemplateBackup(faceSlots));
    EXPECT_EQ(history.HistoryPosition(), 1);
    EXPECT_FALSE(stepBack());
    EXPECT_FALSE(stepForward());
    EXPECT_EQ(reapplied, 0);
    EXPECT_TRUE(snapshotFiles().isEmpty()); // empty slots keep no snapshot
}

TEST_F(FaceHistoryTest, UndoRestoresAClearedFaceAndRedoClearsItAgain)
{
    ASSERT_TRUE(history.TemplateBackup(faceSlots));
    const QImage red = solidPicture(8, 6, Qt::red);
    change(1, red, QStringLiteral("Face1.jpg"));
    change(1, QImage(), QString());
    // Clearing a face also deletes its work texture.
    EXPECT_FALSE(workTexture(1));

    std::vector<int> changed;
    QObject::connect(&faceSlots, &FaceSlots::slotChanged, [&](int i) { changed.push_back(i); });
    ASSERT_TRUE(stepBack());
    // The restored picture is compared with the RGB32 form of the original.
    EXPECT_EQ(maxChannelDifference(faceSlots.picture(1), red.convertToFormat(QImage::Format_RGB32)), 0);
    EXPECT_EQ(faceSlots.pictureName(1), QStringLiteral("Face1.jpg"));
    ASSERT_TRUE(workTexture(1));
    EXPECT_EQ(QImageReader(faceSlots.workTexture(1)).read().pixelColor(0, 0), QColor(Qt::red));
    // A step sets every slot of the current count again, in order, not only the slot that changed,
    // and it calls the callback once.
    EXPECT_EQ(changed, (std::vector<int>{1, 2}));
    EXPECT_EQ(reapplied, 1);

    ASSERT_TRUE(stepForward());
    EXPECT_TRUE(faceSlots.picture(1).isNull());
    EXPECT_TRUE(faceSlots.pictureName(1).isEmpty());
    EXPECT_FALSE(workTexture(1));
    // The history is already at the newest entry, so another step forward fails.
    EXPECT_FALSE(stepForward());
}

TEST_F(FaceHistoryTest, RecordingAfterSteppingBackDropsTheNewerEntriesAndTheirSnapshots)
{
    ASSERT_TRUE(history.TemplateBackup(faceSlots));
    change(1, solidPicture(4, 4, Qt::red), QStringLiteral("Face1.png"));
    change(1, solidPicture(4, 4, Qt::green), QStringLiteral("Face1.png"));
    change(1, solidPicture(4, 4, Qt::blue), QStringLiteral("Face1.png"));
    // Red, green and blue give three snapshots; the empty first entry has none.
    EXPECT_EQ(snapshotFiles().size(), 3);
    ASSERT_TRUE(stepBack());
    ASSERT_TRUE(stepBack());
    change(1, QImage(), QString()); // emptied: recorded as empty
    // The entries are now empty, red, empty: the green and blue entries after the current position
    // were dropped together with their snapshots.
    EXPECT_EQ(history.entryCount(), 3);
    EXPECT_EQ(snapshotFiles().size(), 1); // only the red entry's snapshot is left
    EXPECT_FALSE(stepForward());

    ASSERT_TRUE(stepBack());
    EXPECT_EQ(faceSlots.picture(1).pixelColor(0, 0), QColor(Qt::red));
    ASSERT_TRUE(stepForward());
    EXPECT_TRUE(faceSlots.picture(1).isNull());
}

TEST_F(FaceHistoryTest, StepsTouchOnlyTheSlotsOfTheCurrentModel)
{
    faceSlots.setCount(11);
    ASSERT_TRUE(history.TemplateBackup(faceSlots));
    for (int i = 1; i <= 11; ++i)
        change(i, solidPicture(2, 2, Qt::yellow), facePictureName(i, QStringLiteral("bmp")));
    // The count shrinks to two before the step, so the eleven-slot entry is applied only to slots
    // 1 and 2 and the count stays 2.
    faceSlots.setCount(2);
    std::vector<int> changed;
    QObject::connect(&faceSlots, &FaceSlots::slotChanged, [&](int i) { changed.push_back(i); });
    ASSERT_TRUE(stepBack());
    EXPECT_EQ(changed, (std::vector<int>{1, 2}));
    EXPECT_EQ(faceSlots.count(), 2);
}

TEST_F(FaceHistoryTest, PictureNamesAreRestoredFromTheRecordedExtension)
{
    faceSlots.setCount(3);
    ASSERT_TRUE(history.TemplateBackup(faceSlots));
    change(3, solidPicture(2, 2, Qt::gray), QStringLiteral("Face3.png"));
    change(2, solidPicture(2, 2, Qt::gray), QString()); // a picture with no name
    change(1, solidPicture(2, 2, Qt::gray), QStringLiteral("Face1.bmp"));
    // This goes back to the entry made after face 2 changed, when face 1 was still empty.
    ASSERT_TRUE(stepBack());
    EXPECT_EQ(faceSlots.pictureName(3), QStringLiteral("Face3.png"));
    // The name is rebuilt from the slot number and the recorded extension; since no name was
    // recorded, the extension is empty and the name ends in a dot.
    EXPECT_EQ(faceSlots.pictureName(2), QStringLiteral("Face2."));
    EXPECT_TRUE(faceSlots.pictureName(1).isEmpty());
}

TEST_F(FaceHistoryTest, SnapshotsGoWithTheHistoryWhateverEndsIt)
{
    // There is no initial record here: the first entry already has face 1 and the second has faces
    // 1 and 2, which gives 1 + 2 = 3 snapshots.
    change(1, solidPicture(2, 2, Qt::red), QStringLiteral("Face1.png"));
    change(2, solidPicture(2, 2, Qt::red), QStringLiteral("Face2.png"));
    EXPECT_EQ(snapshotFiles().size(), 3);
    // After cleanUp the history has no entries left to step to.
    history.cleanUp();
    EXPECT_TRUE(snapshotFiles().isEmpty());
    EXPECT_FALSE(stepBack());

    {
        // A second history on the same work folder records the two filled slots.
        FaceHistory other(paths.workFolder(), prompts);
        ASSERT_TRUE(other.TemplateBackup(faceSlots));
        EXPECT_EQ(snapshotFiles().size(), 2);
    } // destroyed without clean-up
    EXPECT_TRUE(snapshotFiles().isEmpty());
}

TEST_F(FaceHistoryTest, ASnapshotThatCannotBeWrittenIsReportedOnce)
{
    ASSERT_TRUE(faceSlots.setFace(1, solidPicture(2, 2, Qt::red), QStringLiteral("Face1.png")).ok());
    ASSERT_TRUE(faceSlots.setFace(2, solidPicture(2, 2, Qt::red), QStringLiteral("Face2.png")).ok());
    AtomicFile::failNextFlushForTesting(ENOSPC); // the disk fills up at the first snapshot
    EXPECT_FALSE(history.TemplateBackup(faceSlots));
    // Two slots needed snapshots, but the failed record shows just one prompt.
    EXPECT_EQ(prompts.texts(), QStringList{kUndoFilesFailureText});
    // The position reads 1, the same value a successful first record gives in the start-up test.
    EXPECT_EQ(history.HistoryPosition(), 1);
    EXPECT_TRUE(snapshotFiles().isEmpty()); // the failed snapshot's file is not left behind
}

TEST_F(FaceHistoryTest, AStepWhoseWorkTextureCannotBeWrittenLeavesThatSlotAndSaysWhy)
{
    ASSERT_TRUE(history.TemplateBackup(faceSlots));
    change(1, solidPicture(2, 2, Qt::red), QStringLiteral("Face1.png"));
    change(1, solidPicture(2, 2, Qt::blue), QStringLiteral("Face1.jpg"));
    AtomicFile::failNextFlushForTesting(ENOSPC);
    // The step itself still succeeds; slot 1, whose texture write failed, keeps the newer blue
    // state.
    ASSERT_TRUE(stepBack());
    EXPECT_EQ(faceSlots.picture(1).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(faceSlots.pictureName(1), QStringLiteral("Face1.jpg"));
    EXPECT_EQ(QImageReader(faceSlots.workTexture(1)).read().pixelColor(0, 0), QColor(Qt::blue));
    // There is exactly one message, and its detail carries the system's text for the error.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, kWorkTextureFailureText);
    EXPECT_TRUE(prompts.messages[0].detail.contains(QStringLiteral("No space left on device")));
}
