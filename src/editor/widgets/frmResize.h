#pragma once
#include <QDialog>
#include <QSize>

class ImageDocument;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Resize Image": scales the document's background (never its layers) to a size given
// in pixels or as a percentage of its size at opening, optionally keeping its
// proportions. OK is disabled while either side would be 0. The document must outlive
// the dialog (its image window is the parent).
//
// Controls: Opt_PixelSize and Opt_Percentage (the modes), Frm_PixelSize with PSWidth and
// PSHeight, Frm_Percentage with PWidth and PHeight, Chk_Aspect, Cmd_OK, Cmd_Cancel. The
// value boxes take digits only; an emptied box reads 0 and a value above the box's
// maximum becomes the maximum.
class frmResize : public QDialog {
    Q_OBJECT
public:
    explicit frmResize(ImageDocument &document, QWidget *parent = nullptr);

    // The size OK would give now.
    QSize newSize() const;

    void accept() override;

private:
    void showMode();
    void widthChanged(int value);
    void heightChanged(int value);
    void percentWidthChanged(int value);
    void percentHeightChanged(int value);
    void updateOk();

    ImageDocument &m_document;
    int m_width0 = 0;  // W0
    int m_height0 = 0; // H0
    // Set while one box of a pair is being set from the other, so that the other does not
    // answer back (its answer could differ by the rounding or the cap).
    bool m_settingHeight = false;
    bool m_settingWidth = false;

    QRadioButton *m_pixelMode = nullptr;
    QRadioButton *m_percentMode = nullptr;
    QGroupBox *m_pixelFrame = nullptr;
    QGroupBox *m_percentFrame = nullptr;
    QSpinBox *m_pixelWidth = nullptr;
    QSpinBox *m_pixelHeight = nullptr;
    QSpinBox *m_percentWidth = nullptr;
    QSpinBox *m_percentHeight = nullptr;
    QCheckBox *m_aspect = nullptr;
    QPushButton *m_ok = nullptr;
};
