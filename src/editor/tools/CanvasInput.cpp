#include "editor/tools/CanvasInput.h"

#include "editor/ColourBox.h"
#include "editor/ImageDocument.h"
#include "editor/Layer.h"
#include "editor/tools/FreehandTools.h"
#include "editor/tools/PickTools.h"
#include "editor/tools/SelectionTools.h"
#include "editor/tools/TwoPointTools.h"
#include "editor/tools/ViewTools.h"

#include <cmath>

namespace {

// Selections scroll when dragged this close to the canvas's edge (window pixels).
constexpr int kAutoScrollBorder = 15;

// The busy pointer for the rest of a press or release, whichever way it ends.
class BusyPointer {
public:
    explicit BusyPointer(ToolUi &ui) : m_ui(ui) { m_ui.setBusy(true); }
    ~BusyPointer() { m_ui.setBusy(false); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    ToolUi &m_ui;
};

} // namespace

CanvasInput::CanvasInput(ToolContext context) : m_context(std::move(context)), m_overlay(m_context.document)
{
    auto &tools = m_tools;
    const auto make = [&](int id, auto tag) {
        using T = typename decltype(tag)::type;
        tools[size_t(id - ToolId::Pointer)] = std::make_unique<T>(m_context, m_state, m_overlay);
    };
    make(ToolId::Pointer, std::type_identity<PointerTool>());
    make(ToolId::Select, std::type_identity<RectSelectTool>());
    make(ToolId::FreeSelect, std::type_identity<FreeSelectTool>());
    make(ToolId::Pen, std::type_identity<PenTool>());
    make(ToolId::Eraser, std::type_identity<EraserTool>());
    make(ToolId::Flood, std::type_identity<FloodFillTool>());
    make(ToolId::Line, std::type_identity<LineTool>());
    make(ToolId::PolyLine, std::type_identity<PolyLineTool>());
    make(ToolId::Shapes, std::type_identity<ShapesTool>());
    make(ToolId::ColorWand, std::type_identity<EffectBrushTool>());
    make(ToolId::ColorPick, std::type_identity<ColorPickTool>());
    make(ToolId::Zoom, std::type_identity<ZoomTool>());
}

CanvasInput::~CanvasInput() = default;

Tool &CanvasInput::currentTool()
{
    const int id = m_context.currentTool ? m_context.currentTool() : ToolId::Pointer;
    // Text places its layer through the dialog; on the canvas it acts as the pointer.
    if (id < ToolId::Pointer || id > ToolId::Zoom)
        return *m_tools[0];
    return *m_tools[size_t(id - ToolId::Pointer)];
}

QPointF CanvasInput::imagePoint(QPointF window) const
{
    const ToolView view = m_context.view();
    return QPointF((window.x() + view.scroll.x()) / view.factor, (window.y() + view.scroll.y()) / view.factor);
}

ToolEvent CanvasInput::eventAt(int button, QPointF window) const
{
    const ToolView view = m_context.view();
    ToolEvent event;
    event.button = button;
    event.window = QPoint(int(std::floor(window.x())), int(std::floor(window.y())));
    event.zoomed = event.window + view.scroll;
    event.exact = QPointF(event.zoomed) / view.factor;
    event.pixel = QPoint(int(std::floor(event.exact.x())), int(std::floor(event.exact.y())));
    return event;
}

void CanvasInput::press(int button, QPointF window)
{
    // A second button pressed during a layer drag belongs to that drag.
    if (m_state.DragLayer)
        return;
    ImageDocument &document = m_context.document;
    LayersSystem &layers = document.layers();
    // The handles move from the layer selected before to the one pressed now.
    QRect handles;
    if (const auto &selected = layers.selLayer())
        handles = ImageDocument::layerArea(*selected);
    const QPointF at = imagePoint(window);
    m_state.DragLayer = layers.pressAt(button, float(at.x()), float(at.y()));
    if (m_state.DragLayer) {
        m_state.dragButton = button;
        handles |= ImageDocument::layerArea(*m_state.DragLayer);
        document.overlayChanged(handles);
        m_context.ui.setCursor(Qt::ArrowCursor);
        return;
    }
    if (!handles.isEmpty())
        document.overlayChanged(handles);

    BusyPointer busy(m_context.ui);
    if (button != LeftButton && button != RightButton)
        return;
    document.setFaceChanged(true);
    m_state.CurDrawcolor = m_context.colours.colour(button == LeftButton ? ColourBox::Foreground : ColourBox::Background);
    currentTool().press(eventAt(button, window));
}

void CanvasInput::move(int buttons, QPointF window)
{
    Tool &tool = currentTool();
    ToolUi &ui = m_context.ui;
    ImageDocument &document = m_context.document;
    tool.showCursor(ui);
    const QPointF at = imagePoint(window);
    if (const auto &selected = document.layers().selLayer()) {
        const int code = selected->GetLocation(float(at.x()), float(at.y()));
        if (code != LocationOutside)
            ui.setCursor(pointerShapeForLocation(code));
    }
    if (const auto layer = m_state.DragLayer) {
        const QRect before = ImageDocument::layerArea(*layer);
        layer->MouseMove(m_state.dragButton, float(at.x()), float(at.y()));
        const QRect after = ImageDocument::layerArea(*layer);
        if (before != after)
            document.layersChanged(before | after);
        return;
    }

    ui.setRulerMarks(QPoint(int(window.x()), int(window.y())));
    if (tool.hover(eventAt(buttons, window)))
        return;
    if (!(buttons & (LeftButton | RightButton)))
        return;
    if (tool.autoScrolls()) {
        const ToolView view = m_context.view();
        const int dx = window.x() > view.canvas.width() - kAutoScrollBorder ? 1 : window.x() < kAutoScrollBorder ? -1 : 0;
        const int dy = window.y() > view.canvas.height() - kAutoScrollBorder ? 1 : window.y() < kAutoScrollBorder ? -1 : 0;
        if (dx != 0 || dy != 0)
            ui.scrollBy(dx, dy);
    }
    tool.drag(eventAt(buttons, window));
}

void CanvasInput::endDrag(QPointF window)
{
    const std::shared_ptr<Layer> layer = std::move(m_state.DragLayer);
    m_state.DragLayer.reset();
    const QPointF at = imagePoint(window);
    const QRect before = ImageDocument::layerArea(*layer);
    layer->MouseUp(m_state.dragButton, float(at.x()), float(at.y()));
    const QRect after = ImageDocument::layerArea(*layer);
    if (before != after)
        m_context.document.layersChanged(before | after);
}

void CanvasInput::release(int button, QPointF window)
{
    ToolUi &ui = m_context.ui;
    ui.updateEditMenus();
    const int tool = m_context.currentTool ? m_context.currentTool() : ToolId::Pointer;
    const bool selecting = tool == ToolId::Select || tool == ToolId::FreeSelect;
    if (button == RightButton && (m_state.DragLayer || selecting)) {
        // The menu ends the drag: the layer would otherwise follow the mouse after it.
        if (m_state.DragLayer)
            endDrag(window);
        ui.showContextMenu(QPoint(int(window.x()), int(window.y())));
        ui.setCursor(Qt::ArrowCursor);
        return;
    }
    if (m_state.DragLayer) {
        // Ending a layer drag is all this release does: no tool action, no history step.
        endDrag(window);
        return;
    }
    BusyPointer busy(ui);
    if (currentTool().release(eventAt(button, window)) == Tool::After::Backup)
        m_context.document.Backup();
}
