// History snapshots: our own BMP writer and reader against Qt's, on real files.
#include "base/FileHelpers.h"
#include "base/SnapshotFiles.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

TEST(SnapshotFiles, APartOfAPictureRoundTripsExactlyAndIsAPlainBmp)
{
    QTemporaryDir dir;
    const QImage picture = noisePicture(37, 23, 5).convertToFormat(QImage::Format_RGB32);
    // Widths 1..4 cover every row padding; a part at the right and bottom edges.
    for (const QRect &area : {QRect(3, 2, 1, 5), QRect(0, 0, 2, 1), QRect(10, 4, 3, 3), QRect(33, 19, 4, 4), QRect()}) {
        SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()).toStdString());
        QString reason;
        const SnapshotFile file = writeSnapshot(dir.path(), picture, area, reason);
        ASSERT_FALSE(file.path().isEmpty()) << reason.toStdString();
        EXPECT_TRUE(FileNameOf(file.path()).startsWith(QStringLiteral("BI")));
        const QImage expected = area.isEmpty() ? picture : picture.copy(area);
        EXPECT_EQ(readSnapshot(file.path()), expected);
        EXPECT_EQ(QImageReader(file.path(), "BMP").read().convertToFormat(QImage::Format_RGB32), expected);
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty()); // every file went with its owner

    // A BMP of another kind (32-bit, from Qt's writer) is still read.
    const QString other = dir.filePath(QStringLiteral("other.bmp"));
    const QImage opaque = noisePicture(9, 4, 6);
    ASSERT_TRUE(opaque.save(other, "BMP"));
    EXPECT_EQ(readSnapshot(other), opaque.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(readSnapshot(dir.filePath(QStringLiteral("missing.bmp"))).isNull());
}
