#pragma once
#include "editor/tools/Tool.h"

// Tools that take a start point at the press, show an inverted dash-dot rubber band
// while dragged and draw for good at the release. The rubber band lives in the overlay:
// the background is not touched until the release.
class TwoPointTool : public Tool {
public:
    using Tool::Tool;

protected:
    void startAt(QPoint pixel);
};

// "Line": from the press to the release, Slider2 wide, in the foreground colour (left
// button) or the background colour (right).
class LineTool : public TwoPointTool {
public:
    using TwoPointTool::TwoPointTool;
    void press(const ToolEvent &event) override;
    void drag(const ToolEvent &event) override;
    After release(const ToolEvent &event) override;

protected:
    // Draws the segment (sx, sy) to the release point; false for a middle release.
    bool drawSegment(const ToolEvent &event);
};

// "PolyLine": like Line, but each release's end point starts the next segment; a press
// starts a new polyline only while CurPoly is set (choosing the tool sets it).
class PolyLineTool : public LineTool {
public:
    using LineTool::LineTool;
    void press(const ToolEvent &event) override;
    After release(const ToolEvent &event) override;
};

// "Shapes": the ShapeKind in the box from the press to the pointer, left button only.
// The final shape has a Slider3 outline in the foreground colour and, when "FILLED",
// the background colour inside.
class ShapesTool : public TwoPointTool {
public:
    using TwoPointTool::TwoPointTool;
    void press(const ToolEvent &event) override;
    void drag(const ToolEvent &event) override;
    After release(const ToolEvent &event) override;

private:
    bool m_started = false;
};
