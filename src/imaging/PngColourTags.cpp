#include "imaging/PngColourTags.h"

#include <array>
#include <cstdint>

#include <zlib.h>

namespace {

constexpr std::array<char, 8> kSignature = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
// Signature, then IHDR: length, type, 13 bytes of data, CRC.
constexpr qsizetype kIhdrEnd = 8 + 4 + 4 + 13 + 4;

void appendUint32(QByteArray &bytes, std::uint32_t value)
{
    bytes.append(static_cast<char>(value >> 24));
    bytes.append(static_cast<char>(value >> 16));
    bytes.append(static_cast<char>(value >> 8));
    bytes.append(static_cast<char>(value));
}

std::uint32_t readUint32(const QByteArray &bytes, qsizetype at)
{
    return std::uint32_t(std::uint8_t(bytes[at])) << 24 | std::uint32_t(std::uint8_t(bytes[at + 1])) << 16
        | std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

void appendChunk(QByteArray &bytes, const char (&type)[5], const QByteArray &data)
{
    appendUint32(bytes, static_cast<std::uint32_t>(data.size()));
    const qsizetype typeAt = bytes.size();
    bytes.append(type, 4);
    bytes.append(data);
    const auto *crcFrom = reinterpret_cast<const Bytef *>(bytes.constData() + typeAt);
    appendUint32(bytes, static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), crcFrom,
                                                         static_cast<uInt>(4 + data.size()))));
}

QByteArray uint32s(std::initializer_list<std::uint32_t> values)
{
    QByteArray bytes;
    for (const std::uint32_t value : values)
        appendUint32(bytes, value);
    return bytes;
}

// Whether a chunk of this type comes before the image data.
bool hasChunkBeforeData(const QByteArray &png, const char *type)
{
    qsizetype at = 8;
    while (at + 8 <= png.size()) {
        const QByteArray name = png.mid(at + 4, 4);
        if (name == "IDAT")
            return false;
        if (name == type)
            return true;
        at += 12 + static_cast<qsizetype>(readUint32(png, at));
    }
    return false;
}

} // namespace

QByteArray tagPngAsSrgb(const QByteArray &png)
{
    if (png.size() < kIhdrEnd || !png.startsWith(QByteArray(kSignature.data(), kSignature.size()))
        || png.mid(12, 4) != "IHDR" || readUint32(png, 8) != 13)
        return png;
    if (hasChunkBeforeData(png, "sRGB") || hasChunkBeforeData(png, "iCCP"))
        return png;
    QByteArray tags;
    // The values the PNG standard gives for sRGB: gamma 1/2.2 and the primaries and
    // white point of ITU-R BT.709, times 100000.
    appendChunk(tags, "cHRM", uint32s({31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000}));
    appendChunk(tags, "gAMA", uint32s({45455}));
    appendChunk(tags, "sRGB", QByteArray(1, '\0'));
    QByteArray tagged = png;
    tagged.insert(kIhdrEnd, tags);
    return tagged;
}
