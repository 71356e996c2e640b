#pragma once
#include <QImage>
#include <QSize>

class ImageDocument;

// The arithmetic of the resize dialog and the resize itself. Sides are image pixels;
// side0 is the background's side when the dialog opened (>= 1).

// The pixel boxes go up to 5000, or to the picture's own side when that is larger, so
// that OK on an opened larger picture without changes keeps its size.
int resizePixelMaximum(int side0);
// The percentage boxes go up to what keeps the side within 5000 pixels (500000 / side0,
// truncated), but never below 100: an unchanged picture must stay reachable.
int resizePercentMaximum(int side0);
// side0 * percent / 100, rounded half to even (50 % of 351 is 176).
int resizePercentSide(int side0, int percent);
// The other side that keeps the proportion otherSide0 : side0 for value, rounded half to
// even and capped at maximum.
int resizeProportionalSide(int value, int side0, int otherSide0, int maximum);

// Scales the background (not the layers) to size with smoothing, records one history
// step; the document becomes unsaved and changed for its face. size must not be empty.
void resizeBackground(ImageDocument &document, QSize size);
