/*
 * Moves text settings between the dialog's plain values and a FontLayer. settingsOfLayer reads a
 * layer out, applyTextSettings writes settings into it, and commitTextSettings does this for OK on
 * a document, adding a new layer or repainting an edited one. splitTextTransform lets both
 * directions keep a layer's flips apart from its rotation, so the transform is rebuilt as the new
 * rotation followed by the same flips.
 */
#include "text/TextSettings.h"

#include "editor/ImageDocument.h"
#include "text/TextPath.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

const QStringList &textFontStyleNames()
{
    static const QStringList names{QStringLiteral("Regular"), QStringLiteral("Bold"), QStringLiteral("Itallic"),
                                   QStringLiteral("Bold Itallic")};
    return names;
}

int entryOfSize(int points)
{
    // Integer division rounds down to an entry: 31 points gives 14, shown as 30. Anything below 4
    // gives entry 0, and anything above 75 gives the last entry, 36 (74 points).
    return std::clamp((points - 2) / 2, 0, TextSettingRanges::kSizeEntries - 1);
}

QFont TextSettings::font() const
{
    QFont font(fontFamily);
    font.setPointSize(std::max(1, size));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}

void TextSettings::setFontStyleIndex(int index)
{
    // Bit 0 is bold and bit 1 italic, the inverse of fontStyleIndex: 3 is bold italic. Higher bits
    // are ignored.
    bold = (index & 1) != 0;
    italic = (index & 2) != 0;
}

TextSettings newTextSettings(TextSettings previous)
{
    previous.textStyle = FontLayer::Normal;
    previous.size = TextSettingRanges::kSize.initial;
    previous.bold = true;
    previous.italic = false;
    return previous;
}

namespace {

bool near(qreal a, qreal b) { return std::abs(a - b) < 1e-6; }

// Folds negatives into 0..359 too: -90 gives 270, 450 gives 90.
int wrapDegrees(int degrees) { return ((degrees % 360) + 360) % 360; }

QTransform rotation(int degrees) { return QTransform().rotate(degrees); }

} // namespace

RotationAndFlips splitTextTransform(const FontLayer &layer)
{
    const QTransform whole = layer.getTransform().value_or(QTransform());
    const int stored = layer.getRotation();
    // Each menu turn is a quarter turn; a flip reverses the sense in which it shows.
    for (const int quarter : {0, 1, 3, 2}) {
        const int degrees = quarter == 0 ? stored : wrapDegrees(stored + 90 * quarter);
        const QTransform flips = rotation(degrees).inverted() * whole;
        if (near(flips.m12(), 0) && near(flips.m21(), 0) && near(std::abs(flips.m11()), 1) &&
            near(std::abs(flips.m22()), 1) && near(flips.dx(), 0) && near(flips.dy(), 0) &&
            (flips.m11() > 0 || flips.m22() > 0)) // both flips are a half turn
            return {degrees, QTransform::fromScale(flips.m11() < 0 ? -1 : 1, flips.m22() < 0 ? -1 : 1)};
    }
    // Nothing matched, so the stored rotation is kept with identity flips.
    return {stored, QTransform()};
}

TextSettings settingsOfLayer(const FontLayer &layer)
{
    TextSettings settings;
    const QFont &font = layer.getFont();
    settings.fontFamily = font.family();
    // Truncates: 10.5 points gives 10.
    settings.size = int(fontSizeInPoints(font));
    settings.bold = font.bold();
    settings.italic = font.italic();
    settings.underline = font.underline();
    settings.strikeOut = font.strikeOut();
    settings.text = layer.getText();
    // Colours are made opaque and their alphas kept apart for the sliders: 0x80000080 gives
    // 0xFF000080 and alpha 128.
    settings.fillColour = layer.getColorARGB() | 0xFF000000u;
    settings.fillAlpha = qAlpha(layer.getColorARGB());
    settings.strokeColour = layer.getStrokeColor() | 0xFF000000u;
    settings.strokeAlpha = qAlpha(layer.getStrokeColor());
    settings.strokeWidth = layer.getStrokeWidth();
    // The rotation as shown now, menu turns included, rather than the stored dialog value.
    settings.rotation = splitTextTransform(layer).rotation;
    settings.textStyle = layer.TextStyle;
    settings.shadow = layer.getShowShadow();
    float shadowX = 0, shadowY = 0;
    layer.getShadowOffset(shadowX, shadowY);
    settings.shadowX = int(std::lround(shadowX));
    settings.shadowY = int(std::lround(shadowY));
    settings.shadowStrength = layer.getShadowStrength();
    settings.shadowDirection = layer.getShadowDirection();
    settings.shape = layer.getTextShape();
    return settings;
}

