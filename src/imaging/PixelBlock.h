#pragma once
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

// The 40-byte bitmap-info header that describes a PixelBlock. It is kept field for field
// because other code (and saved captures) describe pictures with it; height is stored
// negated so that row 0 is the top row.
struct BitmapInfoHeader {
    std::uint32_t headerSize = 40;
    std::int32_t width = 0;   // W, pixels
    std::int32_t height = 0;  // -H: negative means top-down rows
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 32;
    std::uint32_t compression = 0; // uncompressed RGB
    std::uint32_t imageSize = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t coloursImportant = 0;

    bool operator==(const BitmapInfoHeader &other) const = default;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

// A picture's pixels as plain bytes, the form every filter works on: 4 bytes per pixel
// (blue, green, red, unused), rows top-down without padding, so channel c of pixel
// (x, y) is at 4 * (y * W + x) + c. Filters touch channels 0..2 only; channel 3 carries
// whatever the picture held (alpha for a QImage) and is written back unchanged.
//
// One block lives for one filter run: read it from a picture, run one filter, write it
// back, release it.
class PixelBlock {
public:
    PixelBlock() = default;
    // A black block of W x H pixels (channel 3 = 255); W, H >= 0.
    PixelBlock(int width, int height);

    // Reads all pixels of the picture in one pass (Format_ARGB32 or RGB32 are copied
    // row by row; any other format is converted first). A null picture gives an empty
    // block.
    static PixelBlock fromPicture(const QImage &picture);
    // Writes the block into the picture in one pass. The picture is resized/converted to
    // Format_ARGB32 of the block's size when it is not already.
    void writeTo(QImage &picture) const;
    // Gives the pixel memory back; the block is empty afterwards.
    void release();
    // A new Format_ARGB32 picture holding the block's pixels.
    QImage toPicture() const;

    const BitmapInfoHeader &header() const { return m_header; }
    int width() const { return m_header.width; }
    int height() const { return -m_header.height; }
    std::size_t byteCount() const { return m_pixels.size(); }

    std::uint8_t *data() { return m_pixels.data(); }
    const std::uint8_t *data() const { return m_pixels.data(); }
    std::uint8_t *row(int y) { return m_pixels.data() + std::size_t(y) * std::size_t(width()) * 4; }
    const std::uint8_t *row(int y) const { return m_pixels.data() + std::size_t(y) * std::size_t(width()) * 4; }
    // Channel c (0 blue, 1 green, 2 red, 3 unused) of pixel (x, y); no bounds check.
    std::uint8_t &at(int x, int y, int c) { return row(y)[std::size_t(x) * 4 + std::size_t(c)]; }
    std::uint8_t at(int x, int y, int c) const { return row(y)[std::size_t(x) * 4 + std::size_t(c)]; }

    bool operator==(const PixelBlock &other) const = default;

private:
    void resize(int width, int height);

    BitmapInfoHeader m_header;
    std::vector<std::uint8_t> m_pixels;
};

// The three moves between a picture and a block, by mode: 1 read (the picture's size
// and pixels into the block), 2 write back (the block into the picture), 3 release (the
// block's memory). Any other mode does nothing.
void TransferPixels(QImage &picture, PixelBlock &block, int mode);

// Splits a colour packed as red + 256 * green + 65536 * blue into its channels.
// Each is the matching byte of the packed value; negative packed values split by the
// same bytes (floor division), as they always have.
void SplitColour(std::int32_t colour, std::int16_t &blue, std::int16_t &green, std::int16_t &red);
