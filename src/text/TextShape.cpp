/*
 * Keeps a control line of fixed slots, whose two end points are made with the line and cannot be
 * deleted, edits its inner points, and bends text outlines along it. LinePoints gathers the
 * existing slots once, mapped into a target space, and evaluates the curve segment by segment at a
 * fraction t of its width. Each segment is either a cubic Bezier through the points' control
 * points or a Hermite curve shaped by the neighbouring points. The editor samples the curve in
 * editor pixels, while bendPath maps the line across an outline's width and moves each outline
 * element onto it.
 */
#include "text/TextShape.h"

#include "text/TextPath.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The existing points of a control line with their control points, in slot order, in
// double precision, ready to be evaluated many times.
class LinePoints {
public:
    // Editor pixels into the target space: x' = shiftX + x * scale (points and control
    // points have their own scale, see bendPath), y' = shiftY + (y - 50) * scaleY. The
    // default keeps editor pixels.
    struct Mapping {
        qreal pointScaleX = 1;
        qreal controlScaleX = 1;
        qreal shiftX = 0;
        qreal scaleY = 1;
        qreal shiftY = ControlLine::kMiddle;
    };

    // Slots that do not exist are skipped, and points keep slot order, which at() treats as
    // left-to-right order.
    LinePoints(const ControlLine &line, ShapeLineType type, const Mapping &mapping) : m_type(type)
    {
        for (int i = 0; i < ControlLine::kSlotCount; ++i) {
            const ShapeSlot &slot = line.slot(i);
            if (!slot.exists)
                continue;
            m_points.emplace_back(mapping.shiftX + qreal(slot.x) * mapping.pointScaleX,
                                  mapping.shiftY + (qreal(slot.y) - ControlLine::kMiddle) * mapping.scaleY);
            m_controls.emplace_back(mapping.shiftX + qreal(slot.controlX) * mapping.controlScaleX,
                                    mapping.shiftY + (qreal(slot.controlY) - ControlLine::kMiddle) * mapping.scaleY);
        }
    }

    QPointF at(qreal t) const
    {
        const std::size_t n = m_points.size();
        if (n == 0)
            return {};
        if (n == 1)
            return m_points.front();
        // a is t times the first-to-last span, compared directly with the points' x values. With
        // the default mapping the first point is at x 0, so t 0.5 lands halfway along the line.
        const qreal a = (m_points.back().x() - m_points.front().x()) * t;
        // Segment from point k - 1 to point k (0-based here): the first whose end lies
        // beyond a, else the last.
        std::size_t k = 1;
        // A value before the first point or past the last stays in the first or last segment, with
        // s below 0 or above 1, extending that segment's curve.
        while (k < n - 1 && !(a < m_points[k].x()))
            ++k;
        const QPointF &from = m_points[k - 1];
        const QPointF &to = m_points[k];
        const qreal span = to.x() - from.x();
        // A zero-width segment gives s 0, its start point, instead of dividing by zero.
        const qreal s = span == 0 ? 0 : (a - from.x()) / span;
        if (m_type == ShapeLineType::Bezier) {
            const qreal r = 1 - s;
            // Cubic Bezier from the start point, through the start's control and the end's
            // control, to the end point.
            return r * r * r * from + 3 * r * r * s * m_controls[k - 1] + 3 * r * s * s * m_controls[k] + s * s * s * to;
        }
        // Hermite with twice the Catmull-Rom tangents; a missing neighbour at either end
        // is replaced by the segment's own end point there.
        const QPointF &before = k >= 2 ? m_points[k - 2] : from;
        const QPointF &after = k + 1 < n ? m_points[k + 1] : to;
        const QPointF startTangent = to - before;
        const QPointF endTangent = after - from;
        const qreal s2 = s * s;
        const qreal s3 = s2 * s;
        // At s 0 this gives from and at s 1 it gives to, so the curve passes through every point.
        return (2 * s3 - 3 * s2 + 1) * from + (s3 - 2 * s2 + s) * startTangent + (-2 * s3 + 3 * s2) * to +
               (s3 - s2) * endTangent;
    }

private:
    ShapeLineType m_type;
    std::vector<QPointF> m_points;
    std::vector<QPointF> m_controls;
};

ShapeSlot endSlot(float x, float controlX, float controlY)
{
    return ShapeSlot{x, ControlLine::kMiddle, controlX, controlY, true};
}

} // namespace

ControlLine::ControlLine()
{
    // Ends sit at the middle height with controls at a third and two thirds of the width, so the
    // default Bezier is a straight middle line whose x grows evenly with s.
    m_slots.front() = endSlot(0, kEditorWidth / 3, kMiddle);
    m_slots.back() = endSlot(kEditorWidth, kEditorWidth * 2 / 3, kMiddle);
}

ControlLine ControlLine::withEndControls(float startControlY, float endControlY)
{
    ControlLine line;
    // Only the end controls' heights differ from the default line.
    line.m_slots.front().controlY = startControlY;
    line.m_slots.back().controlY = endControlY;
    return line;
}

QPointF ControlLine::valueAt(qreal t, ShapeLineType type) const
{
    return LinePoints(*this, type, {}).at(t);
}

