#include "editor/tools/ToolOverlay.h"

#include "editor/Layer.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>

namespace {

// Enough around a shape for its pen and the rounding of its ends.
constexpr int kMargin = 2;

QRect lineArea(const QLineF &line)
{
    return QRectF(line.p1(), line.p2()).normalized().toAlignedRect().adjusted(-kMargin, -kMargin, kMargin, kMargin);
}

} // namespace

ToolOverlay::ToolOverlay(ImageDocument &document) : m_document(document)
{
    m_document.setOverlay(this);
}

ToolOverlay::~ToolOverlay()
{
    m_document.setOverlay(nullptr);
}

QRect ToolOverlay::boxOutline(int left, int top, int right, int bottom)
{
    const int l = std::min(left, right);
    const int r = std::max(left, right);
    const int t = std::min(top, bottom);
    const int b = std::max(top, bottom);
    // An aliased outline of QRect(x, y, w, h) covers w + 1 columns.
    return QRect(l, t, std::max(0, r - l - 1), std::max(0, b - t - 1));
}

QRect ToolOverlay::bandArea() const
{
    switch (m_band) {
    case Band::None:
        return {};
    case Band::Line:
        return lineArea(m_line);
    case Band::Rectangle:
    case Band::Ellipse:
        return m_box.adjusted(-kMargin, -kMargin, kMargin + 1, kMargin + 1);
    }
    return {};
}

QRect ToolOverlay::selectionArea() const
{
    if (m_selection.size() < 2)
        return {};
    if (!m_freehand)
        return lineArea(QLineF(m_selection.front(), m_selection.back()));
    QRectF box(m_selection.front(), QSizeF(0, 0));
    for (const QPointF &point : m_selection)
        box |= QRectF(point, QSizeF(0, 0));
    return box.toAlignedRect().adjusted(-kMargin, -kMargin, kMargin, kMargin);
}

void ToolOverlay::setLine(QPointF a, QPointF b)
{
    const QRect before = bandArea();
    m_band = Band::Line;
    m_line = QLineF(a, b);
    m_document.overlayChanged(before | bandArea());
}

void ToolOverlay::setShape(Band kind, int left, int top, int right, int bottom)
{
    const QRect before = bandArea();
    m_band = kind;
    m_box = boxOutline(left, top, right, bottom);
    m_document.overlayChanged(before | bandArea());
}

void ToolOverlay::clearBand()
{
    if (m_band == Band::None)
        return;
    const QRect before = bandArea();
    m_band = Band::None;
    m_document.overlayChanged(before);
}

void ToolOverlay::setSelection(const std::vector<QPointF> &points, bool freehand)
{
    if (freehand && m_freehand && points.size() == m_selection.size() + 1 && m_selection.size() >= 2) {
        // A free-hand outline only grows: its new segment is all that changes, and the
        // points before it are the ones held already.
        const QRect segment = lineArea(QLineF(m_selection.back(), points.back()));
        m_selection.push_back(points.back());
        m_document.overlayChanged(segment);
        return;
    }
    const QRect before = selectionArea();
    m_selection = points;
    m_freehand = freehand;
    m_document.overlayChanged(before | selectionArea());
}

void ToolOverlay::clearSelection()
{
    const QRect before = selectionArea();
    m_selection.clear();
    m_document.overlayChanged(before);
}

void ToolOverlay::paintOverlay(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (m_band != Band::None) {
        painter.save();
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.setPen(QPen(Qt::black, 1, Qt::DashDotLine));
        painter.setBrush(Qt::NoBrush);
        if (m_band == Band::Line)
            painter.drawLine(m_line);
        else if (m_band == Band::Rectangle)
            painter.drawRect(m_box);
        else
            painter.drawEllipse(m_box);
        painter.restore();
    }
    if (m_selection.size() >= 2) {
        painter.save();
        painter.setPen(chequeredPen());
        painter.setBrush(Qt::NoBrush);
        if (m_freehand)
            painter.drawPolyline(m_selection.data(), int(m_selection.size()));
        else
            painter.drawRect(QRectF(m_selection.front(), m_selection.back()).normalized());
        painter.restore();
    }
}
