/*
 * Builds one-line text outlines and measures text from a font's point size, read as a pixel size
 * when the font has none. Outlines take that size directly as a pixel em, while measuring scales
 * it to 96 dpi, so 30 points gives a 30-pixel em but a 40-pixel measuring font.
 */
#include "text/TextPath.h"

#include <QFontMetrics>
#include <QFontMetricsF>

qreal fontSizeInPoints(const QFont &font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() : qreal(font.pixelSize());
}

QPainterPath CreateTextPath(const QFont &font, const QString &text, int alignment)
{
    QFont pixelFont(font);
    pixelFont.setPixelSize(qMax(1, qRound(fontSizeInPoints(font))));
    const QFontMetricsF metrics(pixelFont);
    const qreal advance = metrics.horizontalAdvance(text);
    qreal left = 0;
    // Any other alignment value keeps left at 0, the near placement.
    if (alignment == TextAlignCentre)
        left = -advance / 2;
    else if (alignment == TextAlignFar)
        left = -advance;
    QPainterPath path;
    path.addText(QPointF(left, metrics.ascent()), pixelFont, text);
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

QSize measureText(const QFont &font, const QString &text)
{
    QFont screenFont(font);
    screenFont.setPixelSize(qMax(1, qRound(fontSizeInPoints(font) * 96.0 / 72.0)));
    const QFontMetrics metrics(screenFont);
    return {metrics.horizontalAdvance(text), metrics.height()};
}
