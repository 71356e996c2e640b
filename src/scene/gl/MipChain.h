#pragma once
#include <QImage>
#include <vector>

// A texture's full chain of reduced copies, made on the CPU with a box filter so that
// every driver gives the same levels: each level halves the width and height (never
// below 1) and each of its texels is the rounded mean of the 2 x 2 texels above it (an
// odd last row or column is left out; a side of 1 is used twice). Level 0 is the
// picture itself.
// All levels are Format_RGBA8888; a null picture gives no levels.
std::vector<QImage> boxFilteredMipChain(const QImage &picture);
