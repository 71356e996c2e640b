#pragma once
#include <QFont>
#include <QPainterPath>
#include <QSize>
#include <QString>

// Text outlines and measures for text layers.

// How the outline sits about x = 0: its left end, its middle or its right end there.
enum TextAlignment : int { TextAlignNear = 0, TextAlignCentre = 1, TextAlignFar = 2 };

// The size of a text font in points. Text layers use it as a length in image pixels.
qreal fontSizeInPoints(const QFont &font);

// The outline of one line of text, odd-even filled: the font's family, bold, italic,
// underline and strikethrough, with the point size used as a pixel size (em), placed by
// the alignment about x = 0 and with the top of the line at y = 0 (baseline at the
// ascent).
QPainterPath CreateTextPath(const QFont &font, const QString &text, int alignment);

// The extent of the text in the font on a 96 dpi screen (points converted to pixels),
// in whole pixels: the advance of the line by the font's height. Text layers get it as
// their rectangle.
QSize measureText(const QFont &font, const QString &text);
