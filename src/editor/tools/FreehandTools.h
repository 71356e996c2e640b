#pragma once
#include "editor/tools/Tool.h"

// "Pen": the nib drawn at the press and a stroke from the last point at each move, in
// CurDrawcolor (the foreground for the left button, the background for the right),
// Slider2 wide. A Round tip sets a disc; slash and bar tips draw a nib Slider1 long to
// each side, its ends placed in screen pixels at the press and image pixels afterwards.
class PenTool : public Tool {
public:
    using Tool::Tool;
    void press(const ToolEvent &event) override;
    void drag(const ToolEvent &event) override;
    void showCursor(ToolUi &ui) const override { ui.setCursor(QStringLiteral("Pen")); }
};

// "Eraser": paints the document's own background colour, left button only.
class EraserTool : public Tool {
public:
    using Tool::Tool;
    void press(const ToolEvent &event) override;
    void drag(const ToolEvent &event) override;
    void showCursor(ToolUi &ui) const override { ui.setCursor(QStringLiteral("Eraser")); }
};

// "ColorWand": an effect brush dab at the press and at every move with the left button.
class EffectBrushTool : public Tool {
public:
    using Tool::Tool;
    void press(const ToolEvent &event) override;
    void drag(const ToolEvent &event) override;

private:
    void dab(QPoint at);
};