void ControlLine::insertPoint(int index, ShapeLineType type)
{
    ShapeSlot &slot = m_slots.at(std::size_t(index));
    if (slot.exists)
        return;
    // The new point takes the curve's current height at its slot's fraction of the line, with its
    // control on itself. A slot that already exists is left alone.
    const qreal y = valueAt(qreal(index) / kLastSlot, type).y();
    slot = ShapeSlot{float(index), float(y), float(index), float(y), true};
}

QString ControlLine::deletePoint(int index)
{
    if (index == 0 || index == kLastSlot)
        return QStringLiteral("Can't delete start/end points.");
    // Cleared, not only flagged, so that lines that run the same compare equal.
    m_slots.at(std::size_t(index)) = ShapeSlot{};
    return {};
}

void ControlLine::setPointX(int index, float x)
{
    ShapeSlot &slot = m_slots.at(std::size_t(index));
    // End points keep their x. The control moves with the point: point 40 with control 55 moved to
    // 60 puts the control at 75.
    if (!slot.exists || index == 0 || index == kLastSlot)
        return;
    slot.controlX += x - slot.x;
    slot.x = x;
}

void ControlLine::setPointY(int index, float offsetFromMiddle)
{
    ShapeSlot &slot = m_slots.at(std::size_t(index));
    if (!slot.exists)
        return;
    // The height is given from the middle, and the control moves by the same amount.
    const float y = kMiddle + offsetFromMiddle;
    slot.controlY += y - slot.y;
    slot.y = y;
}

void ControlLine::setControlOffset(int index, float offsetX, float offsetY)
{
    ShapeSlot &slot = m_slots.at(std::size_t(index));
    if (!slot.exists)
        return;
    // Offsets are measured from the point's current position, while setPointX and setPointY keep
    // the existing offset.
    slot.controlX = slot.x + offsetX;
    slot.controlY = slot.y + offsetY;
}

QPolygonF ControlLine::editorSamples(ShapeLineType type) const
{
    const LinePoints points(*this, type, {});
    QPolygonF samples;
    // t steps by 0.01 from 0 for as long as it stays at or below 1 in float.
    for (float t = 0; t <= 1.0f; t += 0.01f)
        samples << points.at(qreal(t));
    return samples;
}

const QStringList &shapePresetNames()
{
    static const QStringList names = {QStringLiteral("Arch upper"), QStringLiteral("Arch lower"), QStringLiteral("Flag")};
    return names;
}

std::optional<int> shapePresetIndex(const QString &name)
{
    const QStringList &names = shapePresetNames();
    for (int i = 0; i < names.size(); ++i) {
        // Matching ignores case; an unknown name gives nullopt.
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

void TextShape::applyPreset(int index)
{
    // A quarter and three quarters of the editor's height.
    static constexpr float kControls[][2] = {{25, 25}, {75, 75}, {25, 75}};
    // Out-of-range indices take the nearest preset: -1 is Arch upper and 5 is Flag.
    const auto &controls = kControls[std::clamp(index, 0, 2)];
    line = ControlLine::withEndControls(controls[0], controls[1]);
    // Bezier is needed because the presets differ only in control points, which the Hermite type
    // ignores.
    lineType = ShapeLineType::Bezier;
}

QPainterPath bendPath(const QPainterPath &outline, ShapeLineType type, const ControlLine &line)
{
    const int count = outline.elementCount();
    if (count == 0)
        return outline;
    // Bounds cover every element, curve control points included; only the top is needed from y.
    qreal minX = std::numeric_limits<qreal>::max();
    qreal maxX = std::numeric_limits<qreal>::lowest();
    qreal minY = std::numeric_limits<qreal>::max();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = outline.elementAt(i);
        minX = std::min(minX, element.x);
        maxX = std::max(maxX, element.x);
        minY = std::min(minY, element.y);
    }
    const qreal width = maxX - minX;
    // Outlines less than a pixel wide, or with a width that is not a number, come back unbent.
    if (!(width >= 1))
        return outline;

    // The editor's full height spans 250 pixels of text, its middle at the outline's top.
    LinePoints::Mapping mapping;
    // Points span width - 1 pixels from minX, while controls span the full width.
    mapping.pointScaleX = (width - 1) / ControlLine::kEditorWidth;
    mapping.controlScaleX = width / ControlLine::kEditorWidth;
    mapping.shiftX = minX;
    mapping.scaleY = 250 / ControlLine::kEditorHeight;
    mapping.shiftY = minY;
    const LinePoints points(line, type, mapping);

    QPainterPath bent = outline;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = outline.elementAt(i);
        // t is the element's x over the outline width. The element's x becomes the curve's x and
        // its height is shifted by the curve's height, so the letters follow the line.
        const QPointF on = points.at(element.x / width);
        bent.setElementPositionAt(i, on.x(), element.y + on.y());
    }
    bent.setFillRule(Qt::OddEvenFill);
    return bent;
}

QPainterPath BuildTextPath(const QFont &font, const QString &text, const TextShape &shape)
{
    const QPainterPath outline = CreateTextPath(font, text, TextAlignCentre);
    // A disabled shape gives the straight outline.
    return shape.enabled ? bendPath(outline, shape.lineType, shape.line) : outline;
}
