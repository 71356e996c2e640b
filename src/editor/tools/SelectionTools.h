#pragma once
#include "editor/tools/Tool.h"

#include <QPainterPath>
#include <QRect>

// Selections: a left press starts recording points (the press point first), each move
// with a button held adds one, clamped to 0..width and 0..height so that a drag past the
// right or bottom edge takes the last column or row in. The left release makes a bitmap
// layer of the box, selected, in front; with "CUT AND DRAG" the area left behind is
// filled with the colour box's background colour and recorded as a history step. A box
// 1 pixel wide or high or less makes no layer and leaves the background alone.
class SelectionTool : public Tool {
public:
    using Tool::Tool;
    void press(const ToolEvent &event) override;
    void drag(const ToolEvent &event) override;
    After release(const ToolEvent &event) override;
    bool autoScrolls() const override { return true; }

protected:
    virtual bool freehand() const = 0;
    // The box the recorded points select.
    virtual QRect boxOf(const std::vector<QPointF> &points) const = 0;

private:
    QPointF clamped(QPoint pixel) const;
    bool makeLayer();
};

// "Select": the rectangle spanned by the first and the last point.
class RectSelectTool : public SelectionTool {
public:
    using SelectionTool::SelectionTool;

protected:
    bool freehand() const override { return false; }
    QRect boxOf(const std::vector<QPointF> &points) const override;
};

// "FreeSelect": the polygon through the points but the last; the layer is clipped to it.
class FreeSelectTool : public SelectionTool {
public:
    using SelectionTool::SelectionTool;

protected:
    bool freehand() const override { return true; }
    QRect boxOf(const std::vector<QPointF> &points) const override;
};
