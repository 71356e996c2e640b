#pragma once
#include <QWidget>

class QLineEdit;
class QPushButton;
class SliderWidget;

// One row of the 3D view panel: reset button (Cmd_Center_<i>), slider (Pic_Slider_<i>)
// and number box (Txt_ControlFactor_<i>). The row only wires its three controls; what a
// value means is the panel's business.
class SliderRow : public QWidget {
    Q_OBJECT
public:
    SliderRow(int index, const QString &buttonCaption, QWidget *parent = nullptr);

    SliderWidget &slider() const { return *m_slider; }
    QLineEdit &numberBox() const { return *m_numberBox; }
    // Null for the rows without a reset button.
    QPushButton *resetButton() const { return m_reset; }

    // Shows text in the number box and selects it all.
    void showNumber(const QString &text);

signals:
    void resetClicked(int index);
    // Enter or focus out in the number box, with its text.
    void numberEntered(int index, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_index;
    SliderWidget *m_slider;
    QLineEdit *m_numberBox;
    QPushButton *m_reset = nullptr;
};
