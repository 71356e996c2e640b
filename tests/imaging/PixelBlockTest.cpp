#include "imaging/PixelBlock.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

QImage countingPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgba(x * 7 % 256, y * 13 % 256, (x + y) % 256, (x * y) % 256));
    return picture;
}

} // namespace

TEST(PixelBlock, ReadGivesTopDownBgrxWithNegatedHeight)
{
    const QImage picture = countingPicture(5, 3);
    PixelBlock block;
    QImage source = picture;
    TransferPixels(source, block, 1);

    EXPECT_EQ(block.byteCount(), 4u * 5u * 3u);
    EXPECT_EQ(block.header().headerSize, 40u);
    EXPECT_EQ(block.header().width, 5);
    EXPECT_EQ(block.header().height, -3);
    EXPECT_EQ(block.header().bitCount, 32);
    EXPECT_EQ(block.header().planes, 1);
    EXPECT_EQ(block.width(), 5);
    EXPECT_EQ(block.height(), 3);

    // Top-left pixel at offset 0, bottom-right at 4 * (W * H - 1): blue, green, red, alpha.
    const QRgb first = picture.pixel(0, 0);
    const QRgb last = picture.pixel(4, 2);
    const std::uint8_t *bytes = block.data();
    EXPECT_EQ(bytes[0], qBlue(first));
    EXPECT_EQ(bytes[1], qGreen(first));
    EXPECT_EQ(bytes[2], qRed(first));
    const std::size_t end = 4 * (5 * 3 - 1);
    EXPECT_EQ(bytes[end + 0], qBlue(last));
    EXPECT_EQ(bytes[end + 1], qGreen(last));
    EXPECT_EQ(bytes[end + 2], qRed(last));
    EXPECT_EQ(bytes[end + 3], qAlpha(last));
    EXPECT_EQ(block.at(3, 1, 2), qRed(picture.pixel(3, 1)));
}

TEST(PixelBlock, ReadWriteBackReleaseLeavesPictureAsItWas)
{
    const QImage original = countingPicture(17, 9);
    QImage picture = original;
    PixelBlock block;
    TransferPixels(picture, block, 1);
    TransferPixels(picture, block, 2);
    EXPECT_EQ(picture, original);
    TransferPixels(picture, block, 3);
    EXPECT_EQ(block.byteCount(), 0u);
    TransferPixels(picture, block, 7); // unknown mode: nothing happens
    EXPECT_EQ(picture, original);
}

TEST(PixelBlock, OtherFormatsAreReadAsArgb32)
{
    QImage rgb888(2, 2, QImage::Format_RGB888);
    rgb888.fill(QColor(10, 20, 30));
    const PixelBlock block = PixelBlock::fromPicture(rgb888);
    ASSERT_EQ(block.byteCount(), 16u);
    EXPECT_EQ(block.at(1, 1, 0), 30);
    EXPECT_EQ(block.at(1, 1, 1), 20);
    EXPECT_EQ(block.at(1, 1, 2), 10);
    EXPECT_EQ(block.at(1, 1, 3), 255);
}

TEST(SplitColour, BytesOfPackedColour)
{
    const struct {
        std::int32_t colour;
        int blue, green, red;
    } cases[] = {
        {153 + 256 * 102 + 65536 * 51, 51, 102, 153},
        {0, 0, 0, 0},
        {0xFFFFFF, 255, 255, 255},
        {-1, 255, 255, 255},                    // negative: floor division keeps the bytes
        {std::int32_t(0x80000005u), 0, 0, 5},   // a system colour's high byte is dropped
    };
    for (const auto &c : cases) {
        std::int16_t blue = -1, green = -1, red = -1;
        SplitColour(c.colour, blue, green, red);
        EXPECT_EQ(blue, c.blue) << c.colour;
        EXPECT_EQ(green, c.green) << c.colour;
        EXPECT_EQ(red, c.red) << c.colour;
    }
}
