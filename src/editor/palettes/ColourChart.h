#pragma once
#include <QImage>
#include <optional>
#include <QWidget>

// `Pic_Picker`: a fixed chart of colours, 115 x 62 pixels. Hues run left to right, white
// at the top through the full colour in the middle to black at the bottom; the right
// edge is a grey ramp. Reports the colour under the pointer as it moves and the colour
// pressed with either button; the chart is in logical pixels on any screen.
class ColourChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 115;
    static constexpr int kHeight = 62;

    explicit ColourChart(QWidget *parent = nullptr);

    // The chart's pixels, the same on every run.
    static const QImage &chart();

Q_SIGNALS:
    void hovered(const QColor &colour);
    void pressed(Qt::MouseButton button, const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Pixel under a position (rounded); none outside the chart.
    static std::optional<QColor> colourAt(const QPointF &position);
};
