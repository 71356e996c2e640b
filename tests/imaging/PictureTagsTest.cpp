// What the written files say about themselves, read back with libpng and libjpeg
// directly (not through Qt, which wrote them): density and colour space.
#include "imaging/ImageFiles.h"
#include "support/PictureFileTags.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <optional>
#include <utility>

namespace {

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
        std::uint32_t perMetre;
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
        EXPECT_EQ(bmpX, static_cast<std::int32_t>(c.perMetre));
        EXPECT_EQ(bmpY, static_cast<std::int32_t>(c.perMetre));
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
        EXPECT_EQ(png.srgbIntent, 0 /* perceptual */);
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
