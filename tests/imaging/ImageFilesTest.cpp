/*
 * Tests how pictures are loaded from files and saved to them. It covers the extension table,
 * encoder lookup, save-dialog filters, lossless round trips, JPEG quality and chroma sampling, GIF
 * palettes and transparency, and metafile playback. Loaded pictures are checked to be ARGB32, with
 * transparency replaced by black. The failure tests use a read-only folder, a file-size limit, an
 * injected flush error, non-regular files, files cut short and an oversized metafile. In each of
 * these the save or load must fail with a given reason, the old file must keep its contents and no
 * temporary file may be left in the folder. Helpers read and write whole files and build metafile
 * bytes in little-endian order with QDataStream.
 */
#include "imaging/ImageFiles.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <jpeglib.h>
#include <utility>
#include <vector>

namespace {

// Smooth gradients, the kind of picture JPEG is meant for.
QImage gradientPicture(int width, int height)
{
    // Each channel is an integer ramp from 0 up to just below 255, for example x * 255 / 96 over a
    // width of 96.
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x + y) * 255 / (width + height)));
    return picture;
}

// Mean absolute difference over all colour channels of two same-size pictures.
double meanDifference(const QImage &a, const QImage &b)
{
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // Divides by three channels per pixel, so the result is the average error of one channel
    // value; alpha is ignored.
    return total / (3.0 * a.width() * a.height());
}

