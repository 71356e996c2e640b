#pragma once
#include "imaging/PixelBlock.h"

// Filters that map each channel value through a table built afresh for every run, so
// the per-pixel work is one look-up. Channels 0..2 only; channel 3 is untouched.

// Every pixel becomes grey: round((blue + green + red) / 3) in all three channels.
void GreyscaleFilter(PixelBlock &block);

// 255 - v for each channel whose flag is set.
void InvertFilter(PixelBlock &block, bool invertRed, bool invertGreen, bool invertBlue);

// Brighter and Darker: each channel v becomes round(f * v) (single precision, halves to
// even), capped at 255, with its own factor f >= 0.
void ScaleChannelsFilter(PixelBlock &block, float redFactor, float greenFactor, float blueFactor);

// TV scanlines with strength S >= 0 (the browser gives 0..2500): k = S / 100; rows
// 0, 2, 4, ... become v + k * v, rows 1, 3, 5, ... v - v * k, each limited to 0..255 and
// rounded half to even. With an odd height the last row is brightened only.
void ScanlinesFilter(PixelBlock &block, int strength);
