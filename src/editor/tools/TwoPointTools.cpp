#include "editor/tools/TwoPointTools.h"

#include "editor/ColourBox.h"
#include "editor/ImageDocument.h"
#include "editor/Layer.h"
#include "editor/paint/Strokes.h"
#include "editor/tools/ToolOverlay.h"
#include "imaging/RoundHalfEven.h"

namespace {

bool leftOrRight(const ToolEvent &event)
{
    return event.has(LeftButton) || event.has(RightButton);
}

// The bottom of a square or circle follows the width; others the pointer.
bool keepsSquare(ShapeKind kind)
{
    return kind == ShapeKind::Square || kind == ShapeKind::Circle;
}

} // namespace

void TwoPointTool::startAt(QPoint pixel)
{
    m_state.sx = pixel.x();
    m_state.sy = pixel.y();
}

void LineTool::press(const ToolEvent &event)
{
    if (leftOrRight(event))
        startAt(event.pixel);
}

void LineTool::drag(const ToolEvent &event)
{
    // The band ends where the pointer is, between pixels when zoomed in.
    m_overlay.setLine(QPointF(m_state.sx, m_state.sy), event.exact);
}

bool LineTool::drawSegment(const ToolEvent &event)
{
    m_overlay.clearBand();
    if (!leftOrRight(event))
        return false;
    const QColor colour = m_context.colours.colour(event.has(LeftButton) ? ColourBox::Foreground : ColourBox::Background);
    painted(paintLine(m_context.document.editBackground(), QPoint(m_state.sx, m_state.sy), event.pixel, colour,
                      m_context.settings.Slider2));
    return true;
}

Tool::After LineTool::release(const ToolEvent &event)
{
    drawSegment(event);
    return After::Backup;
}

void PolyLineTool::press(const ToolEvent &event)
{
    if (!leftOrRight(event) || !m_state.CurPoly)
        return;
    startAt(event.pixel);
    m_state.CurPoly = false;
}

Tool::After PolyLineTool::release(const ToolEvent &event)
{
    if (drawSegment(event))
        startAt(event.pixel);
    return After::Backup;
}

void ShapesTool::press(const ToolEvent &event)
{
    m_started = event.has(LeftButton);
    if (m_started)
        startAt(event.pixel);
}

void ShapesTool::drag(const ToolEvent &event)
{
    if (!m_started || !event.has(LeftButton))
        return;
    const ShapeKind kind = m_context.settings.shapeKind;
    const int right = event.pixel.x();
    const int bottom = keepsSquare(kind) ? m_state.sy + right - m_state.sx : event.pixel.y();
    const auto band = kind == ShapeKind::Square || kind == ShapeKind::Rectangle ? ToolOverlay::Band::Rectangle
                                                                                : ToolOverlay::Band::Ellipse;
    m_overlay.setShape(band, m_state.sx, m_state.sy, right, bottom);
}

Tool::After ShapesTool::release(const ToolEvent &event)
{
    m_overlay.clearBand();
    if (!m_started || !event.has(LeftButton))
        return After::Backup;
    m_started = false;
    const ToolSettings &settings = m_context.settings;
    const int right = event.pixel.x();
    int bottom = event.pixel.y();
    if (settings.shapeKind == ShapeKind::Square)
        bottom = m_state.sy + right - m_state.sx;
    else if (settings.shapeKind == ShapeKind::Circle)
        bottom = m_state.sy + roundHalfEven(event.exact.x()) - m_state.sx;
    const ColourBox &colours = m_context.colours;
    const std::optional<QColor> fill =
        settings.filled ? std::optional<QColor>(colours.colour(ColourBox::Background)) : std::nullopt;
    painted(paintShape(m_context.document.editBackground(), settings.shapeKind, m_state.sx, m_state.sy, right, bottom,
                       colours.colour(ColourBox::Foreground), settings.Slider3, fill));
    return After::Backup;
}
