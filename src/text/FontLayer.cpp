#include "text/FontLayer.h"

#include "text/TextPath.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace {

// Above this many target pixels the text is drawn directly rather than cached.
constexpr qint64 kLargestCachedArea = qint64(4096) * 4096;

QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

QColor shadowColour(int strength)
{
    return QColor(100, 100, 100, qBound(0, strength, 255));
}

} // namespace

std::shared_ptr<Layer> FontLayer::Clone() const
{
    auto copy = std::make_shared<FontLayer>();
    copyLayerFieldsTo(*copy);
    copy->TextPath = TextPath;
    copy->TextStyle = TextStyle;
    copy->m_text = m_text;
    copy->m_font = m_font;
    copy->m_fill = m_fill;
    copy->m_stroke = m_stroke;
    copy->m_strokeWidth = m_strokeWidth;
    copy->m_showShadow = m_showShadow;
    copy->m_shadowStrength = m_shadowStrength;
    copy->m_shadowDirection = m_shadowDirection;
    copy->m_shadowX = m_shadowX;
    copy->m_shadowY = m_shadowY;
    copy->m_rotation = m_rotation;
    copy->m_shape = m_shape;
    return copy;
}

void FontLayer::setShadowOffset(float offsetX, float offsetY)
{
    m_shadowX = offsetX;
    m_shadowY = offsetY;
}

void FontLayer::getShadowOffset(float &offsetX, float &offsetY) const
{
    offsetX = m_shadowX;
    offsetY = m_shadowY;
}

QPainterPath FontLayer::outline() const
{
    if (!m_shape.enabled)
        return TextPath;
    if (!m_bent || !(m_bent->straight == TextPath) || !(m_bent->shape == m_shape))
        m_bent = BentOutline{TextPath, m_shape, bendPath(TextPath, m_shape.lineType, m_shape.line)};
    return m_bent->bent;
}

void FontLayer::drawText(QPainter &painter) const
{
    const QPainterPath path = outline();
    painter.setTransform(placement(), true);
    const qreal size = fontSizeInPoints(m_font);
    const qreal halfWidth = qreal(m_width) / 2;
    const qreal halfHeight = qreal(m_height) / 2;
    painter.setBrush(Qt::NoBrush);

    if (m_showShadow) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QTransform shear(1, 0, qreal(m_shadowDirection) / 90.0, 1, 0, 0);
        painter.setTransform(shear * QTransform::fromTranslate(halfWidth + qreal(m_shadowX), halfHeight + qreal(m_shadowY) - size / 2),
                             true);
        if (m_strokeWidth > 0) {
            painter.setPen(QPen(shadowColour(m_shadowStrength), m_strokeWidth));
            painter.drawPath(path);
        }
        painter.fillPath(path, shadowColour(m_shadowStrength));
        painter.restore();
    }

    painter.save();
    painter.translate(halfWidth, halfHeight - size / 2);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (TextStyle != Normal) {
        // The rim: the outline drawn one pixel up-left (raised) or down-right (emboss) in
        // white, under the stroke and the fill. Width 0 is the thinnest line there is.
        const qreal o = TextStyle == Raised ? 1 : -1;
        painter.save();
        painter.translate(-o, -o);
        painter.setPen(QPen(QColor(255, 255, 255, TextStyle == Raised ? 200 : 150), m_strokeWidth));
        painter.drawPath(path);
        painter.restore();
    }
    if (m_strokeWidth > 0) {
        painter.setPen(QPen(argb(m_stroke), m_strokeWidth));
        painter.drawPath(path);
    }
    painter.fillPath(path, argb(m_fill));
    painter.restore();
}

QRectF FontLayer::drawnBounds() const
{
    const qreal size = fontSizeInPoints(m_font);
    const qreal halfWidth = qreal(m_width) / 2;
    const qreal halfHeight = qreal(m_height) / 2;
    const QRectF path = outline().boundingRect();
    const qreal margin = qreal(m_strokeWidth) + 3; // pen reach, rim offset, smoothing
    QRectF bounds = path.translated(halfWidth, halfHeight - size / 2).adjusted(-margin, -margin, margin, margin);
    if (m_showShadow) {
        const QTransform shadow = QTransform(1, 0, qreal(m_shadowDirection) / 90.0, 1, 0, 0) *
                                  QTransform::fromTranslate(halfWidth + qreal(m_shadowX), halfHeight + qreal(m_shadowY) - size / 2);
        bounds |= shadow.mapRect(path).adjusted(-margin, -margin, margin, margin);
    }
    return bounds;
}

