#include "editor/Layer.h"

#include <QLinearGradient>
#include <QPainter>

Qt::CursorShape pointerShapeForLocation(int code)
{
    switch (code) {
    case 1:
        return Qt::SizeAllCursor;
    case 2:
    case 6:
        return Qt::SizeFDiagCursor;
    case 4:
    case 8:
        return Qt::SizeBDiagCursor;
    case 3:
    case 7:
        return Qt::SizeVerCursor;
    case 5:
    case 9:
        return Qt::SizeHorCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void Layer::getPosition(float &x, float &y) const
{
    x = m_x;
    y = m_y;
}

void Layer::setPosition(float x, float y)
{
    m_x = x;
    m_y = y;
}

void Layer::getDimensions(float &width, float &height) const
{
    width = m_width;
    height = m_height;
}

void Layer::setDimensions(float width, float height)
{
    m_width = width;
    m_height = height;
}

void Layer::setPicture(const QImage &picture)
{
    m_picture = picture;
}

QTransform Layer::placement() const
{
    const qreal halfWidth = qreal(m_width) / 2;
    const qreal halfHeight = qreal(m_height) / 2;
    QTransform result = QTransform::fromTranslate(-halfWidth, -halfHeight);
    if (m_transform)
        result *= *m_transform;
    result *= QTransform::fromTranslate(halfWidth + qreal(m_x), halfHeight + qreal(m_y));
    return result;
}

void Layer::copyLayerFieldsTo(Layer &copy) const
{
    copy.Selected = Selected;
    copy.m_x = m_x;
    copy.m_y = m_y;
    copy.m_width = m_width;
    copy.m_height = m_height;
    copy.m_picture = m_picture.copy();
    copy.m_order = m_order;
    copy.m_transform = m_transform;
}

QPen chequeredPen()
{
    QLinearGradient gradient(QPointF(0, 0), QPointF(4, 4));
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, Qt::white);
    gradient.setSpread(QGradient::ReflectSpread);
    QPen pen(QBrush(gradient), 1);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void drawCornerHandles(QPainter &painter, const QPen &pen, float width, float height)
{
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal right = qreal(width) - 2;
    const qreal bottom = qreal(height) - 2;
    for (const QPointF corner : {QPointF(-2, -2), QPointF(right, -2), QPointF(-2, bottom), QPointF(right, bottom)})
        painter.drawRect(QRectF(corner, QSizeF(4, 4)));
}

void turnLayer(Layer &layer, LayerTurn turn)
{
    QTransform step;
    switch (turn) {
    case LayerTurn::Clockwise:
        step.rotate(90);
        break;
    case LayerTurn::Anticlockwise:
        step.rotate(-90);
        break;
    case LayerTurn::FlipHorizontal:
        step.scale(-1, 1);
        break;
    case LayerTurn::FlipVertical:
        step.scale(1, -1);
        break;
    }
    layer.setTransform(layer.getTransform().value_or(QTransform()) * step);
}
