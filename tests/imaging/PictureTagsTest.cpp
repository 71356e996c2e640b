// What the written files say about themselves, read back with libpng and libjpeg
// directly (not through Qt, which wrote them): density and colour space.
#include "imaging/ImageFiles.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QFile>
#include <QTemporaryDir>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include <jpeglib.h>
#include <png.h>

namespace {

struct PngTags {
    bool read = false;
    std::optional<png_uint_32> perMetreX, perMetreY; // pHYs in pixels per metre
    std::optional<int> srgbIntent;                   // the sRGB chunk
    QByteArray iccProfile;                           // the iCCP chunk
};

PngTags readPngTags(const QString &path)
{
    PngTags tags;
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(QFile::encodeName(path).constData(), "rb"), &std::fclose);
    if (!file)
        return tags;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // An ancillary chunk with a bad CRC would only be dropped with a warning: make it an
    // error, so that a damaged tag fails the read instead of reading as absent.
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngTags{};
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER) {
        tags.perMetreX = x;
        tags.perMetreY = y;
    }
    int intent = 0;
    if (png_get_sRGB(png, info, &intent))
        tags.srgbIntent = intent;
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length))
        tags.iccProfile = QByteArray(reinterpret_cast<const char *>(profile), static_cast<qsizetype>(length));
    tags.read = true;
    png_destroy_read_struct(&png, &info, nullptr);
    return tags;
}

struct JpegTags {
    bool read = false;
    bool jfif = false;
    int densityUnit = -1, densityX = -1, densityY = -1;
    QByteArray iccProfile;
};

struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

JpegTags readJpegTags(const QByteArray &file)
{
    JpegTags tags;
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = [](j_common_ptr common) { std::longjmp(reinterpret_cast<JpegErrors *>(common->err)->jump, 1); };
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return JpegTags{};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(file.constData()), static_cast<unsigned long>(file.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
        tags.read = true;
        tags.jfif = info.saw_JFIF_marker;
        tags.densityUnit = info.density_unit;
        tags.densityX = info.X_density;
        tags.densityY = info.Y_density;
        JOCTET *profile = nullptr;
        unsigned int length = 0;
        if (jpeg_read_icc_profile(&info, &profile, &length)) {
            tags.iccProfile = QByteArray(reinterpret_cast<const char *>(profile), static_cast<qsizetype>(length));
            std::free(profile);
        }
    }
    jpeg_destroy_decompress(&info);
    return tags;
}

// biXPelsPerMeter and biYPelsPerMeter of a BMP file's info header.
std::pair<qint32, qint32> bmpPelsPerMetre(const QByteArray &file)
{
    if (file.size() < 46)
        return {-1, -1};
    auto at = [&file](int offset) {
        return static_cast<qint32>(quint32(uchar(file[offset])) | quint32(uchar(file[offset + 1])) << 8
                                   | quint32(uchar(file[offset + 2])) << 16 | quint32(uchar(file[offset + 3])) << 24);
    };
    return {at(38), at(42)};
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PictureTags : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const char *name) const { return m_dir.path() + QLatin1Char('/') + QLatin1String(name); }

    // Writes the picture and expects success.
    void save(const QImage &picture, const char *name, std::optional<int> dotsPerInch)
    {
        PictureSaveOptions options;
        options.jpegQuality = 90;
        options.dotsPerInch = dotsPerInch;
        const SaveResult saved = SavePictureByExtension(picture, path(name), options);
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    }

    QTemporaryDir m_dir;
};

} // namespace

// Pixels per metre are round(dpi / 0.0254): 300 -> 11811.02, 72 -> 2834.65, 1 -> 39.37.
TEST_F(PictureTags, DensityGoesIntoEachFormatsOwnField)
{
    const struct {
        int dpi;
        png_uint_32 perMetre;
    } cases[] = {{300, 11811}, {72, 2835}, {1, 39}, {10000, 393701}};
    const QImage picture = solidPicture(24, 16, QColor(40, 120, 200));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dpi);
        save(picture, "dense.png", c.dpi);
        save(picture, "dense.jpg", c.dpi);
        save(picture, "dense.bmp", c.dpi);

        const PngTags png = readPngTags(path("dense.png"));
        ASSERT_TRUE(png.read);
        EXPECT_EQ(png.perMetreX, c.perMetre);
        EXPECT_EQ(png.perMetreY, c.perMetre);

        const JpegTags jpeg = readJpegTags(fileBytes(path("dense.jpg")));
        ASSERT_TRUE(jpeg.read);
        EXPECT_TRUE(jpeg.jfif);
        EXPECT_EQ(jpeg.densityUnit, 1); // dots per inch
        EXPECT_EQ(jpeg.densityX, c.dpi);
        EXPECT_EQ(jpeg.densityY, c.dpi);

        const auto [bmpX, bmpY] = bmpPelsPerMetre(fileBytes(path("dense.bmp")));
        EXPECT_EQ(bmpX, static_cast<qint32>(c.perMetre));
        EXPECT_EQ(bmpY, static_cast<qint32>(c.perMetre));
    }
}

