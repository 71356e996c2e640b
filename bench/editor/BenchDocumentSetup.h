#pragma once
#include "base/Prompts.h"

class ImageDocument;

// The measured document: a 3000 x 3000 noise picture with two 1000 x 1000 noise layers,
// one plain at (300, 300) and one at (1200, 1200) turned 30 degrees and clipped to a
// free-hand outline of 2000 points (selected); recomposed once.
void fillBenchDocument(ImageDocument &document);
