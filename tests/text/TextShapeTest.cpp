// Bending text along the control line: the line itself (presets, both line types, the
// shape editor's point commands) and outlines bent along it, on a small outline from
// x = -100 to 100 whose top is at y = 20.
#include "text/FontLayer.h"
#include "text/TextPath.h"
#include "text/TextShape.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kTop = 20; // the fixture outline's minY

// Points along the top at x = -100, -50, 0, 50, 100, and a bottom edge at y = 60.
QPainterPath wideOutline()
{
    QPainterPath path;
    path.moveTo(-100, kTop);
    // Adds top points at x = -50, 0, 50 and 100 after the start at -100, so the top has five
    // points.
    for (int x = -50; x <= 100; x += 50)
        path.lineTo(x, kTop);
    path.lineTo(100, 60);
    path.lineTo(-100, 60);
    path.closeSubpath();
    return path;
}

// How far the point at x on the outline's top moved down, minus minY.
qreal bendAt(const QPainterPath &bent, qreal x)
{
    // Finds the index of the top point at x in the straight outline and reads the same element of
    // the bent path. This depends on bendPath keeping every element in order, which the first test
    // checks. A straight line moves each point down by kTop, so kTop is subtracted twice: for a
    // top point bent to y = 40, the result is 40 - 20 - 20 = 0.
    const QPainterPath straight = wideOutline();
    for (int i = 0; i < straight.elementCount(); ++i) {
        if (straight.elementAt(i).x == x && straight.elementAt(i).y == kTop)
            return bent.elementAt(i).y - kTop - kTop;
    }
    // Marks the test as failed but lets it go on, so a wrong x is reported without a crash.
    ADD_FAILURE() << "no point at x = " << x;
    return 0;
}

// Dereferences the looked-up index, so name must be a preset.
TextShape preset(const QString &name)
{
    TextShape shape;
    shape.applyPreset(*shapePresetIndex(name));
    return shape;
}

bool allFinite(const QPainterPath &path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        if (!std::isfinite(path.elementAt(i).x) || !std::isfinite(path.elementAt(i).y))
            return false;
    }
    return true;
}

} // namespace

// The default control line runs level from (0, 50) to (150, 50). Bending along it with either line
// type must keep every element and its type. It must also give odd-even fill, shift each y by
// exactly the outline's top and leave each x within a pixel.
TEST(TextShape, StraightLineOnlyMovesTheOutlineDownByItsTop)
{
    const QPainterPath straight = wideOutline();
    for (const ShapeLineType type : {ShapeLineType::Bezier, ShapeLineType::Curve}) {
        const QPainterPath bent = bendPath(straight, type, ControlLine());
        ASSERT_EQ(bent.elementCount(), straight.elementCount());
        EXPECT_EQ(bent.fillRule(), Qt::OddEvenFill);
        for (int i = 0; i < straight.elementCount(); ++i) {
            const QPainterPath::Element before = straight.elementAt(i);
            const QPainterPath::Element after = bent.elementAt(i);
            EXPECT_NEAR(after.y, before.y + kTop, 1e-9) << i;
            EXPECT_LT(std::abs(after.x - before.x), 1.0) << i;
            EXPECT_EQ(after.type, before.type);
        }
    }
}

TEST(TextShape, PresetsBendTheMiddleAndTheSides)
{
    const QPainterPath straight = wideOutline();
    // Negative values mean up, because y grows downward. Arch upper lifts the middle, Arch lower
    // lowers it by the same amount, and Flag rises on the left, sinks on the right and stays level
    // in the middle.
    const struct {
        const char *name;
        qreal x;
        qreal moved; // beyond minY
        qreal tolerance;
    } cases[] = {
        {"Arch upper", 0, -46.87, 0.01}, {"Arch lower", 0, 46.87, 0.01}, {"Flag", -50, -17.5, 0.05},
        {"Flag", 50, 17.6, 0.05},        {"Flag", 0, 0, 0.5},
    };
    for (const auto &c : cases) {
        const TextShape shape = preset(QString::fromLatin1(c.name));
        EXPECT_EQ(shape.lineType, ShapeLineType::Bezier);
        const QPainterPath bent = bendPath(straight, shape.lineType, shape.line);
        EXPECT_NEAR(bendAt(bent, c.x), c.moved, c.tolerance) << c.name << " at x = " << c.x;
    }
    // Choosing a preset replaces inserted points and a "Curve Line".
    TextShape shape;
    shape.lineType = ShapeLineType::Curve;
    shape.line.insertPoint(40, ShapeLineType::Curve);
    shape.applyPreset(0);
    EXPECT_EQ(shape, preset(QStringLiteral("arch UPPER")));
    // No preset is found for a name that is only part of one, so there is no matching by prefix.
    EXPECT_FALSE(shapePresetIndex(QStringLiteral("Arch")));
}

