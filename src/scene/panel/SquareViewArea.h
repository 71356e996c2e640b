#pragma once
#include <QWidget>

// The room left of the control column. It keeps its one view (set with setView) the
// largest square that fits, at its top left, and takes whatever room the panel's layout
// gives it: the panel can grow and shrink freely, and the view follows.
class SquareViewArea : public QWidget {
    Q_OBJECT
public:
    explicit SquareViewArea(QWidget *parent = nullptr);
    void setView(QWidget *view);
    // The square's side in this widget's (logical) pixels.
    int side() const;

signals:
    void viewResized();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_view = nullptr;
};
