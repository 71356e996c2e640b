/*
 * Checks how face pictures go into a template record and come back out. packTemplate encodes each
 * picture by the extension of its file name into the record and lists the faces it could not
 * store. readTemplateFaces and pictureOfTemplateFace decode the stored bytes back into pictures,
 * and unpackTemplateFiles writes the stored bytes as files into a folder. Each test runs in a
 * fresh temporary root whose empty Temp folder is the work folder. After the calls, the tests
 * check that the work folder is still empty and that nothing was written outside the target
 * folder.
 */
#include "faces/TemplatePictures.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class TemplatePicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary root can fail to be created, and then no test would have a folder to work
        // in.
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("Temp"));
    }
    QString workFolder() const { return m_root.filePath(QStringLiteral("Temp")); }
    QStringList workFiles() const
    {
        // Hidden entries are listed too, so a leftover dot-file also fails the empty-folder
        // checks.
        return QDir(workFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir m_root;
};

// Builds a face whose bytes are taken exactly as given, with no encoding and no name check, so a
// test can put any name or content into a record.
TemplateFace storedFace(const QString &fileName, const QByteArray &bytes)
{
    TemplateFace face;
    face.hasBytes = true;
    face.bytes = bytes;
    face.fileName = fileName;
    return face;
}

} // namespace

TEST_F(TemplatePicturesTest, FacesAreWrittenByTheirExtensionInAnyCase)
{
    const QImage red = solidPicture(8, 6, Qt::red);
    // Each case pairs a face number with a file name whose extension has different letter case,
    // and with the leading bytes that an encoded file of that format begins with.
    const struct {
        int face;
        const char *name;
        QByteArray magic;
    } cases[] = {
        {1, "Face1.PNG", "\x89PNG"},
        {2, "Face2.jpg", "\xff\xd8\xff"},
        {3, "Face3.Gif", "GIF8"},
        {4, "Face4.bmp", "BM"},
    };
    QList<FacePicture> faces;
    for (const auto &c : cases)
        faces.append({c.face, QString::fromLatin1(c.name), red});
    faces.append({5, QStringLiteral("Face5.wmf"), red}); // no writer: not stored, user told
    // A name that ends in a dot has an empty extension, so it finds no writer either; together
    // with face 5 it makes the two skipped entries.
    faces.append({6, QStringLiteral("Face6."), red});

    const PackedTemplate packed = packTemplate(QStringLiteral("Set"), faces, workFolder(), 90);
    for (const auto &c : cases) {
        const TemplateFace &face = packed.record.face(c.face);
        EXPECT_EQ(face.fileName, QString::fromLatin1(c.name));
        EXPECT_TRUE(face.bytes.startsWith(c.magic)) << c.name;
    }
    EXPECT_TRUE(packed.record.face(5).fileName.isEmpty());
    EXPECT_FALSE(packed.record.face(5).hasBytes);
    // The skipped entries follow face order, so face 5 is first.
    ASSERT_EQ(packed.skipped.size(), 2);
    EXPECT_TRUE(packed.skipped[0].contains(QStringLiteral("Face5.wmf")));
    // Encoding leaves no files behind in the work folder.
    EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(u' ').toStdString();
}

TEST_F(TemplatePicturesTest, AssignFillsOnlyTheCurrentModelsSlots)
{
    QList<FacePicture> faces;
    for (int face = 1; face <= 11; ++face) {
        if (face != 2) // face 2 of the template is empty
            faces.append({face, QStringLiteral("Face%1.png").arg(face), solidPicture(4 + face, 3, QColor(face * 20, 0, 0))});
    }
    // The record now has faces 1 to 11, with face 2 empty.
    const TemplateRecord record = packTemplate(QStringLiteral("Eleven"), faces, workFolder(), 100).record;

    // Only as many faces as the model has slots are read, here three, so faces 4 to 11 of the
    // record are left out.
    const AssignedFaces threeSlots = readTemplateFaces(record, 3, workFolder());
    ASSERT_EQ(threeSlots.faces.size(), 3);
    EXPECT_EQ(threeSlots.faces[0].pictureName, QStringLiteral("Face1.png"));
    // PNG is lossless, so face 1 reads back pixel for pixel.
    EXPECT_EQ(maxChannelDifference(threeSlots.faces[0].picture, faces[0].picture), 0);
    EXPECT_TRUE(threeSlots.faces[1].pictureName.isEmpty());
    EXPECT_TRUE(threeSlots.faces[1].picture.isNull());
    // Face 3 was made 4 + 3 = 7 pixels wide and 3 high.
    EXPECT_EQ(threeSlots.faces[2].picture.size(), QSize(7, 3));
    EXPECT_TRUE(threeSlots.skipped.isEmpty());
    EXPECT_TRUE(workFiles().isEmpty());

    // Face 1 was made 4 + 1 = 5 pixels wide.
    EXPECT_EQ(pictureOfTemplateFace(record.face(1), workFolder()).size(), QSize(5, 3));
    EXPECT_TRUE(pictureOfTemplateFace(record.face(2), workFolder()).isNull());
}

TEST_F(TemplatePicturesTest, UnsafeFaceNamesAreSkippedAndNothingLandsOutsideTheFolder)
{
    TemplateRecord record;
    record.name = QStringLiteral("Hostile");
    // Each unsafe name either leaves the target folder or names a sub-folder: a parent reference,
    // an absolute path, the parent itself, and a backslash separator.
    record.face(1) = storedFace(QStringLiteral("../x"), "evil");
    record.face(2) = storedFace(QStringLiteral("/tmp/abs"), "evil");
    record.face(3) = storedFace(QStringLiteral(".."), "evil");
    // This name is safe but its bytes are not a picture: unpacking writes the file without
    // decoding it.
    record.face(4) = storedFace(QStringLiteral("Face4.png"), "not really a picture");
    record.face(5) = storedFace(QStringLiteral("sub\\y"), "evil");

    // The target sits two levels deep, so a file from ../x would land in out, where the test looks
    // for it.
    const QString out = m_root.filePath(QStringLiteral("out/inner"));
    QDir().mkpath(out);
    const UnpackedFiles unpacked = unpackTemplateFiles(record, out);
    ASSERT_EQ(unpacked.files.size(), 1);
    EXPECT_EQ(unpacked.files[0].path, out + QStringLiteral("/Face4.png"));
    EXPECT_EQ(unpacked.skipped.size(), 4);
    EXPECT_TRUE(unpacked.skipped[0].contains(QStringLiteral("../x")));
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("Face4.png")});
    // This is where ../x would have resolved from out/inner.
    EXPECT_FALSE(QFile::exists(m_root.filePath(QStringLiteral("out/x"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/abs")));

    // Assigning the same record: the unreadable face keeps its name but has no picture.
    const AssignedFaces assigned = readTemplateFaces(record, 15, workFolder());
    EXPECT_EQ(assigned.skipped.size(), 4);
    EXPECT_TRUE(assigned.faces[0].pictureName.isEmpty());
    EXPECT_EQ(assigned.faces[3].pictureName, QStringLiteral("Face4.png"));
    EXPECT_TRUE(assigned.faces[3].picture.isNull());
    // Seen from the work folder Temp, ../x would resolve into the root itself.
    EXPECT_FALSE(QFile::exists(m_root.filePath(QStringLiteral("x"))));
    EXPECT_TRUE(workFiles().isEmpty());
}