::testing::AssertionResult closeTo(QRgb actual, QRgb expected, int tolerance)
{
    // Takes the worst difference over all four channels, alpha included, so a pixel that lost its
    // transparency fails even if its colour matches.
    const int worst = std::max({std::abs(qRed(actual) - qRed(expected)), std::abs(qGreen(actual) - qGreen(expected)),
                                std::abs(qBlue(actual) - qBlue(expected)), std::abs(qAlpha(actual) - qAlpha(expected))});
    if (worst <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << QColor::fromRgba(actual).name(QColor::HexArgb).toStdString() << " vs "
                                         << QColor::fromRgba(expected).name(QColor::HexArgb).toStdString();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so a missing file compares equal to empty
    // contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void so that ASSERT_TRUE can end the helper when the file cannot be opened.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList filesIn(const QString &folder)
{
    // Includes hidden entries, so a leftover temporary file whose name starts with a dot still
    // shows up in the list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// The placeable header of a metafile of width x height units at 96 units per inch.
void writePlaceableHeader(QDataStream &out, quint16 width, quint16 height)
{
    // The ten words are written in the byte order the caller set on the stream, and the next word
    // written is their XOR. Width and height sit at the sixth and seventh places, followed by 96
    // units per inch.
    const quint16 placeable[] = {0xCDD7, 0x9AC6, 0, 0, 0, width, height, 96, 0, 0};
    quint16 checksum = 0;
    for (quint16 word : placeable) {
        out << word;
        checksum ^= word;
    }
    out << checksum;
}

// A placeable metafile of 100 x 100 units at 96 units per inch: a red filled rectangle
// over the whole frame.
QByteArray redRectangleMetafile()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    writePlaceableHeader(out, 100, 100);
    // Header: disk metafile, 9 words, version 3, total size 40 words, 1 object, largest
    // record 7 words, no parameters.
    out << quint16(1) << quint16(9) << quint16(0x0300) << quint32(40) << quint16(1) << quint32(7) << quint16(0);
    // Each record starts with its size in words as a 32-bit value, then its function word, then
    // its parameters: 2 + 1 + 2 = 5 here.
    out << quint32(5) << quint16(0x020B) << qint16(0) << qint16(0);           // SetWindowOrg
    out << quint32(5) << quint16(0x020C) << qint16(100) << qint16(100);       // SetWindowExt
    out << quint32(7) << quint16(0x02FC) << quint16(0) << quint32(0x0000FF) << quint16(0); // solid red brush
    out << quint32(4) << quint16(0x012D) << quint16(0);                       // SelectObject 0
    out << quint32(7) << quint16(0x041B) << qint16(100) << qint16(100) << qint16(0) << qint16(0); // Rectangle
    // The closing record has no parameters, so it is 3 words long.
    out << quint32(3) << quint16(0x0000);                                     // EOF
    return bytes;
}

} // namespace

TEST(FileTypeTable, LowerCasedTextAfterLastDot)
{
    const struct {
        const char *path;
        std::optional<PictureFormat> format;
    } cases[] = {
        {"/a/b/c.png", PictureFormat::Png},  {"/a/b/C.PNG", PictureFormat::Png},
        {"x.JPG", PictureFormat::Jpeg},      {"x.jpg", PictureFormat::Jpeg},
        {"x.Gif", PictureFormat::Gif},       {"x.bmp", PictureFormat::Bmp},
        {"x.jpeg", std::nullopt},            {"x.tif", std::nullopt},
        {"/a.b/noextension", std::nullopt},  {"x.png.txt", std::nullopt},
        {"x.txt.png", PictureFormat::Png},   {"x.", std::nullopt},
    };
    // Only the text after the last dot counts, so a dot inside a folder name or an empty extension
    // after a trailing dot gives no format. Of the extensions tried, only png, jpg, gif and bmp
    // map to a format; jpeg and tif give none.
    for (const auto &c : cases)
        EXPECT_EQ(FileTypeOfPath(QString::fromLatin1(c.path)), c.format) << c.path;
}

TEST(FindEncoder, MimeTypeIgnoresCase)
{
    PictureFormat lower{}, upper{};
    const int lowerIndex = FindEncoder(QStringLiteral("image/png"), &lower);
    const int upperIndex = FindEncoder(QStringLiteral("IMAGE/PNG"), &upper);
    EXPECT_GE(lowerIndex, 0);
    // The same encoder is found whatever the case of the MIME type.
    EXPECT_EQ(lowerIndex, upperIndex);
    EXPECT_EQ(lower, PictureFormat::Png);
    EXPECT_EQ(upper, PictureFormat::Png);
    for (PictureFormat format : {PictureFormat::Gif, PictureFormat::Jpeg, PictureFormat::Png, PictureFormat::Bmp}) {
        PictureFormat found{};
        EXPECT_GE(FindEncoder(mimeTypeOf(format), &found), 0);
        EXPECT_EQ(found, format);
    }
    PictureFormat untouched = PictureFormat::Gif;
    // An unknown type gives -1 and leaves the output argument as it was.
    EXPECT_EQ(FindEncoder(QStringLiteral("image/tiff"), &untouched), -1);
    EXPECT_EQ(untouched, PictureFormat::Gif);
}

TEST(SaveDialogFilter, IndexGivesExtension)
{
    // Indices start at 1, and an index past the four entries gives an empty extension.
    EXPECT_EQ(extensionOfSaveFilterIndex(1), QStringLiteral("bmp"));
    EXPECT_EQ(extensionOfSaveFilterIndex(2), QStringLiteral("png"));
    EXPECT_EQ(extensionOfSaveFilterIndex(3), QStringLiteral("jpg"));
    EXPECT_EQ(extensionOfSaveFilterIndex(4), QStringLiteral("gif"));
    EXPECT_TRUE(extensionOfSaveFilterIndex(5).isEmpty());
    // Four description and pattern pairs give eight fields separated by seven bars.
    EXPECT_EQ(SavePictureFilter.count(QLatin1Char('|')), 7);
    EXPECT_TRUE(OpenFacePictureFilter.contains(QStringLiteral("Windows Metafile (*.wmf)|*.wmf")));
}

TEST(ImageFiles, BmpAndPngRoundTripExactly)
{
    QTemporaryDir folder;
    const QImage picture = noisePicture(37, 23, 1);
    // Quality 50 is passed to lossless formats too. The upper-case BMP extension shows that case
    // is ignored when saving.
    for (const char *name : {"a.bmp", "a.png", "b.BMP"}) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(SavePictureByExtension(picture, path, 50)) << name;
        const QImage back = LoadPictureFile(path);
        ASSERT_FALSE(back.isNull()) << name;
        EXPECT_EQ(back.format(), QImage::Format_ARGB32);
        EXPECT_EQ(maxChannelDifference(back, picture), 0) << name;
    }
    // Bitmaps are written 24 bits per pixel, uncompressed.
    const QByteArray bmp = readAll(folder.filePath(QStringLiteral("a.bmp")));
    ASSERT_GE(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    // Bytes 28 and 29 hold the bits per pixel in little-endian order, and byte 30 is the low byte
    // of the compression field, where 0 means uncompressed.
    EXPECT_EQ(uchar(bmp[28]) | uchar(bmp[29]) << 8, 24);
    EXPECT_EQ(uchar(bmp[30]), 0);
}

TEST(ImageFiles, JpegQualityTradesSizeForFidelity)
{
    QTemporaryDir folder;
    const QImage picture = gradientPicture(96, 64);
    const QString low = folder.filePath(QStringLiteral("low.JPG"));
    const QString high = folder.filePath(QStringLiteral("high.jpg"));
    ASSERT_TRUE(SavePictureByExtension(picture, low, 5));
    ASSERT_TRUE(SavePictureByExtension(picture, high, 95));
    EXPECT_TRUE(readAll(low).startsWith("\xFF\xD8\xFF")); // upper-case .JPG is JPEG too
    // Quality 5 must give a smaller file than quality 95.
    EXPECT_LT(readAll(low).size(), readAll(high).size());
    const QImage lowBack = LoadPictureFile(low);
    const QImage highBack = LoadPictureFile(high);
    // The low-quality file must have more than twice the error of the high-quality one, and the
    // high-quality error must stay under 4 per channel.
    EXPECT_GT(meanDifference(lowBack, picture), 2 * meanDifference(highBack, picture));
    EXPECT_LT(meanDifference(highBack, picture), 4.0);
}

namespace {

// Sampling factors of each component (h x v) as libjpeg itself reads the file's header.
std::vector<std::pair<int, int>> jpegSampling(const QByteArray &file)
{
    // Only the header is read, from memory, and the structure is destroyed before returning. If
    // the header is not accepted, the result is empty.
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(file.constData()), static_cast<unsigned long>(file.size()));
    std::vector<std::pair<int, int>> factors;
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
        for (int c = 0; c < info.num_components; ++c)
            factors.emplace_back(info.comp_info[c].h_samp_factor, info.comp_info[c].v_samp_factor);
    }
    jpeg_destroy_decompress(&info);
    return factors;
}

} // namespace