// Without a density: a PNG or BMP keeps the picture's own, a JPEG says only 1:1.
TEST_F(PictureTags, WithoutADensityThePicturesOwnIsKept)
{
    QImage picture = solidPicture(8, 8, QColor(10, 20, 30));
    picture.setDotsPerMeterX(5000);
    picture.setDotsPerMeterY(6000);
    save(picture, "own.png", std::nullopt);
    save(picture, "own.jpg", std::nullopt);
    save(picture, "own.bmp", std::nullopt);

    const PngTags png = readPngTags(path("own.png"));
    EXPECT_EQ(png.perMetreX, 5000u);
    EXPECT_EQ(png.perMetreY, 6000u);
    const JpegTags jpeg = readJpegTags(fileBytes(path("own.jpg")));
    ASSERT_TRUE(jpeg.read);
    EXPECT_EQ(jpeg.densityUnit, 0);
    EXPECT_EQ(jpeg.densityX, 1);
    EXPECT_EQ(jpeg.densityY, 1);
    EXPECT_EQ(bmpPelsPerMetre(fileBytes(path("own.bmp"))), std::make_pair(5000, 6000));
}

TEST_F(PictureTags, DensityOutsideTheRangeWritesNothing)
{
    const QImage picture = solidPicture(8, 8, Qt::red);
    for (const int dpi : {0, -300, 10001}) {
        SCOPED_TRACE(dpi);
        PictureSaveOptions options;
        options.dotsPerInch = dpi;
        const SaveResult saved = SavePictureByExtension(picture, path("never.png"), options);
        EXPECT_FALSE(saved.ok);
        EXPECT_TRUE(saved.error.contains(QString::number(dpi))) << saved.error.toStdString();
        EXPECT_FALSE(QFile::exists(path("never.png")));
    }
}

// Pictures made in memory, and pictures read as sRGB, are written as sRGB: PNG with the
// sRGB chunk alone, JPEG with an ICC profile that describes sRGB. The pixels stay
// exactly as they were.
TEST_F(PictureTags, ColoursAreTaggedSrgb)
{
    QImage opaque = solidPicture(20, 10, QColor(200, 60, 30));
    QImage clear(20, 10, QImage::Format_ARGB32);
    clear.fill(qRgba(30, 90, 160, 100));
    QImage readAsSrgb = solidPicture(20, 10, QColor(5, 250, 128));
    readAsSrgb.setColorSpace(QColorSpace::SRgb);

    const std::pair<const char *, QImage> pictures[] = {{"opaque", opaque}, {"see-through", clear}, {"read as sRGB", readAsSrgb}};
    for (const auto &[what, picture] : pictures) {
        SCOPED_TRACE(what);
        save(picture, "tagged.png", 300);
        const PngTags png = readPngTags(path("tagged.png"));
        ASSERT_TRUE(png.read);
        EXPECT_EQ(png.srgbIntent, PNG_sRGB_INTENT_PERCEPTUAL);
        EXPECT_TRUE(png.iccProfile.isEmpty()) << "a PNG with an sRGB chunk must not carry iCCP";
        const QImage back = QImage(path("tagged.png")).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(back.colorSpace(), QColorSpace(QColorSpace::SRgb));
        QImage expected = picture.convertToFormat(QImage::Format_ARGB32);
        expected.setColorSpace(QColorSpace::SRgb); // QImage's == compares colour spaces too
        EXPECT_EQ(back, expected);

        save(picture, "tagged.jpg", std::nullopt);
        const JpegTags jpeg = readJpegTags(fileBytes(path("tagged.jpg")));
        ASSERT_TRUE(jpeg.read);
        ASSERT_FALSE(jpeg.iccProfile.isEmpty());
        EXPECT_EQ(QColorSpace::fromIccProfile(jpeg.iccProfile), QColorSpace(QColorSpace::SRgb));
    }
}

// A picture that came with another colour space is written with that one: tagging its
// values as sRGB would change how it looks.
TEST_F(PictureTags, AnotherColourSpaceIsWrittenAsItsOwnProfile)
{
    QImage picture = solidPicture(12, 12, QColor(90, 200, 40));
    picture.setColorSpace(QColorSpace::DisplayP3);
    save(picture, "p3.png", std::nullopt);
    save(picture, "p3.jpg", std::nullopt);

    const PngTags png = readPngTags(path("p3.png"));
    ASSERT_TRUE(png.read);
    EXPECT_FALSE(png.srgbIntent.has_value());
    EXPECT_EQ(QColorSpace::fromIccProfile(png.iccProfile), QColorSpace(QColorSpace::DisplayP3));
    const JpegTags jpeg = readJpegTags(fileBytes(path("p3.jpg")));
    EXPECT_EQ(QColorSpace::fromIccProfile(jpeg.iccProfile), QColorSpace(QColorSpace::DisplayP3));
}
