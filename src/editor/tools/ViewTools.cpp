#include "editor/tools/ViewTools.h"

#include "editor/Layer.h"

void ZoomTool::press(const ToolEvent &event)
{
    if (event.has(LeftButton) || event.has(RightButton))
        m_context.zoomImage(event.has(LeftButton), event.zoomed.x(), event.zoomed.y());
}
