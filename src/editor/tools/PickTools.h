#pragma once
#include "editor/tools/Tool.h"

// "ColorPick": the pixel under the pointer (floored, so a zoomed-in pixel is picked
// wherever it is pointed at) is the colour box's current colour; a press makes it the
// foreground (left) or background (right) colour. Pointing off the picture picks nothing.
class ColorPickTool : public Tool {
public:
    using Tool::Tool;
    void press(const ToolEvent &event) override;
    bool hover(const ToolEvent &event) override;
    void showCursor(ToolUi &ui) const override { ui.setCursor(QStringLiteral("ColorPick")); }

private:
    void pickAt(QPoint pixel);
};

// "Flood": fills the area of exactly the pressed pixel's colour with CurDrawcolor.
class FloodFillTool : public Tool {
public:
    using Tool::Tool;
    void press(const ToolEvent &event) override;
    void showCursor(ToolUi &ui) const override { ui.setCursor(QStringLiteral("Fill")); }
};
