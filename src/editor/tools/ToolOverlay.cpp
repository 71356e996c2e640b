#include "editor/tools/ToolOverlay.h"

#include "editor/Layer.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// Enough around a shape for its pen and the rounding of its ends.
constexpr int kMargin = 2;
// A band is reported as boxes covering at most this many pixels of its length each: a
// line across the whole picture then recomposes a strip along it, not the picture.
constexpr double kPiece = 64.0;

QRect lineBox(const QLineF &line)
{
    return QRectF(line.p1(), line.p2()).normalized().toAlignedRect().adjusted(-kMargin, -kMargin, kMargin, kMargin);
}

// The pixels a 1-pixel line may touch, as boxes along it.
QRegion lineArea(const QLineF &line)
{
    const int pieces = std::max(1, int(std::ceil(std::max(std::abs(line.dx()), std::abs(line.dy())) / kPiece)));
    QRegion area;
    for (int i = 0; i < pieces; ++i)
        area += lineBox(QLineF(line.pointAt(double(i) / pieces), line.pointAt(double(i + 1) / pieces)));
    return area;
}

// The outline of the box the rectangle or ellipse is drawn in: its four edges.
QRegion outlineArea(const QRect &box)
{
    const QRect outer = box.adjusted(-kMargin, -kMargin, kMargin + 1, kMargin + 1);
    const int thickness = 2 * kMargin + 1;
    if (outer.width() <= 2 * thickness || outer.height() <= 2 * thickness)
        return outer;
    QRegion area(outer);
    return area - outer.adjusted(thickness, thickness, -thickness, -thickness);
}

// The ellipse's outline as boxes along it: within a quadrant both coordinates run
// monotonically with the angle, so each arc piece lies in the box of its ends.
QRegion ellipseArea(const QRect &box)
{
    const QRect outer = box.adjusted(-kMargin, -kMargin, kMargin + 1, kMargin + 1);
    if (box.width() < 2 * kPiece && box.height() < 2 * kPiece)
        return outer; // small: its box
    // QPainter draws the ellipse of QRect(x, y, w, h) through x .. x + w, y .. y + h.
    const double a = box.width() / 2.0;
    const double b = box.height() / 2.0;
    const QPointF centre(box.x() + a, box.y() + b);
    const int perQuadrant = std::max(1, int(std::ceil((a + b) * M_PI / 4.0 / kPiece)));
    const auto pointAt = [&](int quadrant, int i) {
        const double angle = (quadrant + double(i) / perQuadrant) * M_PI / 2.0;
        return centre + QPointF(a * std::cos(angle), b * std::sin(angle));
    };
    QRegion area;
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        for (int i = 0; i < perQuadrant; ++i)
            area += lineBox(QLineF(pointAt(quadrant, i), pointAt(quadrant, i + 1)));
    }
    return area & outer;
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

QRegion ToolOverlay::bandArea() const
{
    switch (m_band) {
    case Band::None:
        return {};
    case Band::Line:
        return lineArea(m_line);
    case Band::Rectangle:
        return outlineArea(m_box);
    case Band::Ellipse:
        return ellipseArea(m_box);
    }
    return {};
}

QRegion ToolOverlay::selectionArea() const
{
    if (m_selection.size() < 2)
        return {};
    if (!m_freehand)
        return outlineArea(QRectF(m_selection.front(), m_selection.back()).normalized().toAlignedRect());
    QRectF box(m_selection.front(), QSizeF(0, 0));
    for (const QPointF &point : m_selection)
        box |= QRectF(point, QSizeF(0, 0));
    return box.toAlignedRect().adjusted(-kMargin, -kMargin, kMargin, kMargin);
}


void ToolOverlay::setLine(QPointF a, QPointF b)
{
    const QRegion before = bandArea();
    m_band = Band::Line;
    m_line = QLineF(a, b);
    m_document.overlayChanged(before | bandArea());
}

void ToolOverlay::setShape(Band kind, int left, int top, int right, int bottom)
{
    const QRegion before = bandArea();
    m_band = kind;
    m_box = boxOutline(left, top, right, bottom);
    m_document.overlayChanged(before | bandArea());
}

void ToolOverlay::clearBand()
{
    if (m_band == Band::None)
        return;
    const QRegion before = bandArea();
    m_band = Band::None;
    m_document.overlayChanged(before);
}

void ToolOverlay::setSelection(const std::vector<QPointF> &points, bool freehand)
{
    if (freehand && m_freehand && points.size() == m_selection.size() + 1 && m_selection.size() >= 2) {
        // A free-hand outline only grows: its new segment is all that changes, and the
        // points before it are the ones held already.
        const QRegion segment = lineArea(QLineF(m_selection.back(), points.back()));
        m_selection.push_back(points.back());
        m_document.overlayChanged(segment);
        return;
    }
    const QRegion before = selectionArea();
    m_selection = points;
    m_freehand = freehand;
    m_document.overlayChanged(before | selectionArea());
}

void ToolOverlay::clearSelection()
{
    const QRegion before = selectionArea();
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
