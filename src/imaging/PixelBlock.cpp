#include "imaging/PixelBlock.h"

#include <cstring>

PixelBlock::PixelBlock(int width, int height)
{
    resize(width, height);
    for (std::size_t i = 3; i < m_pixels.size(); i += 4)
        m_pixels[i] = 0xFF;
}

void PixelBlock::resize(int width, int height)
{
    m_header = BitmapInfoHeader{};
    m_header.width = width;
    m_header.height = -height;
    m_pixels.assign(std::size_t(width) * std::size_t(height) * 4, 0);
}

PixelBlock PixelBlock::fromPicture(const QImage &picture)
{
    PixelBlock block;
    if (picture.isNull())
        return block;
    const bool direct = picture.format() == QImage::Format_ARGB32 || picture.format() == QImage::Format_RGB32;
    const QImage source = direct ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    block.resize(source.width(), source.height());
    const std::size_t rowBytes = std::size_t(source.width()) * 4;
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(block.row(y), source.constScanLine(y), rowBytes);
    return block;
}

void PixelBlock::writeTo(QImage &picture) const
{
    if (picture.size() != QSize(width(), height()) ||
        (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_RGB32))
        picture = QImage(width(), height(), QImage::Format_ARGB32);
    if (picture.isNull())
        return;
    const std::size_t rowBytes = std::size_t(width()) * 4;
    for (int y = 0; y < height(); ++y)
        std::memcpy(picture.scanLine(y), row(y), rowBytes);
}

void PixelBlock::release()
{
    // Keep the header (the size a caller may still ask for) but give the memory back.
    std::vector<std::uint8_t>().swap(m_pixels);
}

QImage PixelBlock::toPicture() const
{
    QImage picture;
    writeTo(picture);
    return picture;
}

void TransferPixels(QImage &picture, PixelBlock &block, int mode)
{
    switch (mode) {
    case 1:
        block = PixelBlock::fromPicture(picture);
        break;
    case 2:
        block.writeTo(picture);
        break;
    case 3:
        block.release();
        break;
    default:
        break;
    }
}

void SplitColour(std::int32_t colour, std::int16_t &blue, std::int16_t &green, std::int16_t &red)
{
    // >> on a signed value is floor division by a power of two in C++20.
    blue = std::int16_t((colour >> 16) & 255);
    green = std::int16_t((colour >> 8) & 255);
    red = std::int16_t(colour & 255);
}
