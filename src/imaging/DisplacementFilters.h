#pragma once
#include "imaging/PixelBlock.h"

class UniformGenerator;

// Filters that move pixels rather than mixing their values.

// Diffuse: every pixel (x, y), row by row, takes channels 0..2 of the pixel
// (x + floor(r1 * 2X) - X, y + floor(r2 * 2Y) - Y) of a snapshot of the block taken
// before the run, where r1, r2 are drawn in that order from random; a source outside the
// picture leaves the pixel as it was. X, Y >= 0 (the browser gives 0..5). Two numbers are
// drawn for every pixel, even when X = Y = 0.
void DiffuseFilter(PixelBlock &block, int spreadX, int spreadY, UniformGenerator &random);

// The vertical shift of column x: round(depth * sin((waves * x + ripple) * 3.1456 / 180)),
// the angle in degrees held in single precision. 3.1456 / 180 (not pi / 180) is how the
// wave has always been drawn; keep it, or every saved look changes.
int waveShiftOfColumn(int column, int depth, int waves, int ripple);

// Wave between two pictures: for each column x = 1 .. columnCount - 1, the source column
// x (rows 0 .. stripHeight - 1) is copied, all four bytes of each pixel, to destination
// column x starting at row waveShiftOfColumn(x). Whatever falls outside either picture is
// clipped; destination pixels nothing lands on keep their value; column 0 never moves.
// The filter browser passes the document's picture as source and its sample as
// destination, with the document's width and height as column count and strip height.
void WaveFilter(const PixelBlock &source, PixelBlock &destination, int columnCount, int stripHeight, int depth,
                int waves, int ripple);

// Wave within one picture: each column is read whole before it is written back shifted.
void WaveFilter(PixelBlock &picture, int depth, int waves, int ripple);