QPointF visibleTopLeft(int scrollX, int scrollY, double factor)
{
    // Scroll 300 at zoom 2 gives 150 image pixels.
    return {scrollX / factor, scrollY / factor};
}

void applyTextSettings(FontLayer &layer, const TextSettings &settings, QPointF topLeft)
{
    // Read first: setRotation and setTransform below replace what splitTextTransform works from.
    const QTransform flips = splitTextTransform(layer).flips;
    const QFont font = settings.font();
    const QSize extent = measureText(font, settings.text);
    const float width = float(extent.width());
    const float height = float(extent.height());

    if (settings.shadow) {
        layer.setShowShadow(true);
        layer.setShadowOffset(float(settings.shadowX), float(settings.shadowY));
        layer.setShadowStrength(settings.shadowStrength);
        layer.setShadowDirection(settings.shadowDirection);
    } else {
        layer.setShowShadow(false);
    }
    layer.setStrokeColor(qRgba(qRed(settings.strokeColour), qGreen(settings.strokeColour), qBlue(settings.strokeColour),
                               settings.strokeAlpha));
    layer.setStrokeWidth(settings.strokeWidth);
    layer.setDimensions(width, height);
    layer.setText(settings.text);
    layer.setFont(font);
    layer.TextStyle = settings.textStyle;
    layer.setColorARGB(
        qRgba(qRed(settings.fillColour), qGreen(settings.fillColour), qBlue(settings.fillColour), settings.fillAlpha));
    layer.setRotation(settings.rotation);
    // Rotation then flips, the form splitTextTransform expects to find again.
    const QTransform transform = rotation(settings.rotation) * flips;
    layer.setTransform(transform);
    layer.setTextShape(settings.shape);
    layer.TextPath = CreateTextPath(font, settings.text, TextAlignCentre);

    // The turned rectangle's bounding box starts at topLeft.
    const QTransform aboutCentre =
        QTransform::fromTranslate(-width / 2.0, -height / 2.0) * transform * QTransform::fromTranslate(width / 2.0, height / 2.0);
    const QRectF turned = aboutCentre.mapRect(QRectF(0, 0, width, height));
    layer.setPosition(float(topLeft.x() - turned.left()), float(topLeft.y() - turned.top()));
}

std::shared_ptr<FontLayer> commitTextSettings(ImageDocument &document, const std::shared_ptr<FontLayer> &editing,
                                              const TextSettings &settings, const TextSettings &loaded,
                                              QPointF topLeft)
{
    if (editing && settings == loaded)
        return nullptr;
    LayersSystem &layers = document.layers();
    QRect area;
    std::shared_ptr<FontLayer> layer = editing;
    if (layer) {
        // Taken before applying, so the repaint covers both where the layer was and where it goes.
        // A new layer leaves the area empty.
        area = ImageDocument::layerArea(*layer);
    } else {
        layer = std::make_shared<FontLayer>();
        layer->setOrder(1);
    }
    applyTextSettings(*layer, settings, topLeft);
    // An edited layer is already in the stack and keeps its place.
    if (!editing)
        layers.AddLayer(layer);
    layers.SelectLayer(layer);
    document.layersChanged(area | ImageDocument::layerArea(*layer));
    return layer;
}
