#pragma once
#include "editor/ImageDocument.h"

#include <QLineF>
#include <QPointF>
#include <QRect>

#include <vector>

// What the tools show over the background without touching it: the inverted dash-dot
// rubber band of the line and shape tools, then the chequered outline of a selection
// being dragged. The document composes it between the background and the layers, so the
// layers cover it; its pixels are never in PicMerge.
//
// Every setter reports the area it changed (old and new extent) through the document's
// overlayChanged. The rubber band inverts what lies under it (each pixel once), so it is
// drawn straight onto the composed picture; the document draws the whole band clipped to
// the part it recomposes, which keeps the dash pattern where a full redraw puts it.
class ToolOverlay : public DocumentOverlay {
public:
    enum class Band { None, Line, Rectangle, Ellipse };

    explicit ToolOverlay(ImageDocument &document);
    ~ToolOverlay() override;
    ToolOverlay(const ToolOverlay &) = delete;
    ToolOverlay &operator=(const ToolOverlay &) = delete;

    // Line from a to b, image pixels (b may lie between pixels).
    void setLine(QPointF a, QPointF b);
    // A rectangle or an ellipse in the box (left, top, right, bottom), right and bottom
    // exclusive, any corner order.
    void setShape(Band kind, int left, int top, int right, int bottom);
    void clearBand();

    // The selection outline: the rectangle spanned by the first and last point, or the
    // connected polyline through all; shown from 2 points on.
    void setSelection(const std::vector<QPointF> &points, bool freehand);
    void clearSelection();

    Band band() const { return m_band; }

    void paintOverlay(QPainter &painter) const override;

    // The GDI box (left, top, right, bottom exclusive) as the QRect whose aliased 1-pixel
    // outline covers exactly its pixels; normalised.
    static QRect boxOutline(int left, int top, int right, int bottom);

private:
    QRegion bandArea() const;
    QRegion selectionArea() const;

    ImageDocument &m_document;
    Band m_band = Band::None;
    QLineF m_line;
    QRect m_box;
    std::vector<QPointF> m_selection;
    bool m_freehand = false;
};
