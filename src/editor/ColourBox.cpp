/*
 * Keeps the three colours in a fixed array indexed 0 to 2, stores each one opaque, and signals
 * only when a stored colour actually changes.
 */
#include "editor/ColourBox.h"

ColourBox::ColourBox(QObject *parent) : QObject(parent), m_colours{Qt::black, Qt::white, Qt::white}
{
}

QColor ColourBox::colour(int index) const
{
    // An index outside 0..2 gives an invalid QColor.
    return index >= 0 && index < 3 ? m_colours[index] : QColor();
}

void ColourBox::setColour(int index, const QColor &colour)
{
    if (index < 0 || index >= 3)
        return;
    // Going through rgb() drops alpha, so a translucent copy of the stored colour compares equal
    // and emits nothing.
    const QColor opaque = QColor::fromRgb(colour.rgb());
    if (m_colours[index] == opaque)
        return;
    m_colours[index] = opaque;
    Q_EMIT colourChanged(index, opaque);
}

QString ColourBox::lineText(const QColor &colour)
{
    return QStringLiteral("R: %1 G: %2 B: %3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}
