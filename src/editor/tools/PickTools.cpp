#include "editor/tools/PickTools.h"

#include "editor/ColourBox.h"
#include "editor/ImageDocument.h"
#include "editor/Layer.h"
#include "editor/paint/SurfaceFill.h"

void ColorPickTool::pickAt(QPoint pixel)
{
    const QImage &background = m_context.document.PicMerge();
    if (background.rect().contains(pixel))
        m_context.colours.setColour(ColourBox::Current, QColor::fromRgb(background.pixel(pixel)));
}

bool ColorPickTool::hover(const ToolEvent &event)
{
    pickAt(event.pixel);
    return true;
}

void ColorPickTool::press(const ToolEvent &event)
{
    // A press without a move before it still picks what it points at.
    pickAt(event.pixel);
    ColourBox &colours = m_context.colours;
    m_state.CurDrawcolor = colours.colour(ColourBox::Current);
    colours.setColour(event.has(LeftButton) ? ColourBox::Foreground : ColourBox::Background, m_state.CurDrawcolor);
}

void FloodFillTool::press(const ToolEvent &event)
{
    if (event.has(LeftButton) || event.has(RightButton))
        painted(surfaceFill(m_context.document.editBackground(), event.pixel, m_state.CurDrawcolor.rgb()));
}
