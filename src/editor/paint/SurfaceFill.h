#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

// Fills the 4-connected area of exactly the seed pixel's RGB (alpha ignored) around seed
// with colour, made opaque: the raster interface's fill of a surface colour, which Qt
// does not have. Works on 32-bit pictures (RGB32, ARGB32) in place, row spans kept on an
// explicit stack, so a large or winding area costs no recursion depth.
//
// Returns the box of the pixels changed; empty when seed lies outside the picture, the
// picture is not 32-bit, or the area already has the colour (then nothing is read beyond
// the seed).
QRect surfaceFill(QImage &image, QPoint seed, QRgb colour);
