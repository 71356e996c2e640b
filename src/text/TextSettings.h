#pragma once
#include "text/FontLayer.h"
#include "text/TextShape.h"

#include <QFont>
#include <QPointF>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <memory>

class ImageDocument;

// Everything the text dialog lets the user choose for one text layer, without the
// widgets: the dialog mirrors it and OK hands it to the layer.

// An integer setting's slider range and the value a new dialog starts with.
struct IntSetting {
    int minimum;
    int maximum;
    int initial;
};

namespace TextSettingRanges {
inline constexpr IntSetting kAlpha{0, 255, 255};
inline constexpr IntSetting kRotation{0, 360, 0};
inline constexpr IntSetting kStrokeWidth{0, 150, 1};
inline constexpr IntSetting kShadowOffset{-200, 200, 5};
inline constexpr IntSetting kShadowStrength{0, 255, 50};
inline constexpr IntSetting kShadowDirection{-90, 90, 0};
// Font sizes are offered in steps of two, entry i giving 2i + 2 points.
inline constexpr IntSetting kSize{2, 74, 30};
inline constexpr int kSizeEntries = 37;
} // namespace TextSettingRanges

// The font style list, in its order and spelling.
const QStringList &textFontStyleNames();
// The size entry's points, and the entry showing a size (rounded down to an entry).
inline int sizeOfEntry(int entry) { return 2 * entry + 2; }
int entryOfSize(int points);

struct TextSettings {
    QString text;
    QString fontFamily;
    int size = TextSettingRanges::kSize.initial; // points
    bool bold = true;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QRgb fillColour = qRgb(0, 0, 128); // alphas apart
    int fillAlpha = TextSettingRanges::kAlpha.initial;
    QRgb strokeColour = qRgb(0, 0, 128);
    int strokeAlpha = TextSettingRanges::kAlpha.initial;
    int rotation = TextSettingRanges::kRotation.initial;
    int strokeWidth = TextSettingRanges::kStrokeWidth.initial;
    int textStyle = FontLayer::Normal; // the layer's numbering
    bool shadow = false;
    int shadowX = TextSettingRanges::kShadowOffset.initial;
    int shadowY = TextSettingRanges::kShadowOffset.initial;
    int shadowStrength = TextSettingRanges::kShadowStrength.initial;
    int shadowDirection = TextSettingRanges::kShadowDirection.initial;
    TextShape shape;

    // The working font: family, size in points, bold, italic, underline, strikethrough.
    QFont font() const;
    // The font style list's entry for bold and italic, and back.
    int fontStyleIndex() const { return (bold ? 1 : 0) + (italic ? 2 : 0); }
    void setFontStyleIndex(int index);

    // A text layer needs some text: OK is refused without.
    bool canCommit() const { return !text.isEmpty(); }

    friend bool operator==(const TextSettings &, const TextSettings &) = default;
};

// What a new text starts from: the settings as last left, with the style "Normal", 30
// points, bold and not italic. The text, colours, shadow and shape carry over.
TextSettings newTextSettings(TextSettings previous);

// The settings of an existing layer, to edit it: font, text, both colours with their
// alphas, stroke, style, shadow, shape (switch, line type and control line) and the
// rotation the layer shows now (menu turns included).
TextSettings settingsOfLayer(const FontLayer &layer);

// A text layer's transform is its rotation followed by its flips, F: the identity or a
// mirroring on one axis (both axes are a half turn). Menu turns compose onto the transform; this finds the
// rotation (the stored one, moved by quarter turns as the menu turned it, wrapped into
// 0..359 when it moved) and F that make it up again. A transform that is not of this form
// keeps the stored rotation with no flips.
struct RotationAndFlips {
    int rotation = 0;
    QTransform flips;
};
RotationAndFlips splitTextTransform(const FontLayer &layer);

// The top-left of the visible part of a document scrolled by (scrollX, scrollY) zoomed
// pixels at the zoom factor, in image pixels.
QPointF visibleTopLeft(int scrollX, int scrollY, double factor);

// OK's work on a layer: size to the text's extent (measureText), text, font, colours with
// their alphas, stroke, style, shadow (its values only when it is switched on), shape,
// rotation with the layer's flips kept, the straight outline (the layer bends it itself),
// and the position that puts the turned text's bounding box at topLeft.
void applyTextSettings(FontLayer &layer, const TextSettings &settings, QPointF topLeft);

// OK on a document: a new layer (editing null, going in front) or the edited one (keeping
// its place in the stack) gets the settings, is
// selected and the document told. Editing with settings equal to those it was loaded with
// changes nothing and gives null; otherwise the layer placed.
std::shared_ptr<FontLayer> commitTextSettings(ImageDocument &document, const std::shared_ptr<FontLayer> &editing,
                                              const TextSettings &settings, const TextSettings &loaded,
                                              QPointF topLeft);