// From quality 90 on the colour keeps full resolution (4:4:4): a one-pixel yellow line
// on blue, as in cover text, comes back yellow; below 90 the chroma is halved as usual.
TEST(ImageFiles, HighQualityJpegKeepsFullColourResolution)
{
    QTemporaryDir folder;
    QImage picture(32, 16, QImage::Format_ARGB32);
    picture.fill(QColor(20, 40, 160));
    for (int x = 0; x < 32; ++x)
        picture.setPixel(x, 7, qRgb(250, 230, 20));
    // Each pair is the horizontal and vertical sampling factor of one component; the halved case
    // samples the first component 2 x 2 and the others 1 x 1.
    const std::vector<std::pair<int, int>> full = {{1, 1}, {1, 1}, {1, 1}};
    const std::vector<std::pair<int, int>> halved = {{2, 2}, {1, 1}, {1, 1}};
    const struct {
        int quality;
        std::vector<std::pair<int, int>> sampling;
    } cases[] = {{100, full}, {90, full}, {89, halved}, {50, halved}};
    for (const auto &c : cases) {
        const QString path = folder.filePath(QStringLiteral("q%1.jpg").arg(c.quality));
        ASSERT_TRUE(SavePictureByExtension(picture, path, c.quality));
        EXPECT_EQ(jpegSampling(readAll(path)), c.sampling) << "quality " << c.quality;
    }
    const QImage back = LoadPictureFile(folder.filePath(QStringLiteral("q100.jpg")));
    for (int x = 0; x < 32; ++x) {
        const QRgb line = back.pixel(x, 7);
        // The summed error over the three channels must stay within 24 on every pixel of the line.
        EXPECT_LE(std::abs(qRed(line) - 250) + std::abs(qGreen(line) - 230) + std::abs(qBlue(line) - 20), 24) << x;
    }
}

TEST(ImageFiles, JpegExtensionOutsideTableWritesNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.jpeg"));
    const SaveResult result = SavePictureByExtension(noisePicture(4, 4, 2), path, 80);
    // .jpeg is not in the extension table, so the save fails, the error names the file and nothing
    // at all is written.
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.error.contains(QStringLiteral("photo.jpeg")));
    EXPECT_TRUE(filesIn(folder.path()).isEmpty());
}

