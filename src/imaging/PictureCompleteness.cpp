#include "imaging/PictureCompleteness.h"

#include <cstdint>
#include <optional>

namespace {

const QString kCutShort = QStringLiteral("the file ends before the picture does");

// Reads numbers from the bytes; every read past the end gives nullopt.
class Bytes {
public:
    explicit Bytes(const QByteArray &bytes) : m_bytes(bytes) {}

    qint64 size() const { return m_bytes.size(); }
    std::optional<std::uint32_t> u8(qint64 at) const
    {
        if (at < 0 || at >= size())
            return std::nullopt;
        return std::uint32_t(uchar(m_bytes[at]));
    }
    std::optional<std::uint32_t> le16(qint64 at) const { return number(at, 2, false); }
    std::optional<std::uint32_t> le32(qint64 at) const { return number(at, 4, false); }
    std::optional<std::uint32_t> be16(qint64 at) const { return number(at, 2, true); }
    std::optional<std::uint32_t> be32(qint64 at) const { return number(at, 4, true); }
    bool startsWith(const char *magic) const { return m_bytes.startsWith(magic); }

private:
    std::optional<std::uint32_t> number(qint64 at, int width, bool bigEndian) const
    {
        if (at < 0 || at + width > size())
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < width; ++i) {
            const std::uint32_t byte = uchar(m_bytes[at + (bigEndian ? i : width - 1 - i)]);
            value = value << 8 | byte;
        }
        return value;
    }

    const QByteArray &m_bytes;
};

// Uncompressed bitmaps must hold every row; compressed ones the image size their header
// gives. Headers that make no sense are left to the decoder.
QString bmp(const Bytes &b)
{
    const auto offBits = b.le32(10);
    const auto headerSize = b.le32(14);
    if (!offBits || !headerSize)
        return kCutShort;
    qint64 width = 0, height = 0, bitCount = 0, compression = 0, imageSize = 0;
    if (*headerSize == 12) {
        const auto w = b.le16(18), h = b.le16(20), bits = b.le16(24);
        if (!w || !h || !bits)
            return kCutShort;
        width = *w, height = *h, bitCount = *bits;
    } else {
        const auto w = b.le32(18), h = b.le32(22), bits = b.le16(28), c = b.le32(30), s = b.le32(34);
        if (!w || !h || !bits || !c || !s)
            return kCutShort;
        width = std::int32_t(*w), height = std::int32_t(*h), bitCount = *bits, compression = *c, imageSize = *s;
    }
    if (width <= 0 || height == 0 || bitCount == 0)
        return {};
    const qint64 rows = height < 0 ? -height : height;
    qint64 needed = 0;
    if (compression == 0 || compression == 3 || compression == 6) // BI_RGB, BI_BITFIELDS, BI_ALPHABITFIELDS
        needed = (width * bitCount + 31) / 32 * 4 * rows;
    else
        needed = imageSize;
    return qint64(*offBits) + needed > b.size() ? kCutShort : QString();
}

// Chunks up to IEND.
QString png(const Bytes &b)
{
    qint64 at = 8;
    for (;;) {
        const auto length = b.be32(at), type = b.be32(at + 4);
        if (!length || !type)
            return kCutShort;
        const qint64 end = at + 12 + qint64(*length);
        if (end > b.size())
            return kCutShort;
        if (*type == 0x49454E44u) // "IEND"
            return {};
        at = end;
    }
}

// Skips a chain of data sub-blocks; the position after its terminator, or nullopt when
// the file ends first.
std::optional<qint64> skipSubBlocks(const Bytes &b, qint64 at)
{
    for (;;) {
        const auto size = b.u8(at);
        if (!size)
            return std::nullopt;
        at += 1 + qint64(*size);
        if (*size == 0)
            return at;
    }
}

// Blocks up to the end of the first image's data, which is the picture that is read.
QString gif(const Bytes &b)
{
    const auto screenFlags = b.u8(10);
    if (!screenFlags)
        return kCutShort;
    qint64 at = 13;
    if (*screenFlags & 0x80)
        at += 3 * (qint64(1) << ((*screenFlags & 7) + 1));
    for (;;) {
        const auto block = b.u8(at);
        if (!block)
            return kCutShort;
        if (*block == 0x21) { // extension: label, then sub-blocks
            const std::optional<qint64> next = skipSubBlocks(b, at + 2);
            if (!next)
                return kCutShort;
            at = *next;
        } else if (*block == 0x2C) { // image: descriptor, colour table, code size, data
            const auto imageFlags = b.u8(at + 9);
            if (!imageFlags)
                return kCutShort;
            at += 10;
            if (*imageFlags & 0x80)
                at += 3 * (qint64(1) << ((*imageFlags & 7) + 1));
            return skipSubBlocks(b, at + 1) ? QString() : kCutShort;
        } else {
            return {}; // trailer before any image, or not a block: the decoder judges
        }
    }
}

// Marker segments and entropy-coded data up to the end-of-image marker.
QString jpeg(const Bytes &b)
{
    qint64 at = 2;
    for (;;) {
        // The next marker: 0xFF (any number of them), then a code that is not 0.
        while (b.u8(at) && *b.u8(at) != 0xFF)
            ++at;
        while (b.u8(at) && *b.u8(at) == 0xFF)
            ++at;
        const auto marker = b.u8(at);
        if (!marker)
            return kCutShort;
        ++at;
        if (*marker == 0xD9) // end of image
            return {};
        if (*marker == 0x01 || (*marker >= 0xD0 && *marker <= 0xD7) || *marker == 0x00)
            continue; // no length follows
        const auto length = b.be16(at);
        if (!length)
            return kCutShort;
        at += *length;
        if (at > b.size())
            return kCutShort;
        if (*marker == 0xDA) {
            // Scan data: runs until a marker other than a stuffed 0xFF00 or a restart.
            for (;;) {
                const auto byte = b.u8(at);
                if (!byte)
                    return kCutShort;
                if (*byte == 0xFF) {
                    const auto next = b.u8(at + 1);
                    if (!next)
                        return kCutShort;
                    if (*next != 0x00 && !(*next >= 0xD0 && *next <= 0xD7) && *next != 0xFF)
                        break;
                }
                ++at;
            }
        }
    }
}

} // namespace

QString whyPictureIsIncomplete(const QByteArray &bytes)
{
    const Bytes b(bytes);
    if (b.startsWith("BM"))
        return bmp(b);
    if (b.startsWith("\x89PNG\r\n\x1a\n"))
        return png(b);
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a"))
        return gif(b);
    if (b.startsWith("\xFF\xD8\xFF"))
        return jpeg(b);
    return {};
}
