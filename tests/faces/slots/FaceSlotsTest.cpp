/*
 * Tests FaceSlots, which keeps a picture and a picture name for each numbered slot and writes the
 * picture of each filled slot as a work texture file in its folder. setFace, clearFace and
 * assignTemplate emit slotChanged with the slot number. A change whose texture cannot be written
 * leaves the slot, its name and its texture as they were and emits nothing.
 * AtomicFile::failNextFlushForTesting makes the next texture write fail with the given errno.
 */
#include "base/SafeFiles.h"
#include "faces/FaceSlots.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSignalSpy>
#include <QDir>
#include <QTemporaryDir>

#include <cerrno>

namespace {

class FaceSlotsTest : public ::testing::Test {
protected:
    // Three slots, so slot 4 is out of range.
    FaceSlotsTest() { faceSlots.setCount(3); }

    QByteArray textureBytes(int i) const
    {
        QFile file(faceSlots.workTexture(i));
        // A texture that cannot be opened reads as an empty array, so a missing file never equals
        // real texture bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Only the top-left pixel is read, because the test pictures are a single solid colour.
    QColor textureColour(int i) const { return QImageReader(faceSlots.workTexture(i)).read().pixelColor(0, 0); }

    QTemporaryDir folder;
    FaceSlots faceSlots{folder.path()};
};

} // namespace

TEST_F(FaceSlotsTest, PictureNameAndWorkTextureChangeTogether)
{
    QSignalSpy changed(&faceSlots, &FaceSlots::slotChanged);
    ASSERT_TRUE(faceSlots.setFace(2, solidPicture(4, 3, Qt::red), QStringLiteral("Face2.jpg")).ok());
    EXPECT_EQ(faceSlots.pictureName(2), QStringLiteral("Face2.jpg"));
    EXPECT_EQ(textureColour(2), QColor(Qt::red));
    ASSERT_EQ(changed.count(), 1);
    // The signal's first argument is the slot number.
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
    ASSERT_EQ(faceSlots.filledFaces().size(), 1);
    // filledFaces lists only the slots that hold a picture.
    EXPECT_EQ(faceSlots.filledFaces()[0].faceNumber, 2);

    faceSlots.clearFace(2);
    EXPECT_TRUE(faceSlots.picture(2).isNull());
    EXPECT_TRUE(faceSlots.pictureName(2).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(faceSlots.workTexture(2)));
    EXPECT_EQ(changed.count(), 2);

    // Outside 1..count() nothing is taken.
    EXPECT_FALSE(faceSlots.setFace(4, solidPicture(4, 3, Qt::red), QStringLiteral("Face4.jpg")).ok());
    // workTexture still gives a path for slot 4, but no file is written there.
    EXPECT_FALSE(QFileInfo::exists(faceSlots.workTexture(4)));
}

TEST_F(FaceSlotsTest, AWorkTextureThatCannotBeWrittenLeavesTheSlotAsItWas)
{
    ASSERT_TRUE(faceSlots.setFace(1, solidPicture(4, 3, Qt::red), QStringLiteral("Face1.png")).ok());
    // The texture bytes are saved before the failing change, to show later that the file was not
    // rewritten.
    const QByteArray before = textureBytes(1);
    QSignalSpy changed(&faceSlots, &FaceSlots::slotChanged);

    AtomicFile::failNextFlushForTesting(ENOSPC);
    const SlotResult result = faceSlots.setFace(1, solidPicture(5, 5, Qt::blue), QStringLiteral("Face1.jpg"));
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.error.contains(QStringLiteral("No space left on device"))) << result.error.toStdString();
    // The error names both the system's reason and the texture path.
    EXPECT_TRUE(result.error.contains(faceSlots.workTexture(1)));
    EXPECT_EQ(faceSlots.picture(1).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(faceSlots.pictureName(1), QStringLiteral("Face1.png"));
    EXPECT_EQ(textureBytes(1), before);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(FaceSlotsTest, ATemplateFillsEverySlotOrNone)
{
    ASSERT_TRUE(faceSlots.setFace(3, solidPicture(4, 3, Qt::red), QStringLiteral("Face3.png")).ok());
    const QList<FacePicture> faces{{1, QStringLiteral("Face1.jpg"), solidPicture(2, 2, Qt::green)},
                                   {2, QString(), solidPicture(2, 2, Qt::green)}, // no name: not stored
                                   {3, QStringLiteral("Face3.gif"), solidPicture(2, 2, Qt::blue)}};

    AtomicFile::failNextFlushForTesting(ENOSPC); // face 1's texture fails: nothing changes
    EXPECT_FALSE(faceSlots.assignTemplate(faces).ok());
    EXPECT_TRUE(faceSlots.picture(1).isNull());
    EXPECT_FALSE(QFileInfo::exists(faceSlots.workTexture(1)));
    EXPECT_EQ(faceSlots.pictureName(3), QStringLiteral("Face3.png"));
    EXPECT_EQ(textureColour(3), QColor(Qt::red));
    // Only slot 3's texture is in the folder, so face 1's new texture was not left behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Texture3.bmp")});

    QSignalSpy changed(&faceSlots, &FaceSlots::slotChanged);
    ASSERT_TRUE(faceSlots.assignTemplate(faces).ok());
    // All three slots are reported as changed, including slot 2, which ends up empty.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(faceSlots.pictureName(1), QStringLiteral("Face1.jpg"));
    EXPECT_EQ(textureColour(1), QColor(Qt::green));
    EXPECT_TRUE(faceSlots.picture(2).isNull());
    EXPECT_FALSE(QFileInfo::exists(faceSlots.workTexture(2)));
    EXPECT_EQ(faceSlots.pictureName(3), QStringLiteral("Face3.gif"));
    EXPECT_EQ(textureColour(3), QColor(Qt::blue));
}

TEST_F(FaceSlotsTest, AModelWithFewerFacesEmptiesTheRestAndTheSlotsTakeTheirTexturesAlong)
{
    ASSERT_TRUE(faceSlots.setFace(1, solidPicture(2, 2, Qt::red), QStringLiteral("Face1.png")).ok());
    ASSERT_TRUE(faceSlots.setFace(3, solidPicture(2, 2, Qt::red), QStringLiteral("Face3.png")).ok());
    // Shrinking to two empties slot 3 and deletes its texture; growing back to three does not
    // bring it back.
    faceSlots.setCount(2);
    faceSlots.setCount(3);
    EXPECT_FALSE(faceSlots.picture(1).isNull());
    EXPECT_TRUE(faceSlots.picture(3).isNull());
    EXPECT_TRUE(faceSlots.pictureName(3).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(faceSlots.workTexture(3)));
    {
        // A second FaceSlots on the same folder is created and destroyed right away.
        FaceSlots other(folder.path());
    }
    // Slot 1's texture is gone afterwards, so the files in the folder are not tied to the object
    // that wrote them.
    EXPECT_FALSE(QFileInfo::exists(faceSlots.workTexture(1)));
}
