#pragma once
#include "editor/tools/ToolSettings.h"

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <Qt>

#include <functional>
#include <memory>
#include <vector>

class ColourBox;
class ImageDocument;
class Layer;
class ToolOverlay;

// What the tools ask of the window that shows the document. The image window implements
// it; tests record the calls.
class ToolUi {
public:
    virtual ~ToolUi() = default;
    // One of our own cursors: "Pen", "Eraser", "Fill", "ColorPick", "Zoom".
    virtual void setCursor(const QString &name) = 0;
    virtual void setCursor(Qt::CursorShape shape) = 0;
    // The document's context menu at a canvas position (window pixels).
    virtual void showContextMenu(QPoint canvasPos) = 0;
    // The busy pointer over the canvas while a press or release is worked on.
    virtual void setBusy(bool busy) = 0;
    // The Edit and context menu states follow the layer selection.
    virtual void updateEditMenus() = 0;
    // The mouse position marks in the rulers, canvas pixels.
    virtual void setRulerMarks(QPoint canvasPos) = 0;
    // Moves the scroll bars by the given zoomed pixels, each within its range (a hidden
    // bar has none).
    virtual void scrollBy(int dx, int dy) = 0;
};

// No window: nothing to point at, scroll or show (the command line, benchmarks).
class NoToolUi final : public ToolUi {
public:
    void setCursor(const QString &) override {}
    void setCursor(Qt::CursorShape) override {}
    void showContextMenu(QPoint) override {}
    void setBusy(bool) override {}
    void updateEditMenus() override {}
    void setRulerMarks(QPoint) override {}
    void scrollBy(int, int) override {}
};

// The view values, read at each event: zoom, scroll offset (zoomed pixels) and the
// canvas size (window pixels).
struct ToolView {
    double factor = 1.0;
    QPoint scroll;
    QSize canvas;
};

// Everything a tool may touch: the document, the view, the palettes' values and the
// window's UI seam. Never the main window.
struct ToolContext {
    ImageDocument &document;
    const ToolSettings &settings;
    ColourBox &colours;
    ToolUi &ui;
    std::function<ToolView()> view;
    // ZoomImage: in or out about (x, y), zoomed pixels with the scroll offset.
    std::function<void(bool in, int x, int y)> zoomImage;
    // `CurrentTool`, 12..24.
    std::function<int()> currentTool;
};

// One image window's tool state, kept between events.
struct CanvasState {
    QColor CurDrawcolor = Qt::black;
    int sx = 0; // start or last point, image pixels
    int sy = 0;
    // Pen nib: start dx, start dy, end dx, end dy.
    int nib[4] = {0, 0, 0, 0};
    // The next PolyLine press starts a new polyline.
    bool CurPoly = true;
    bool Selecting = false;
    std::vector<QPointF> SelPoints; // image pixels
    std::shared_ptr<Layer> DragLayer;
    int dragButton = 0;
};

// One mouse event as the tools see it.
struct ToolEvent {
    // The button pressed or released (1 left, 2 right, 4 middle); for a move, the
    // buttons held, or-ed together.
    int button = 0;
    QPoint window; // canvas pixels
    QPoint zoomed; // window + scroll offset
    QPointF exact; // zoomed / Factor: image pixels, not floored
    QPoint pixel;  // X/F, Y/F: exact floored

    bool has(int code) const { return (button & code) != 0; }
};
