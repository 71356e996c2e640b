#pragma once
#include "editor/tools/ToolContext.h"
#include "editor/tools/ToolOverlay.h"

#include <QPointF>

#include <array>
#include <memory>

class Tool;

// One image window's mouse on its canvas: the only owner of press, move and release.
// A press first goes to the layers (front to back); one that takes it is dragged until
// the release. Everything else goes through the steps every tool shares and then to the
// `CurrentTool`. Positions are canvas (window) pixels; the view turns them into image
// pixels with the scroll offset and Factor.
//
// Holds the window's tool state (CanvasState) and the tools' overlay, which it installs
// on the document for its lifetime.
class CanvasInput {
public:
    explicit CanvasInput(ToolContext context);
    ~CanvasInput();
    CanvasInput(const CanvasInput &) = delete;
    CanvasInput &operator=(const CanvasInput &) = delete;

    // button: 1 left, 2 right, 4 middle. The second press of a double click comes here too.
    void press(int button, QPointF window);
    // buttons: those held, or-ed.
    void move(int buttons, QPointF window);
    void release(int button, QPointF window);

    CanvasState &state() { return m_state; }
    const CanvasState &state() const { return m_state; }
    const ToolOverlay &overlay() const { return m_overlay; }
    // The PolyLine tool was chosen: its next press starts a new polyline.
    void startPolyline() { m_state.CurPoly = true; }

private:
    Tool &currentTool();
    ToolEvent eventAt(int button, QPointF window) const;
    QPointF imagePoint(QPointF window) const;
    void endDrag(QPointF window);

    ToolContext m_context;
    CanvasState m_state;
    ToolOverlay m_overlay;
    // By tool number from Pointer (12) to Zoom (23).
    std::array<std::unique_ptr<Tool>, 12> m_tools;
};
