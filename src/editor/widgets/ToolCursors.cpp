#include "editor/widgets/ToolCursors.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 32;

// Dark shapes with a white rim, so the cursor shows on any picture.
void outlined(QPainter &painter, const QPainterPath &path, const QColor &fill)
{
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(path);
}

QCursor draw(const QString &name)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    QPoint hotSpot(1, kSize - 2);
    if (name == QLatin1String("Pen")) {
        // A pencil pointing down-left.
        path.moveTo(2, 29);
        path.lineTo(5, 21);
        path.lineTo(23, 3);
        path.lineTo(28, 8);
        path.lineTo(10, 26);
        path.closeSubpath();
        outlined(painter, path, QColor(240, 200, 60));
        hotSpot = QPoint(2, 29);
    } else if (name == QLatin1String("Eraser")) {
        path.addRect(QRectF(4, 14, 20, 12));
        outlined(painter, path, QColor(240, 150, 170));
        hotSpot = QPoint(4, 26);
    } else if (name == QLatin1String("Fill")) {
        // A tipping bucket with a drop at its lip.
        path.moveTo(10, 8);
        path.lineTo(24, 14);
        path.lineTo(18, 28);
        path.lineTo(4, 22);
        path.closeSubpath();
        path.addEllipse(QRectF(1, 26, 4, 5));
        outlined(painter, path, QColor(90, 150, 230));
        hotSpot = QPoint(3, 29);
    } else if (name == QLatin1String("ColorPick")) {
        // A dropper pointing down-left.
        path.moveTo(2, 29);
        path.lineTo(4, 24);
        path.lineTo(18, 10);
        path.lineTo(21, 13);
        path.lineTo(7, 27);
        path.closeSubpath();
        path.addEllipse(QRectF(19, 3, 10, 10));
        outlined(painter, path, QColor(200, 200, 200));
        hotSpot = QPoint(2, 29);
    } else if (name == QLatin1String("Zoom")) {
        path.addEllipse(QRectF(2, 2, 18, 18));
        path.moveTo(18, 18);
        path.lineTo(29, 29);
        outlined(painter, path, QColor(220, 235, 255, 160));
        hotSpot = QPoint(11, 11);
    } else {
        return QCursor(Qt::CrossCursor);
    }
    painter.end();
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

} // namespace

QCursor toolCursor(const QString &name)
{
    // Made once each; cursors are cheap to copy.
    static QHash<QString, QCursor> made;
    auto found = made.find(name);
    if (found == made.end())
        found = made.insert(name, draw(name));
    return *found;
}
