#pragma once
#include <QColor>
#include <QImage>
#include <QString>

// Small fixtures shared by image tests.
QImage solidPicture(int width, int height, QColor colour);
// Opaque Format_ARGB32 picture of random colours; the same seed gives the same picture.
QImage noisePicture(int width, int height, quint32 seed);
// Largest difference of any channel (alpha included) between two same-size pictures;
// -1 when the sizes differ.
int maxChannelDifference(const QImage &a, const QImage &b);
// Average colour over a rectangle of the picture.
QColor averageColour(const QImage &picture, const QRect &area);
