#pragma once
#include <QByteArray>

// Tags an encoded PNG as sRGB: inserts an sRGB chunk (perceptual intent) right after
// IHDR, with the gAMA and cHRM chunks that carry the same meaning for decoders that
// predate sRGB. A file that already names its colours (an sRGB or iCCP chunk) comes back
// unchanged, as does anything that does not start with a PNG signature and an IHDR.
QByteArray tagPngAsSrgb(const QByteArray &png);
