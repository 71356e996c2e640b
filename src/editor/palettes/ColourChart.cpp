#include "editor/palettes/ColourChart.h"

#include "editor/widgets/ToolCursors.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <optional>

namespace {

constexpr int kGreyColumns = 10;

QImage makeChart()
{
    QImage image(ColourChart::kWidth, ColourChart::kHeight, QImage::Format_RGB32);
    const int hueColumns = ColourChart::kWidth - kGreyColumns;
    const int middle = ColourChart::kHeight / 2 - 1; // the row of full colours
    for (int y = 0; y < ColourChart::kHeight; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        const double depth = y / double(ColourChart::kHeight - 1); // the grey ramp: white to black
        for (int x = 0; x < hueColumns; ++x) {
            const QColor hue = QColor::fromHsvF(x / double(hueColumns), 1.0, 1.0);
            double r = hue.redF(), g = hue.greenF(), b = hue.blueF();
            if (y <= middle) {
                const double toward = y / double(middle); // white -> colour
                r = 1.0 + (r - 1.0) * toward;
                g = 1.0 + (g - 1.0) * toward;
                b = 1.0 + (b - 1.0) * toward;
            } else {
                const double keep = 1.0 - (y - middle) / double(ColourChart::kHeight - 1 - middle); // colour -> black
                r *= keep;
                g *= keep;
                b *= keep;
            }
            row[x] = qRgb(int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255)));
        }
        const int grey = int(std::lround((1.0 - depth) * 255));
        for (int x = hueColumns; x < ColourChart::kWidth; ++x)
            row[x] = qRgb(grey, grey, grey);
    }
    return image;
}

} // namespace

ColourChart::ColourChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Pic_Picker"));
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
    setCursor(toolCursor(QStringLiteral("ColorPick")));
}

const QImage &ColourChart::chart()
{
    static const QImage image = makeChart();
    return image;
}

std::optional<QColor> ColourChart::colourAt(const QPointF &position)
{
    const QPoint pixel = position.toPoint(); // rounded
    if (!chart().rect().contains(pixel))
        return std::nullopt;
    return QColor(chart().pixel(pixel));
}

void ColourChart::paintEvent(QPaintEvent *)
{
    QPainter(this).drawImage(0, 0, chart());
}

void ColourChart::mouseMoveEvent(QMouseEvent *event)
{
    if (const std::optional<QColor> colour = colourAt(event->position()))
        Q_EMIT hovered(*colour);
}

void ColourChart::mousePressEvent(QMouseEvent *event)
{
    const std::optional<QColor> colour = colourAt(event->position());
    if (!colour || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    // The press is where the pointer rests: the colour there is the current one, whether
    // or not a move was reported first.
    Q_EMIT hovered(*colour);
    Q_EMIT pressed(event->button(), *colour);
}