TEST(ImageFiles, GifKeepsColoursAndTransparency)
{
    QTemporaryDir folder;
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 30, 40, 255));
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            picture.setPixel(x, y, y < 15 ? qRgba(0, 0, 0, 0) : qRgba(10, 180, 250, 255));
    const QString path = folder.filePath(QStringLiteral("t.gif"));
    ASSERT_TRUE(SavePictureFile(picture, path, PictureFormat::Gif, 50));
    // GIF89a is the version of the format that can carry transparency.
    EXPECT_TRUE(readAll(path).startsWith("GIF89a"));

    QImageReader reader(path);
    // Read through QImageReader rather than LoadPictureFile, so the transparency written to the
    // file can be seen.
    const QImage decoded = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(decoded.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(decoded.size(), picture.size());
    EXPECT_EQ(qAlpha(decoded.pixel(30, 5)), 0);
    // The palette holds the picture's three colours within the quantiser's rounding.
    EXPECT_TRUE(closeTo(decoded.pixel(5, 5), qRgba(200, 30, 40, 255), 2));
    EXPECT_TRUE(closeTo(decoded.pixel(30, 25), qRgba(10, 180, 250, 255), 2));

    // The program opens it with the transparent part black.
    const QImage opened = LoadPictureFile(path);
    EXPECT_EQ(opened.pixel(30, 5), qRgba(0, 0, 0, 255));
}

TEST(ImageFiles, GifOfManyColoursStaysClose)
{
    QTemporaryDir folder;
    const QImage picture = gradientPicture(64, 48);
    const QString path = folder.filePath(QStringLiteral("g.gif"));
    ASSERT_TRUE(SavePictureByExtension(picture, path, 50));
    const QImage back = LoadPictureFile(path);
    ASSERT_EQ(back.size(), picture.size());
    // A 64 x 48 gradient has more colours than a GIF palette holds, so only the average colour is
    // compared, within 3 per channel.
    const QColor original = averageColour(picture, picture.rect());
    const QColor reduced = averageColour(back, back.rect());
    EXPECT_NEAR(original.red(), reduced.red(), 3);
    EXPECT_NEAR(original.green(), reduced.green(), 3);
    EXPECT_NEAR(original.blue(), reduced.blue(), 3);
}

TEST(ImageFiles, TransparentPngOpensOverBlack)
{
    QTemporaryDir folder;
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(255, 255, 255, 0));
    picture.setPixel(0, 0, qRgba(100, 150, 200, 255));
    picture.setPixel(1, 0, qRgba(200, 100, 50, 128)); // half transparent
    const QString path = folder.filePath(QStringLiteral("t.png"));
    // Written with QImage::save rather than the program's saver, so only the loading path is
    // tested.
    ASSERT_TRUE(picture.save(path, "PNG"));

    const QImage opened = LoadPictureFile(path);
    ASSERT_EQ(opened.format(), QImage::Format_ARGB32);
    EXPECT_EQ(opened.pixel(3, 1), qRgba(0, 0, 0, 255));
    EXPECT_EQ(opened.pixel(0, 0), qRgba(100, 150, 200, 255));
    const QRgb half = opened.pixel(1, 0);
    EXPECT_EQ(qAlpha(half), 255);
    EXPECT_NEAR(qRed(half), 100, 1);
    EXPECT_NEAR(qGreen(half), 50, 1);
    // Placing the half-transparent pixel over black scales each channel by 128 / 255: 200 becomes
    // about 100, 100 about 50 and 50 about 25, within 1 for rounding.
    EXPECT_NEAR(qBlue(half), 25, 1);
}

TEST(ImageFiles, UnreadableFilesGiveNoPicture)
{
    QTemporaryDir folder;
    const QString garbage = folder.filePath(QStringLiteral("garbage.png"));
    writeAll(garbage, QByteArray("this is not a picture"));
    EXPECT_TRUE(LoadPictureFile(garbage).isNull());
    EXPECT_TRUE(LoadPictureFile(folder.filePath(QStringLiteral("missing.bmp"))).isNull());
    const QString badMetafile = folder.filePath(QStringLiteral("bad.wmf"));
    // 30 bytes is the 22-byte placeable header plus only 8 of the 18 header bytes.
    writeAll(badMetafile, redRectangleMetafile().left(30));
    EXPECT_TRUE(LoadPictureFile(badMetafile).isNull());
}