FontLayer::Look FontLayer::currentLook(const QTransform &toTarget) const
{
    Look look;
    look.path = outline();
    look.style = TextStyle;
    look.size = fontSizeInPoints(m_font);
    look.width = m_width;
    look.height = m_height;
    look.transform = m_transform;
    look.fill = m_fill;
    look.stroke = m_stroke;
    look.strokeWidth = m_strokeWidth;
    look.showShadow = m_showShadow;
    look.shadowStrength = m_shadowStrength;
    look.shadowDirection = m_shadowDirection;
    look.shadowX = m_shadowX;
    look.shadowY = m_shadowY;
    const QTransform full = placement() * toTarget;
    look.wholeShift = QPointF(std::floor(full.dx()), std::floor(full.dy()));
    look.linear = QTransform(full.m11(), full.m12(), full.m13(), full.m21(), full.m22(), full.m23(),
                             full.dx() - look.wholeShift.x(), full.dy() - look.wholeShift.y(), full.m33());
    return look;
}

bool FontLayer::Look::sameAs(const Look &other) const
{
    // The fractional translation is compared with a tolerance: moving by whole pixels
    // can change its last bits.
    const auto close = [](qreal a, qreal b) { return std::abs(a - b) < 1e-6; };
    const bool sameLinear = linear.m11() == other.linear.m11() && linear.m12() == other.linear.m12() &&
                            linear.m13() == other.linear.m13() && linear.m21() == other.linear.m21() &&
                            linear.m22() == other.linear.m22() && linear.m23() == other.linear.m23() &&
                            linear.m33() == other.linear.m33() && close(linear.dx(), other.linear.dx()) &&
                            close(linear.dy(), other.linear.dy());
    return sameLinear && style == other.style && size == other.size && width == other.width && height == other.height &&
           transform == other.transform && fill == other.fill && stroke == other.stroke &&
           strokeWidth == other.strokeWidth && showShadow == other.showShadow &&
           shadowStrength == other.shadowStrength && shadowDirection == other.shadowDirection &&
           shadowX == other.shadowX && shadowY == other.shadowY && path == other.path;
}

void FontLayer::Draw(QPainter &painter) const
{
    const QPaintDevice *device = painter.device();
    // The cache holds the finished text, so it stands in only where drawing that at once
    // looks the same as drawing its parts one by one: not under a group opacity or
    // another blend mode.
    const bool raster = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster && device &&
                        painter.opacity() == 1.0 && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    const QTransform toTarget = painter.deviceTransform();
    QRect area;
    if (raster) {
        const QRectF local = drawnBounds();
        area = (placement() * toTarget).mapRect(local).toAlignedRect() & QRect(0, 0, device->width(), device->height());
        if (area.isEmpty())
            return;
    }
    if (!raster || qint64(area.width()) * area.height() > kLargestCachedArea) {
        painter.save();
        drawText(painter);
        painter.restore();
        return;
    }

    Look look = currentLook(toTarget);
    if (m_cache && m_cache->look.sameAs(look)) {
        const QPointF moved = look.wholeShift - m_cache->look.wholeShift;
        const QPoint shift(qRound(moved.x()), qRound(moved.y()));
        if (m_cache->area.translated(shift).contains(area)) {
            painter.save();
            painter.resetTransform();
            painter.drawImage(m_cache->area.topLeft() + shift, m_cache->picture);
            painter.restore();
            m_cache->area.translate(shift);
            m_cache->look.wholeShift = look.wholeShift;
            return;
        }
    }

    QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter cachePainter(&picture);
        cachePainter.setTransform(toTarget * QTransform::fromTranslate(-area.x(), -area.y()));
        drawText(cachePainter);
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(area.topLeft(), picture);
    painter.restore();
    m_cache = Cache{std::move(look), area, std::move(picture)};
}

void FontLayer::Render(QPainter &painter) const
{
    Draw(painter);
    painter.save();
    painter.setTransform(placement(), true);
    const QPen pen = chequeredPen();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0, 0, qreal(m_width), qreal(m_height)));
    if (Selected)
        drawCornerHandles(painter, pen, m_width, m_height);
    painter.restore();
}

bool FontLayer::TestCollision(float x, float y) const
{
    bool invertible = false;
    const QTransform toLocal = placement().inverted(&invertible);
    if (!invertible)
        return false;
    const QPointF local = toLocal.map(QPointF(qreal(x), qreal(y)));
    return local.x() >= 0 && local.x() < qreal(m_width) && local.y() >= 0 && local.y() < qreal(m_height);
}

int FontLayer::GetLocation(float x, float y) const
{
    return TestCollision(x, y) ? LocationInside : LocationOutside;
}

void FontLayer::MouseDown(int, float x, float y)
{
    Selected = GetLocation(x, y) != LocationOutside;
    m_lastX = x;
    m_lastY = y;
}

void FontLayer::MouseMove(int, float x, float y)
{
    m_x += x - m_lastX;
    m_y += y - m_lastY;
    m_lastX = x;
    m_lastY = y;
}

void FontLayer::MouseUp(int, float x, float y)
{
    m_lastX = x;
    m_lastY = y;
}
