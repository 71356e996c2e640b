#pragma once
#include <QImage>
#include <QIODevice>
#include <QString>

#include <optional>

// Writes the picture as a baseline JPEG through libjpeg with optimised Huffman tables.
// quality 0..100 (clamped). From quality 90 on the colour is kept at full resolution
// (4:4:4): at the qualities people pick for a final picture, halving the chroma would
// smear coloured text and thin coloured edges more than the quantisation does. Below
// 90 the usual 4:2:0. Alpha is dropped. Returns an empty string on success, else the
// encoder's reason.
// The JFIF header gives dotsPerInch (1..65535) as the density in dots per inch; without
// it, only the pixels' 1:1 aspect, as libjpeg writes by default. The colours are tagged
// with an ICC profile: the picture's own colour space when it carries one other than
// sRGB, else sRGB, which is what every picture the program makes is in.
QString writeJpeg(const QImage &picture, QIODevice &device, int quality,
                  std::optional<int> dotsPerInch = std::nullopt);

// The quality from which writeJpeg keeps the chroma at full resolution.
inline constexpr int kJpegFullChromaQuality = 90;
