#pragma once
#include <QImage>

// Rotate-and-flip kinds: rotation clockwise by 0, 90, 180, 270 degrees (codes 0..3),
// then for codes 4..7 a left-right mirror. The editor uses four of them:
enum RotateFlipCode : int {
    RotateFlipRotate90 = 1,      // quarter turn clockwise
    RotateFlipRotate270 = 3,     // quarter turn anticlockwise
    RotateFlipMirrorLeftRight = 4,
    RotateFlipMirrorTopBottom = 6, // half turn then mirror = upside down
};

// A new picture: the given one rotated and/or mirrored by code (0..7). Odd codes swap
// width and height. Any other code returns the picture unchanged. The pixels are moved
// exactly; the result has the picture's format.
QImage RotateFlipPicture(const QImage &picture, int code);
