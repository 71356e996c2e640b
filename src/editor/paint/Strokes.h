#pragma once
#include "editor/tools/ToolSettings.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <optional>

// Aliased drawing into a picture, as the painting tools need it: fill and colour pick
// look for exact colours afterwards, so no pixel may come out blended. Each returns the
// box that may have changed, clipped to the picture. Widths are in image pixels; a width
// below 1 draws as 1.

// "One pixel of the drawing width": a disc of that diameter centred on at.
QRect paintDot(QImage &image, QPoint at, const QColor &colour, int width);
// A line with round caps and both ends drawn.
QRect paintLine(QImage &image, QPoint from, QPoint to, const QColor &colour, int width);
// A shape in the box (left, top, right, bottom), right and bottom exclusive, any corner
// order: Square and Rectangle draw a rectangle, Circle and Oval an ellipse. The outline
// in pen colour and width; the inside filled with fill when given.
QRect paintShape(QImage &image, ShapeKind kind, int left, int top, int right, int bottom, const QColor &pen, int width,
                 const std::optional<QColor> &fill);
