#pragma once
#include <QColor>
#include <QWidget>

#include <optional>

// One mark of an image window's ruler at image pixel p: the tick (5, 50 or 100 pixel
// step) and the number printed beside it, if any. Which appear depends on the zoom, so
// that a small zoom is not a smear of ticks and numbers.
struct RulerMark {
    enum Step { Five, Fifty, Hundred };
    Step step = Five;
    QColor tickColour;
    std::optional<QColor> labelColour;
};

// The mark at image pixel p of a ruler length pixels long at zoom factor, or none. No
// number at either end.
std::optional<RulerMark> rulerMarkAt(int p, int length, double factor);

// A ruler strip along the top (25 pixels high) or the left (33 pixels wide) of an image
// window, pale yellow, drawn at the zoomed image's scale and scrolled with the view, with
// a line marking the mouse position.
class RulerStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTopHeight = 25;
    static constexpr int kLeftWidth = 33;

    RulerStrip(Qt::Orientation orientation, QWidget *parent);

    // length: image pixels along the ruler; origin: where image pixel 0 is drawn, in the
    // strip's pixels (scroll offset included).
    void setScale(int length, double factor, int origin);
    // The mouse mark at the strip's pixel position; a negative position marks 0.
    void setMark(int position);
    int mark() const { return m_mark; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    int m_length = 0;
    double m_factor = 1.0;
    int m_origin = 0;
    int m_mark = -1;
};
