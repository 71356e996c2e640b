#include "imaging/RotateFlip.h"

#include <gtest/gtest.h>

namespace {

QImage cornersPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(qRgb(0, 0, 0));
    picture.setPixel(0, 0, qRgb(255, 0, 0));                  // top-left red
    picture.setPixel(width - 1, 0, qRgb(0, 255, 0));          // top-right green
    picture.setPixel(0, height - 1, qRgb(0, 0, 255));         // bottom-left blue
    picture.setPixel(width - 1, height - 1, qRgb(255, 255, 0)); // bottom-right yellow
    return picture;
}

} // namespace

TEST(RotateFlip, CodesMoveCornersAndSwapSizes)
{
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), yellow = qRgb(255, 255, 0);
    const struct {
        int code;
        bool swapped;
        QRgb topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {RotateFlipRotate90, true, blue, red, yellow, green},
        {RotateFlipRotate270, true, green, yellow, red, blue},
        {RotateFlipMirrorLeftRight, false, green, red, yellow, blue},
        {RotateFlipMirrorTopBottom, false, blue, yellow, red, green},
        {2, false, yellow, blue, green, red},
        {0, false, red, green, blue, yellow},
    };
    const QImage picture = cornersPicture(5, 3);
    for (const auto &c : cases) {
        const QImage result = RotateFlipPicture(picture, c.code);
        ASSERT_EQ(result.size(), c.swapped ? QSize(3, 5) : QSize(5, 3)) << c.code;
        const int r = result.width() - 1, b = result.height() - 1;
        EXPECT_EQ(result.pixel(0, 0), c.topLeft) << c.code;
        EXPECT_EQ(result.pixel(r, 0), c.topRight) << c.code;
        EXPECT_EQ(result.pixel(0, b), c.bottomLeft) << c.code;
        EXPECT_EQ(result.pixel(r, b), c.bottomRight) << c.code;
    }
}

TEST(RotateFlip, FourQuarterTurnsGiveThePictureBack)
{
    QImage picture(7, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x)
            picture.setPixel(x, y, qRgba(x * 30, y * 60, x * y, 100 + x));
    QImage turned = picture;
    for (int i = 0; i < 4; ++i)
        turned = RotateFlipPicture(turned, RotateFlipRotate90);
    EXPECT_EQ(turned, picture);
    EXPECT_EQ(RotateFlipPicture(RotateFlipPicture(picture, RotateFlipRotate90), RotateFlipRotate270), picture);
}