TEST(ImageFiles, MetafileIsPlayedIntoAPicture)
{
    QTemporaryDir folder;
    // Named .dat: metafiles are recognised by their content, not only by the extension.
    const QString path = folder.filePath(QStringLiteral("red.dat"));
    writeAll(path, redRectangleMetafile());
    const QImage picture = LoadPictureFile(path);
    ASSERT_FALSE(picture.isNull());
    EXPECT_NEAR(picture.width(), 100, 2);
    EXPECT_NEAR(picture.height(), 100, 2);
    // The 100 x 100 units at 96 units per inch come out as about 100 pixels each way, allowing 2
    // pixels for rounding.
    EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() / 2), qRgba(255, 0, 0, 255));
}

TEST(ImageFiles, SavingReplacesAnExistingFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("over.png"));
    writeAll(path, QByteArray("old contents"));
    const QImage picture = noisePicture(8, 8, 3);
    ASSERT_TRUE(SavePictureFile(picture, path, PictureFormat::Png, 50));
    EXPECT_EQ(maxChannelDifference(LoadPictureFile(path), picture), 0);
    // Comparing the whole listing shows the new file took the old name and no temporary file
    // remains.
    EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("over.png")}); // no temporary left behind
}

TEST(ImageFiles, FailedSaveOnReadOnlyFolderKeepsOldFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("keep.bmp"));
    writeAll(path, QByteArray("old contents"));
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Some users can write to a folder whatever its permissions, so write access is checked and
    // the test is skipped after restoring the folder.
    if (::access(QFile::encodeName(folder.path()).constData(), W_OK) == 0) {
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    const SaveResult result = SavePictureFile(noisePicture(8, 8, 4), path, PictureFormat::Bmp, 50);
    // Write permission is restored before the checks, so the temporary folder can still be removed
    // and the old file read back.
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(readAll(path), QByteArray("old contents"));
}

TEST(ImageFiles, FailedWriteMidwayKeepsOldFileAndReportsIt)
{
    // A file-size limit makes the write fail part way, as a full disk would.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("keep.png"));
    writeAll(path, QByteArray("old contents"));
    const QImage big = noisePicture(200, 200, 5); // ~160 kB of incompressible PNG

    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // The limit of 16 KiB is far below the size of the noise PNG, so the write fails partway
    // through.
    small.rlim_cur = 16 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const SaveResult png = SavePictureFile(big, path, PictureFormat::Png, 50);
    // Both formats are saved to the same path while the limit holds, and neither may replace the
    // old contents.
    const SaveResult gif = SavePictureFile(big, path, PictureFormat::Gif, 50);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(png);
    EXPECT_FALSE(gif);
    EXPECT_EQ(readAll(path), QByteArray("old contents"));
    EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("keep.png")});
}

TEST(ImageFiles, NullPictureIsAFailure)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("none.png"));
    EXPECT_FALSE(SavePictureFile(QImage(), path, PictureFormat::Png, 50));
    // A null picture must not even create an empty file.
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ImageFiles, FailedFlushKeepsTheOldFileAndGivesTheReasonOnce)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("keep.jpg"));
    writeAll(path, QByteArray("old contents"));
    // Injects ENOSPC into the next flush, and the call after the save sets it back to 0 so later
    // tests save normally.
    AtomicFile::failNextFlushForTesting(ENOSPC);
    const SaveResult result = SavePictureFile(noisePicture(16, 16, 6), path, PictureFormat::Jpeg, 80);
    AtomicFile::failNextFlushForTesting(0);
    EXPECT_FALSE(result);
    // An exact match means the system's reason appears once, after the path.
    EXPECT_EQ(result.error, QStringLiteral("Cannot write %1: No space left on device").arg(path));
    EXPECT_EQ(readAll(path), QByteArray("old contents"));
    EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("keep.jpg")});
}

