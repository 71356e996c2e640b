#include "editor/tools/FreehandTools.h"

#include "editor/ImageDocument.h"
#include "editor/Layer.h"
#include "editor/paint/EffectBrush.h"
#include "editor/paint/Strokes.h"
#include "imaging/RoundHalfEven.h"

namespace {

// Start dx, start dy, end dx, end dy of the nib for a tip and half-length s.
void nibFor(PenTip tip, int s, int (&nib)[4])
{
    const int none[4] = {0, 0, 0, 0};
    const int leftSlash[4] = {-s, -s, s, s};
    const int rightSlash[4] = {-s, s, s, -s};
    const int horizontal[4] = {s, 0, -s, 0};
    const int vertical[4] = {0, s, 0, -s};
    const int *chosen = none;
    switch (tip) {
    case PenTip::Round:
        break;
    case PenTip::LeftSlash:
        chosen = leftSlash;
        break;
    case PenTip::RightSlash:
        chosen = rightSlash;
        break;
    case PenTip::HorizontalBar:
        chosen = horizontal;
        break;
    case PenTip::VerticalBar:
        chosen = vertical;
        break;
    }
    std::copy(chosen, chosen + 4, nib);
}

} // namespace

void PenTool::press(const ToolEvent &event)
{
    if (!event.has(LeftButton) && !event.has(RightButton))
        return;
    const ToolSettings &settings = m_context.settings;
    QImage &background = m_context.document.editBackground();
    nibFor(settings.penTip, settings.Slider1, m_state.nib);
    if (settings.penTip == PenTip::Round) {
        painted(paintDot(background, event.pixel, m_state.CurDrawcolor, settings.Slider2));
    } else {
        // At the press the nib is measured on the screen, so it looks the same length at
        // every zoom.
        const double factor = m_context.view().factor;
        const int *nib = m_state.nib;
        const QPoint from(roundHalfEven((event.zoomed.x() + nib[0]) / factor), roundHalfEven((event.zoomed.y() + nib[1]) / factor));
        const QPoint to(roundHalfEven((event.zoomed.x() + nib[2]) / factor), roundHalfEven((event.zoomed.y() + nib[3]) / factor));
        painted(paintLine(background, from, to, m_state.CurDrawcolor, settings.Slider2));
    }
    m_state.sx = event.pixel.x();
    m_state.sy = event.pixel.y();
}

void PenTool::drag(const ToolEvent &event)
{
    const ToolSettings &settings = m_context.settings;
    QImage &background = m_context.document.editBackground();
    QRect changed;
    if (settings.penTip == PenTip::Round)
        changed = paintDot(background, event.pixel, m_state.CurDrawcolor, settings.Slider2);
    const int *nib = m_state.nib;
    changed |= paintLine(background, QPoint(m_state.sx + nib[0], m_state.sy + nib[1]),
                         QPoint(event.pixel.x() + nib[2], event.pixel.y() + nib[3]), m_state.CurDrawcolor, settings.Slider2);
    painted(changed);
    m_state.sx = event.pixel.x();
    m_state.sy = event.pixel.y();
}

void EraserTool::press(const ToolEvent &event)
{
    if (!event.has(LeftButton))
        return;
    m_state.sx = event.pixel.x();
    m_state.sy = event.pixel.y();
    painted(paintDot(m_context.document.editBackground(), event.pixel, m_context.document.backgroundColour(),
                     m_context.settings.Slider2));
}

void EraserTool::drag(const ToolEvent &event)
{
    // A right drag would start from a point no press of its own set.
    if (!event.has(LeftButton))
        return;
    ImageDocument &document = m_context.document;
    const int width = m_context.settings.Slider2;
    QRect changed = paintDot(document.editBackground(), event.pixel, document.backgroundColour(), width);
    changed |= paintLine(document.editBackground(), QPoint(m_state.sx, m_state.sy), event.pixel, document.backgroundColour(), width);
    painted(changed);
    m_state.sx = event.pixel.x();
    m_state.sy = event.pixel.y();
}

void EffectBrushTool::dab(QPoint at)
{
    const ToolSettings &settings = m_context.settings;
    painted(applyEffectBrush(m_context.document.editBackground(), at, settings.effect, settings.Slider4, settings.Slider5,
                             settings.Slider6));
}

void EffectBrushTool::press(const ToolEvent &event)
{
    if (event.has(LeftButton))
        dab(event.pixel);
}

void EffectBrushTool::drag(const ToolEvent &event)
{
    // Each move is a new dab; once the stroke runs, layers under it are not hit-tested,
    // so a stroke crossing one keeps painting the background.
    if (event.has(LeftButton))
        dab(event.pixel);
}
