#pragma once
#include <QImage>
#include <QIODevice>
#include <QString>

// Writes the picture as a baseline JPEG through libjpeg with optimised Huffman tables.
// quality 0..100 (clamped). From quality 90 on the colour is kept at full resolution
// (4:4:4): at the qualities people pick for a final picture, halving the chroma would
// smear coloured text and thin coloured edges more than the quantisation does. Below
// 90 the usual 4:2:0. Alpha is dropped. Returns an empty string on success, else the
// encoder's reason.
QString writeJpeg(const QImage &picture, QIODevice &device, int quality);

// The quality from which writeJpeg keeps the chroma at full resolution.
inline constexpr int kJpegFullChromaQuality = 90;
