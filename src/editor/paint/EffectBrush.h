#pragma once
#include "editor/tools/ToolSettings.h"

#include <QImage>
#include <QPoint>
#include <QRect>

// One dab of the effect brush on a 32-bit picture, centred on image pixel centre.
// Rings i = 1..steps of radius r = i * radius / steps (rounded half to even) are applied
// from the inside out; each pixel changes once, by the innermost ring that reaches it,
// by (steps - i) times the effect's step per component, clamped to 0..255. So the centre
// changes most and the outermost ring not at all. Pixels off the picture are skipped.
//
// Returns the box that may have changed (the brush's square clipped to the picture).
QRect applyEffectBrush(QImage &image, QPoint centre, EffectKind effect, int intensity, int radius, int steps);
