#include "editor/tools/SelectionTools.h"

#include "editor/ColourBox.h"
#include "editor/ImageDocument.h"
#include "editor/RasterLayer.h"
#include "editor/tools/ToolOverlay.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>

QPointF SelectionTool::clamped(QPoint pixel) const
{
    const QSize size = m_context.document.size();
    return QPointF(std::clamp(pixel.x(), 0, size.width()), std::clamp(pixel.y(), 0, size.height()));
}

void SelectionTool::press(const ToolEvent &event)
{
    if (!event.has(LeftButton))
        return;
    m_state.Selecting = true;
    m_state.SelPoints.assign(1, clamped(event.pixel));
    m_overlay.clearSelection();
}

void SelectionTool::drag(const ToolEvent &event)
{
    if (!m_state.Selecting)
        return;
    m_state.SelPoints.push_back(clamped(event.pixel));
    m_overlay.setSelection(m_state.SelPoints, freehand());
}

Tool::After SelectionTool::release(const ToolEvent &event)
{
    if (!event.has(LeftButton))
        return After::Backup;
    if (!m_state.Selecting || m_state.SelPoints.empty()) {
        m_state.Selecting = false;
        return After::Backup;
    }
    m_state.Selecting = false;
    m_overlay.clearSelection();
    return makeLayer() ? After::Backup : After::Nothing;
}

// True when the background was cut, which is a history step of its own.
bool SelectionTool::makeLayer()
{
    const std::vector<QPointF> &points = m_state.SelPoints;
    const QRect box = boxOf(points);
    if (box.width() <= 1 || box.height() <= 1)
        return false;
    ImageDocument &document = m_context.document;
    auto layer = std::make_shared<RasterLayer>();
    layer->setPosition(float(box.x()), float(box.y()));
    layer->setDimensions(float(box.width()), float(box.height()));
    layer->setOrder(1);
    layer->setPicture(document.PicMerge().copy(box).convertToFormat(QImage::Format_ARGB32));
    QPainterPath outline;
    if (freehand()) {
        outline.setFillRule(Qt::OddEvenFill);
        outline.addPolygon(QPolygonF(QList<QPointF>(points.begin(), points.end() - 1)));
        outline.closeSubpath();
    }

    const bool cut = m_context.settings.cutAndDrag;
    if (cut) {
        QPainter painter(&document.editBackground());
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QColor hole = m_context.colours.colour(ColourBox::Background);
        if (freehand())
            painter.fillPath(outline, hole);
        else
            painter.fillRect(box, hole);
        painter.end();
        document.backgroundChanged(box);
    }
    if (freehand())
        layer->setClipPath(outline.translated(-box.x(), -box.y()));

    LayersSystem &layers = document.layers();
    layers.AddLayer(layer);
    layers.SelectLayer(layer);
    document.layersChanged(ImageDocument::layerArea(*layer));
    m_context.ui.updateEditMenus();
    return cut;
}

QRect RectSelectTool::boxOf(const std::vector<QPointF> &points) const
{
    const QPointF a = points.front();
    const QPointF b = points.back();
    const int left = int(std::min(a.x(), b.x()));
    const int top = int(std::min(a.y(), b.y()));
    return QRect(left, top, int(std::max(a.x(), b.x())) - left, int(std::max(a.y(), b.y())) - top);
}

QRect FreeSelectTool::boxOf(const std::vector<QPointF> &points) const
{
    auto [minX, maxX] = std::minmax_element(points.begin(), points.end(),
                                            [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    auto [minY, maxY] = std::minmax_element(points.begin(), points.end(),
                                            [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    const int left = int(minX->x());
    const int top = int(minY->y());
    return QRect(left, top, int(maxX->x()) - left, int(maxY->y()) - top);
}
