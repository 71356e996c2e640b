#pragma once
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Text shapes: bending a text outline along a control line that the user edits in a
// 150 x 100 pixel shape editor (x to the right, y downwards, 50 the middle).

// How the control line runs through its points (the dialog's `Opt_LineType` order).
enum class ShapeLineType : int {
    Bezier = 0, // "Bezier Line": cubic Bezier segments, each point's control point a handle
    Curve = 1,  // "Curve Line": Hermite segments through the points, control points unused
};

// One slot of the control line, in shape-editor pixels. The control point belongs to its
// point: a segment takes the first point's control point as its first handle and the
// second point's control point as its second.
struct ShapeSlot {
    float x = 0;
    float y = 0;
    float controlX = 0;
    float controlY = 0;
    bool exists = false;
    friend bool operator==(const ShapeSlot &, const ShapeSlot &) = default;
};

// The 151 slots of the control line, one per x position of the shape editor. Slots 0
// (start) and 150 (end) always exist; the others exist where the user inserted a point.
class ControlLine {
public:
    static constexpr int kLastSlot = 150;
    static constexpr int kSlotCount = kLastSlot + 1;
    static constexpr float kEditorWidth = 150;
    static constexpr float kEditorHeight = 100;
    static constexpr float kMiddle = 50;

    // The straight line: start (0, 50) with control (50, 50), end (150, 50) with control
    // (100, 50).
    ControlLine();

    // Only start and end; their controls at (50, startControlY) and (100, endControlY).
    static ControlLine withEndControls(float startControlY, float endControlY);

    // index must lie in 0..150.
    const ShapeSlot &slot(int index) const { return m_slots.at(std::size_t(index)); }

    // The line at t (0 at the start, 1 at the end), in editor pixels. t is taken as a
    // share of the width between the first and the last point; outside 0..1 the end
    // segments carry on.
    QPointF valueAt(qreal t, ShapeLineType type) const;

    // Adds a point at slot index on the line as it runs now (t = index / 150), with its
    // control point on it. Nothing happens for a slot that exists already.
    void insertPoint(int index, ShapeLineType type);
    // Removes the point at slot index. The start and end points stay; the result is then
    // the message "Can't delete start/end points." for the dialog to show, else empty.
    QString deletePoint(int index);

    // The shape editor's point sliders, on an existing slot (others are left alone).
    // Point x (not for start and end) takes its control point along; point y is
    // 50 + offset and keeps the control point's offset; the control point is given
    // relative to its point.
    void setPointX(int index, float x);
    void setPointY(int index, float offsetFromMiddle);
    void setControlOffset(int index, float offsetX, float offsetY);

    // The line sampled at t = 0, 0.01, 0.02, ... while t <= 1, the steps added up in single
    // precision, as the shape editor draws it (rounding makes the last sample 0.99).
    QPolygonF editorSamples(ShapeLineType type) const;

    friend bool operator==(const ControlLine &, const ControlLine &) = default;

private:
    std::array<ShapeSlot, kSlotCount> m_slots{};
};

// The preset shapes, in the order and spelling of the dialog's shape list.
const QStringList &shapePresetNames();
// The index of a preset in shapePresetNames(), matched without regard to case.
std::optional<int> shapePresetIndex(const QString &name);

// Everything a text layer and the text dialog keep about bending.
struct TextShape {
    bool enabled = false; // the dialog's shape switch
    ShapeLineType lineType = ShapeLineType::Bezier;
    ControlLine line;

    // Preset index from shapePresetNames(): the line becomes that preset's curve and the
    // line type "Bezier Line". The switch is left as it is.
    void applyPreset(int index);

    friend bool operator==(const TextShape &, const TextShape &) = default;
};

// The outline bent along the control line: the line is stretched over the outline's
// point extent (its width less one pixel for the points, the full width for the control
// points; the editor's height to 250 pixels, its middle to the outline's top), and every
// path point (x, y), control points of curves included, becomes (cx, y + cy), where
// (cx, cy) is the stretched line at t = x / width. Note that t uses the raw x, and the
// line's evaluation scales t by its own span without adding the start: the two only
// give the intended result together. Outlines narrower than one pixel, and empty ones,
// come back unchanged. The result is odd-even filled.
QPainterPath bendPath(const QPainterPath &outline, ShapeLineType type, const ControlLine &line);

// The text's outline (CreateTextPath, centred) bent along the shape when it is enabled.
QPainterPath BuildTextPath(const QFont &font, const QString &text, const TextShape &shape);
