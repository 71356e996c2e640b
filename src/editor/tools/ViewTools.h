#pragma once
#include "editor/tools/Tool.h"

// "Pointer": selects and drags layers only, which the canvas does before any tool.
class PointerTool : public Tool {
public:
    using Tool::Tool;
    void showCursor(ToolUi &ui) const override { ui.setCursor(Qt::ArrowCursor); }
};

// "Zoom": in with the left button, out with the right, about the pressed point. Zooming
// is no edit: no history step.
class ZoomTool : public Tool {
public:
    using Tool::Tool;
    void press(const ToolEvent &event) override;
    After release(const ToolEvent &) override { return After::Nothing; }
    void showCursor(ToolUi &ui) const override { ui.setCursor(QStringLiteral("Zoom")); }
};
