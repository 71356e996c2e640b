#pragma once
#include <QImage>
#include <QIODevice>
#include <QString>

// Writes the picture as a single-frame GIF: libimagequant picks a palette of up to 256
// colours (with dithering), giflib encodes. Pixels whose alpha is below 128 become the
// one transparent palette entry. Returns an empty string on success, else the reason.
QString writeGif(const QImage &picture, QIODevice &device);
