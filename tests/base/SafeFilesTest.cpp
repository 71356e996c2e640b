/*
 * Tests the atomic file writer and the guarded reader against real temporary folders. AtomicFile
 * must leave the target untouched until commit. The tests check that the old contents survive any
 * failure, that no partial file is left, and that permissions and symbolic links are kept. FIFOs,
 * devices, folders and names the file system cannot encode must be refused with a fixed reason.
 * readRegularFile and whyNotRegularFile are checked for the same refusals plus a size limit, with
 * three local helpers reading, writing and listing files.
 */
#include "base/SafeFiles.h"

#include "support/FullFileSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    // An unreadable file yields a marker that no test content equals, so a read failure shows up
    // as a mismatch instead of as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList entries(const QString &folder)
{
    // Hidden and system entries are listed too, so a leftover temporary file with a hidden name
    // would still be counted.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

} // namespace

TEST(AtomicFile, ReplacesTheTargetWholeAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("library.tpl"));
    put(target, "old contents");
    ::chmod(QFile::encodeName(target).constData(), 0640);

    QByteArray big(1'000'000, 'x'); // larger than the write buffer
    big[0] = 'A';
    AtomicFile file(target);
    ASSERT_TRUE(file.open());
    ASSERT_EQ(file.write("head"), 4);
    ASSERT_EQ(file.write(big), big.size());
    EXPECT_EQ(contents(target), QByteArray("old contents")) << "nothing replaced before commit";
    ASSERT_TRUE(file.commit()) << file.errorString().toStdString();

    EXPECT_EQ(contents(target), QByteArray("head") + big);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    // Only the permission bits are compared, since st_mode also holds the file type bits.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("library.tpl")}) << "no partial file left";
}

TEST(AtomicFile, FailedFlushLeavesTheOldFileAndNoPartialFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("shot.png"));
    put(target, "old picture");
    // Both durability modes must take the same failure path. The injected error is armed again on
    // each pass because it applies only to the next flush.
    for (const Durability durability : {Durability::Kept, Durability::Temporary}) {
        AtomicFile::failNextFlushForTesting(ENOSPC);
        QString reason;
        // The reason is the system's text for the injected errno.
        EXPECT_FALSE(writeFileAtomically(target, "new picture", durability, &reason));
        EXPECT_EQ(reason, QStringLiteral("No space left on device"));
        EXPECT_EQ(contents(target), QByteArray("old picture"));
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("shot.png")});
    }
}

TEST(AtomicFile, DroppedWithoutCommitChangesNothing)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("a.bmp"));
    {
        AtomicFile file(target);
        ASSERT_TRUE(file.open());
        file.write("partial");
    }
    // Destroying an uncommitted AtomicFile must leave no trace of its partial output, so the
    // folder stays empty.
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

TEST(AtomicFile, WritesThroughALinkAndRefusesWhatIsNotARegularFile)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.png"));
    const QString link = dir.filePath(QStringLiteral("link.png"));
    put(real, "old");
    ASSERT_TRUE(QFile::link(real, link));
    // Writing through a link changes the file it points to, not the link itself.
    ASSERT_TRUE(writeFileAtomically(link, "new"));
    EXPECT_EQ(contents(real), QByteArray("new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays a link";

    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString fifoLink = dir.filePath(QStringLiteral("pipe-link.png"));
    ASSERT_TRUE(QFile::link(fifo, fifoLink));
    const struct {
        QString path;
        const char *reason;
    } refused[] = {
        {fifo, "is not a regular file"},
        {fifoLink, "is not a regular file"},
        {QStringLiteral("/dev/null"), "is not a regular file"},
        {dir.path(), "is a folder, not a file"},
        {dir.filePath(QStringLiteral("missing/x.png")), "No such file or directory"},
    };
    // Each refused target must fail with its exact reason. A link to a FIFO is judged by what it
    // points to, and a missing parent folder reports the system's own text.
    for (const auto &c : refused) {
        QString reason;
        EXPECT_FALSE(writeFileAtomically(c.path, "x", Durability::Kept, &reason)) << c.path.toStdString();
        EXPECT_EQ(reason, QString::fromLatin1(c.reason)) << c.path.toStdString();
    }
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO was not replaced";
}

TEST(AtomicFile, FullFileSystemKeepsTheOldFile)
{
    FullFileSystem disk(64 * 1024);
    // The test needs a small mounted file system of its own and is skipped wherever one cannot be
    // made.
    if (!disk.isMounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    const QString target = disk.path() + QStringLiteral("/Templates.tpl");
    put(target, QByteArray(16 * 1024, 'o'));
    disk.fillUp();

    QString reason;
    // After filling, the 40 KiB rewrite cannot fit, and the old 16 KiB contents must still be
    // there in full.
    EXPECT_FALSE(writeFileAtomically(target, QByteArray(40 * 1024, 'n'), Durability::Kept, &reason));
    EXPECT_EQ(reason, QStringLiteral("No space left on device"));
    EXPECT_EQ(contents(target), QByteArray(16 * 1024, 'o'));
}

TEST(ReadRegularFile, ReadsFilesAndRefusesEverythingElseAtOnce)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.bin"));
    put(plain, "12345678");
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    QByteArray bytes;
    // A limit equal to the file size is accepted, while one byte less, in the first refused case,
    // is not.
    ASSERT_TRUE(readRegularFile(plain, 8, bytes));
    EXPECT_EQ(bytes, QByteArray("12345678"));

    const struct {
        QString path;
        qint64 limit;
        const char *reason;
    } refused[] = {
        {plain, 7, "is larger than 7 bytes"},
        {fifo, 100, "is not a regular file"}, // must not wait for a writer
        {QStringLiteral("/dev/zero"), 100, "is not a regular file"},
        {dir.path(), 100, "is a folder, not a file"},
        {dir.filePath(QStringLiteral("none")), 100, "does not exist"},
    };
    for (const auto &c : refused) {
        QString reason;
        EXPECT_FALSE(readRegularFile(c.path, c.limit, bytes, &reason)) << c.path.toStdString();
        EXPECT_EQ(reason, QString::fromLatin1(c.reason)) << c.path.toStdString();
        // whyNotRegularFile takes no size limit, so only the oversized plain file counts as a
        // regular file to it.
        EXPECT_EQ(whyNotRegularFile(c.path).isEmpty(), c.limit == 7) << c.path.toStdString();
    }
}

TEST(SafeFiles, NameOutsideTheFileSystemEncodingIsRefusedNotMangled)
{
    // A lone surrogate has no encoding: writing it would create a file under another
    // name ("?" or a replacement character in its place).
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("face")) + QChar(0xD800) + QStringLiteral(".png");
    QString reason;
    EXPECT_FALSE(writeFileAtomically(name, "bytes", Durability::Kept, &reason));
    EXPECT_EQ(reason, QStringLiteral("the name is not valid in the file system's encoding"));
    QByteArray bytes;
    EXPECT_FALSE(readRegularFile(name, 100, bytes, &reason));
    EXPECT_EQ(reason, QStringLiteral("the name is not valid in the file system's encoding"));
    EXPECT_FALSE(whyNotRegularFile(name).isEmpty());
    // Neither call may create anything under a substituted name.
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}
