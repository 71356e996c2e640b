#pragma once
#include "imaging/PixelBlock.h"

// Filters that mix each pixel with its neighbours, in place. Pixels are visited row by
// row from the top, left to right, and every read sees the block as already changed:
// the left and upper neighbours of a pixel already carry their new values, so the
// visiting order is part of the result. Channels 0..2 only; channel 3 is untouched.

// Sharpen with amount A, 0..1000000 (clamped; the browser gives 0..250): each interior pixel becomes
// ((A + 24) * P - 2 * (sum of its 8 neighbours)) / (A + 8), the division truncating,
// clamped to 0..255. The outermost rows and columns stay as they are.
void SharpenFilter(PixelBlock &block, int amount);

// Running blur with radius R, 0..100 (clamped): centre weight a = 10 - R / 10 (single
// precision), the 4-neighbours weight 1; results rounded half to even. Top and bottom
// rows are blurred along the row, left and right columns along the column (corners stay),
// then the interior with all four neighbours. A one-row picture has its row blurred
// twice (as top and as bottom row), a one-column picture its column.
void BlurFilter(PixelBlock &block, int radius);

// Emboss: each interior pixel becomes |P + 100 - P(x + 1, y + 1)|, at most 255. The
// lower-right neighbour is not yet visited, so this equals the formula applied to the
// picture as it was. The outermost rows and columns stay as they are.
void EmbossFilter(PixelBlock &block);
