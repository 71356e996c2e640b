/*
 * Implements a bitmap layer whose rectangle is kept in float and whose picture is stretched into
 * it under placement(), with an optional clip path in layer-local coordinates. Draw paints the
 * content only; Render adds an outline and, when Selected, the corner handles. A drag is a
 * MouseDown that records the hit location and the pointer, then MouseMove calls that each apply
 * the change since the previous event, and a MouseUp that ends it.
 */
#include "editor/RasterLayer.h"

#include <QPainter>

std::shared_ptr<Layer> RasterLayer::Clone() const
{
    auto copy = std::make_shared<RasterLayer>();
    copyLayerFieldsTo(*copy);
    // The premultiplied drawing copy is rebuilt from the clone's own picture rather than taken
    // from this layer.
    copy->m_drawPicture = copy->m_picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    copy->m_clipPath = m_clipPath;
    return copy;
}

void RasterLayer::setPicture(const QImage &picture)
{
    Layer::setPicture(picture);
    m_drawPicture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void RasterLayer::setClipPath(const std::optional<QPainterPath> &path)
{
    m_clipPath = path;
    if (m_clipPath)
        m_clipPath->setFillRule(Qt::OddEvenFill);
}

void RasterLayer::drawContent(QPainter &painter) const
{
    // Combines with the painter's current transform, so the caller's view scaling stays in effect;
    // IntersectClip likewise narrows any clip already set.
    painter.setTransform(placement(), true);
    if (m_clipPath)
        painter.setClipPath(*m_clipPath, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!m_drawPicture.isNull())
        painter.drawImage(QRectF(0, 0, qreal(m_width), qreal(m_height)), m_drawPicture);
}

void RasterLayer::Draw(QPainter &painter) const
{
    painter.save();
    drawContent(painter);
    painter.restore();
}

void RasterLayer::Render(QPainter &painter) const
{
    painter.save();
    drawContent(painter);
    painter.restore();

    painter.save();
    painter.setTransform(placement(), true);
    const QPen pen = chequeredPen();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (m_clipPath)
        painter.drawPath(*m_clipPath);
    else
        painter.drawRect(QRectF(0, 0, qreal(m_width), qreal(m_height)));
    if (Selected)
        drawCornerHandles(painter, pen, m_width, m_height);
    painter.restore();
}

bool RasterLayer::TestCollision(float x, float y) const
{
    bool invertible = false;
    const QTransform toLocal = placement().inverted(&invertible);
    // A placement that cannot be inverted, such as one with a zero scale, is never hit.
    if (!invertible)
        return false;
    const QPointF local = toLocal.map(QPointF(qreal(x), qreal(y)));
    if (m_clipPath)
        return m_clipPath->contains(local);
    // The left and top edges count as inside; the right and bottom edges do not.
    return local.x() >= 0 && local.x() < qreal(m_width) && local.y() >= 0 && local.y() < qreal(m_height);
}

int RasterLayer::GetLocation(float x, float y) const
{
    const auto near = [](float value, float edge) { return edge - 2.0f <= value && value <= edge + 2.0f; };
    const float right = m_x + m_width;
    const float bottom = m_y + m_height;
    // The tolerance is inclusive, in document coordinates: a layer at x 10 with width 100 has its
    // right handles at x 108..112. On a rectangle 4 pixels wide or less the ranges overlap, and
    // the earlier test wins.
    if (near(x, right) && near(y, m_y))
        return LocationTopRight;
    if (near(x, right) && near(y, bottom))
        return LocationBottomRight;
    if (near(x, m_x) && near(y, bottom))
        return LocationBottomLeft;
    if (near(x, m_x) && near(y, m_y))
        return LocationTopLeft;
    return TestCollision(x, y) ? LocationInside : LocationOutside;
}

void RasterLayer::MouseDown(int button, float x, float y)
{
    MouseClick = GetLocation(x, y);
    if (button != LeftButton && MouseClick != LocationOutside)
        MouseClick = LocationInside;
    m_lastX = x;
    m_lastY = y;
    Selected = MouseClick != LocationOutside;
}

void RasterLayer::MouseMove(int, float x, float y)
{
    // All in float, as the layer stores its geometry: a handle dragged onto the opposite
    // edge plus one pixel must give exactly width 1, not 0.999999.
    const float dx = x - m_lastX;
    const float dy = y - m_lastY;
    m_lastX = x;
    // The last position is stored before any check, so a resize step refused below is dropped
    // rather than added to the next one.
    m_lastY = y;

    // Per corner: which edges move (-1 left/top, +1 right/bottom).
    int horizontal = 0;
    int vertical = 0;
    switch (MouseClick) {
    case LocationInside:
        m_x += dx;
        m_y += dy;
        return;
    case LocationTopLeft: horizontal = -1; vertical = -1; break;
    case LocationTopRight: horizontal = 1; vertical = -1; break;
    case LocationBottomRight: horizontal = 1; vertical = 1; break;
    case LocationBottomLeft: horizontal = -1; vertical = 1; break;
    default:
        return;
    }
    const float newWidth = horizontal > 0 ? m_width + dx : m_width - dx;
    const float newHeight = vertical > 0 ? m_height + dy : m_height - dy;
    // Written as a negated >= so that a NaN size is refused as well.
    if (!(newWidth >= 1.0f && newHeight >= 1.0f))
        return;
    if (m_clipPath) {
        // Dragging the top-left corner right by 5 on width 100 gives width 95 and moves m_x by 5,
        // and the clip path scales by 0.95 about the local origin.
        const float sx = horizontal > 0 ? 1.0f + dx / m_width : 1.0f - dx / m_width;
        const float sy = vertical > 0 ? 1.0f + dy / m_height : 1.0f - dy / m_height;
        *m_clipPath = QTransform::fromScale(qreal(sx), qreal(sy)).map(*m_clipPath);
    }
    if (horizontal < 0)
        m_x += dx;
    if (vertical < 0)
        m_y += dy;
    m_width = newWidth;
    m_height = newHeight;
}

void RasterLayer::MouseUp(int, float x, float y)
{
    // Ends the drag, so moves without a new press change nothing.
    MouseClick = LocationOutside;
    m_lastX = x;
    m_lastY = y;
}