TEST(ImageFiles, OnlyRegularFilesAreReadOrReplaced)
{
    // None of these may block or run on: a FIFO with no writer, an endless device, the
    // same under a metafile's name (read whole before playing) and through a link.
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("pipe.png"));
    const QString fifoMetafile = folder.filePath(QStringLiteral("pipe.wmf"));
    const QString endless = folder.filePath(QStringLiteral("endless.wmf"));
    // The FIFOs have no writer, so opening them for reading would block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoMetafile).constData(), 0600), 0);
    // The link gives an endless device a metafile's name, so the metafile path must also refuse it
    // before reading the whole file.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), endless));
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {fifo, QStringLiteral("is not a regular file")},
        {fifoMetafile, QStringLiteral("is not a regular file")},
        {QStringLiteral("/dev/zero"), QStringLiteral("is not a regular file")},
        {endless, QStringLiteral("is not a regular file")},
        {folder.path(), QStringLiteral("is a folder, not a file")},
        {folder.filePath(QStringLiteral("missing.png")), QStringLiteral("does not exist")},
    };
    for (const auto &c : cases) {
        QString why;
        EXPECT_TRUE(LoadPictureFile(c.path, &why).isNull()) << c.path.toStdString();
        EXPECT_EQ(why, c.reason) << c.path.toStdString();
    }
    // Writing onto the FIFO, directly or through a link, is refused; it stays a FIFO.
    const QString link = folder.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(fifo, link));
    // Saving both straight onto the FIFO and through a symbolic link must give the same refusal
    // with the target's path.
    for (const QString &target : {fifo, link}) {
        const SaveResult result = SavePictureFile(noisePicture(4, 4, 1), target, PictureFormat::Png, 0);
        EXPECT_EQ(result.error, QStringLiteral("Cannot write %1: is not a regular file").arg(target));
    }
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &info), 0);
    // stat follows the path, and the FIFO must still be a FIFO, so no regular file has replaced
    // it.
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST(ImageFiles, PicturesCutShortAreRefused)
{
    // Readers decode a cut file without complaint and fill in the rest; a cut file is
    // damaged, whichever part is missing.
    QTemporaryDir folder;
    const QImage picture = noisePicture(48, 40, 7);
    for (const PictureFormat format : {PictureFormat::Bmp, PictureFormat::Png, PictureFormat::Gif, PictureFormat::Jpeg}) {
        // Files are named after the numeric value of the format, and quality 90 applies only where
        // the format uses it.
        const QString whole = folder.filePath(QStringLiteral("whole.%1").arg(int(format)));
        ASSERT_TRUE(SavePictureFile(picture, whole, format, 90));
        QString why;
        ASSERT_FALSE(LoadPictureFile(whole, &why).isNull()) << int(format) << why.toStdString();
        const QByteArray bytes = readAll(whole);
        // Cuts the file both at half its length and just two bytes short of the end, so damage
        // near the end of a file must also be noticed.
        for (const qsizetype kept : {bytes.size() / 2, bytes.size() - 2}) {
            const QString cut = folder.filePath(QStringLiteral("cut.%1").arg(int(format)));
            writeAll(cut, bytes.left(kept));
            EXPECT_TRUE(LoadPictureFile(cut, &why).isNull()) << "format " << int(format) << ", " << kept << " bytes";
            EXPECT_EQ(why, QStringLiteral("the picture is damaged (the file ends before the picture does)"));
        }
    }
}

TEST(ImageFiles, MetafileLargerThanAPictureMayBeIsRefusedBeforePlaying)
{
    // 16384 x 16384 pixels (1 GB as a picture) declared in a file of a few dozen bytes:
    // refused before libwmf draws anything.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    writePlaceableHeader(out, 16384, 16384);
    // The declared total of 12 words is the 9-word header plus a 3-word closing record, with no
    // objects.
    out << quint16(1) << quint16(9) << quint16(0x0300) << quint32(12) << quint16(0) << quint32(3) << quint16(0);
    out << quint32(3) << quint16(0x0000); // EOF record
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bomb.wmf"));
    writeAll(path, bytes);
    QString why;
    EXPECT_TRUE(LoadPictureFile(path, &why).isNull());
    // The reason gives the declared pixel size and the allocation limit of QImageReader in
    // megabytes.
    EXPECT_EQ(why.toStdString(), QStringLiteral("the metafile declares 16384 x 16384 pixels, more than a picture may have (%1 MB)")
                                     .arg(QImageReader::allocationLimit())
                                     .toStdString());
}
