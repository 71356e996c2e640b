#pragma once
// What a written picture file says about itself, read with libpng and libjpeg directly
// (not through Qt, which writes the files), for tests of density and colour tags.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

struct PngTags {
    bool read = false; // the file opened and its header chunks read without error
    std::optional<std::uint32_t> perMetreX, perMetreY; // pHYs in pixels per metre
    std::optional<int> srgbIntent;                     // the sRGB chunk
    QByteArray iccProfile;                             // the iCCP chunk
};
// Ancillary chunks with a bad CRC count as a failed read, not as absent.
PngTags readPngTags(const QString &path);

struct JpegTags {
    bool read = false;
    bool jfif = false;
    int densityUnit = -1, densityX = -1, densityY = -1;
    QByteArray iccProfile; // from the APP2 markers
};
JpegTags readJpegTags(const QByteArray &file);

// biXPelsPerMeter and biYPelsPerMeter of a BMP file's info header; -1, -1 when too short.
std::pair<std::int32_t, std::int32_t> bmpPelsPerMetre(const QByteArray &file);

QByteArray fileBytes(const QString &path);
