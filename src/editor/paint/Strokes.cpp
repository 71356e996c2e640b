#include "editor/paint/Strokes.h"

#include "editor/tools/ToolOverlay.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The rows of a disc of the given diameter around a pixel, as offsets: each row dy
// covers dx from first to last. Odd diameters centre on the pixel; even ones on its
// top-left corner, so that a width of 2 is a 2 x 2 block.
struct Disc {
    struct Row {
        int dy, first, last;
    };
    std::vector<Row> rows;
};

Disc discOf(int diameter)
{
    const int w = std::max(1, diameter);
    const bool even = w % 2 == 0;
    const int low = -(w / 2);
    const int high = even ? w / 2 - 1 : w / 2;
    const auto inside = [&](int dx, int dy) {
        const int x = even ? 2 * dx + 1 : 2 * dx;
        const int y = even ? 2 * dy + 1 : 2 * dy;
        return x * x + y * y <= w * w;
    };
    Disc disc;
    for (int dy = low; dy <= high; ++dy) {
        int first = low;
        while (first <= high && !inside(first, dy))
            ++first;
        int last = high;
        while (last >= first && !inside(last, dy))
            --last;
        if (first <= last)
            disc.rows.push_back({dy, first, last});
    }
    return disc;
}

void stamp(QImage &image, QPoint at, const Disc &disc, QRgb colour)
{
    const int width = image.width();
    const int height = image.height();
    for (const Disc::Row &row : disc.rows) {
        const int y = at.y() + row.dy;
        if (y < 0 || y >= height)
            continue;
        const int x0 = std::max(0, at.x() + row.first);
        const int x1 = std::min(width - 1, at.x() + row.last);
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = x0; x <= x1; ++x)
            line[x] = colour;
    }
}

// The part a stroke through box can reach: half its width and one pixel for rounding.
QRect reach(const QRect &box, int width, const QImage &image)
{
    const int grow = std::max(1, width) / 2 + 1;
    return box.adjusted(-grow, -grow, grow, grow) & image.rect();
}

} // namespace

QRect paintDot(QImage &image, QPoint at, const QColor &colour, int width)
{
    return paintLine(image, at, at, colour, width);
}

QRect paintLine(QImage &image, QPoint from, QPoint to, const QColor &colour, int width)
{
    if (image.depth() != 32)
        return {};
    // The disc stamped at every pixel of the line's one-pixel path: round caps, the
    // width the same in every direction, and no blended pixel.
    const Disc disc = discOf(width);
    const QRgb rgb = colour.rgb() | 0xFF000000u;
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int stepX = from.x() < to.x() ? 1 : -1;
    const int stepY = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    QPoint at = from;
    for (;;) {
        stamp(image, at, disc, rgb);
        if (at == to)
            break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.rx() += stepX;
        }
        if (twice <= dx) {
            error += dx;
            at.ry() += stepY;
        }
    }
    return reach(QRect(from, to).normalized(), width, image);
}

QRect paintShape(QImage &image, ShapeKind kind, int left, int top, int right, int bottom, const QColor &pen, int width,
                 const std::optional<QColor> &fill)
{
    const QRect outline = ToolOverlay::boxOutline(left, top, right, bottom);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(pen, std::max(1, width), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
    if (kind == ShapeKind::Square || kind == ShapeKind::Rectangle)
        painter.drawRect(outline);
    else
        painter.drawEllipse(outline);
    painter.end();
    return reach(outline.adjusted(0, 0, 1, 1), width, image);
}