// Point x is 150 * t. Point y is 50 plus the value given to setPointY, so -30 on the end slot puts
// the end at y = 20.
TEST(TextShape, CurveLineRunsThroughItsPoints)
{
    ControlLine line; // (0, 50) to (150, 50)
    line.setPointY(ControlLine::kLastSlot, -30);
    // Two points: the chord, whatever the control points say.
    line.setControlOffset(0, 10, 40);
    for (const qreal t : {0.0, 0.2, 0.5, 0.9, 1.0}) {
        const QPointF at = line.valueAt(t, ShapeLineType::Curve);
        EXPECT_NEAR(at.x(), 150 * t, 1e-9) << t;
        EXPECT_NEAR(at.y(), 50 - 30 * t, 1e-9) << t;
    }
    // A third point: the curve goes through it, smoothly (same slope either side).
    line.insertPoint(60, ShapeLineType::Curve);
    line.setPointY(60, 25);
    const QPointF through = line.valueAt(0.4, ShapeLineType::Curve);
    EXPECT_NEAR(through.x(), 60, 1e-9);
    EXPECT_NEAR(through.y(), 75, 1e-9);
    const QPointF before = line.valueAt(0.4 - 1e-6, ShapeLineType::Curve);
    const QPointF after = line.valueAt(0.4 + 1e-6, ShapeLineType::Curve);
    EXPECT_NEAR((through.y() - before.y()) / (through.x() - before.x()),
                (after.y() - through.y()) / (after.x() - through.x()), 1e-3);
}

// Inserting at slot 75 on Arch upper places the point on the current line: x 75, y 31.25, with its
// control at the same spot. Inserting there a second time changes nothing.
TEST(TextShape, InsertAndDeletePoints)
{
    TextShape shape = preset(QStringLiteral("Arch upper"));
    shape.line.insertPoint(75, shape.lineType);
    EXPECT_EQ(shape.line.slot(75), (ShapeSlot{75, 31.25f, 75, 31.25f, true}));
    shape.line.insertPoint(75, shape.lineType); // already there: unchanged
    EXPECT_EQ(shape.line.slot(75), (ShapeSlot{75, 31.25f, 75, 31.25f, true}));

    // Deleting either end returns the warning text and leaves the line as it was. Deleting the
    // inserted point returns an empty string and gives back exactly the preset line.
    const ControlLine before = shape.line;
    for (const int ends : {0, ControlLine::kLastSlot}) {
        EXPECT_EQ(shape.line.deletePoint(ends), QStringLiteral("Can't delete start/end points."));
        EXPECT_EQ(shape.line, before);
    }
    EXPECT_EQ(shape.line.deletePoint(75), QString());
    EXPECT_FALSE(shape.line.slot(75).exists);
    EXPECT_EQ(shape.line, preset(QStringLiteral("Arch upper")).line);
}

// The control offset (12, -8) moves with the point. x goes to 40, so the control x is 52. y is 50
// - 20 = 30, so the control y is 30 - 8 = 22.
TEST(TextShape, PointSlidersMoveTheControlPointAlong)
{
    ControlLine line;
    line.insertPoint(30, ShapeLineType::Bezier);
    line.setControlOffset(30, 12, -8);
    line.setPointX(30, 40);
    line.setPointY(30, -20);
    EXPECT_EQ(line.slot(30), (ShapeSlot{40, 30, 52, 22, true}));
    // The start keeps its x; a slot without a point is not touched.
    line.setPointX(0, 20);
    EXPECT_EQ(line.slot(0).x, 0);
    line.setPointY(31, 10);
    EXPECT_EQ(line.slot(31), ShapeSlot{});
}

// The editor draws the line from 100 or 101 samples that start at the line's start (0, 50).
TEST(TextShape, EditorSamplesFollowTheLine)
{
    const TextShape shape = preset(QStringLiteral("Flag"));
    const QPolygonF samples = shape.line.editorSamples(shape.lineType);
    ASSERT_GE(samples.size(), 100);
    ASSERT_LE(samples.size(), 101);
    EXPECT_EQ(samples.front(), QPointF(0, 50));
    EXPECT_LT(samples[25].y(), 50); // up on the left
    EXPECT_GT(samples[75].y(), 50); // down on the right
}

// A sliver 0.5 wide, a zero-width vertical line and an empty path all come back from bendPath
// unchanged.
TEST(TextShape, DegenerateOutlinesAndSegmentsGiveNoNaN)
{
    const TextShape arch = preset(QStringLiteral("Arch lower"));
    QPainterPath thin;
    thin.moveTo(3, 0);
    thin.lineTo(3.5, 10);
    QPainterPath vertical;
    vertical.moveTo(-7, 0);
    vertical.lineTo(-7, 10);
    for (const QPainterPath &path : {thin, vertical, QPainterPath()}) {
        const QPainterPath bent = bendPath(path, arch.lineType, arch.line);
        EXPECT_EQ(bent, path);
    }

    // Two points at the same x: the segment between them is evaluated at its start.
    ControlLine line;
    line.insertPoint(1, ShapeLineType::Bezier);
    line.setPointX(1, 0);
    line.insertPoint(149, ShapeLineType::Bezier);
    line.setPointX(149, 150);
    for (const ShapeLineType type : {ShapeLineType::Bezier, ShapeLineType::Curve}) {
        EXPECT_EQ(line.valueAt(-0.1, type), QPointF(0, 50));
        EXPECT_EQ(line.valueAt(1.2, type), QPointF(150, 50));
        EXPECT_TRUE(allFinite(bendPath(wideOutline(), type, line)));
    }
}

// The layer has stroke and shadow switched on. Its outline() must equal BuildTextPath for the same
// font, text and shape.
TEST(TextShape, TextLayerDrawsItsOutlineBentAndItsCloneToo)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(30);
    font.setBold(true);
    const QString text = QStringLiteral("Bent text");
    TextShape shape = preset(QStringLiteral("Arch upper"));
    shape.enabled = true;

    auto layer = std::make_shared<FontLayer>();
    layer->setFont(font);
    layer->TextPath = CreateTextPath(font, text, TextAlignCentre);
    layer->setDimensions(300, 200);
    layer->setPosition(10, 60);
    layer->setStrokeWidth(2);
    layer->setShowShadow(true);
    layer->setTextShape(shape);
    EXPECT_EQ(layer->outline(), BuildTextPath(font, text, shape));

    const auto drawn = [](const Layer &what) {
        QImage target = solidPicture(320, 320, Qt::white);
        QPainter painter(&target);
        what.Draw(painter);
        return target;
    };
    // The copy has its shape switched off but holds a path that is already bent. Drawing the same
    // pixels shows that Draw bends TextPath along the shape's line when the shape is enabled.
    auto prebent = std::static_pointer_cast<FontLayer>(layer->Clone());
    prebent->setTextShape(TextShape{});
    prebent->TextPath = bendPath(layer->TextPath, shape.lineType, shape.line);
    const QImage bent = drawn(*layer);
    EXPECT_EQ(bent, drawn(*prebent));

    // A clone keeps the text shape and draws exactly like the original.
    const auto clone = std::static_pointer_cast<FontLayer>(layer->Clone());
    EXPECT_EQ(clone->getTextShape(), shape);
    EXPECT_EQ(drawn(*clone), bent);

    // Switched off, the same layer draws straight again.
    shape.enabled = false;
    layer->setTextShape(shape);
    const QImage straight = drawn(*layer);
    EXPECT_GT(maxChannelDifference(straight, bent), 100);
    // With the shape off, the layer must match the copy once the copy is given the straight path
    // again.
    prebent->TextPath = CreateTextPath(font, text, TextAlignCentre);
    EXPECT_EQ(straight, drawn(*prebent));
}
