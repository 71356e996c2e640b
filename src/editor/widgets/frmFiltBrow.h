#pragma once
#include "editor/FilterBrowserModel.h"

#include <QDialog>
#include <QImage>

#include <array>

class ImageDocument;
class QGroupBox;
class QListWidget;
class QPushButton;
class QSlider;
class SamplePicture;

// "Filters": picks one of the ten filters, sets its modifiers on up to three sliders,
// previews it on the top-left of the document's background and applies it to the whole
// background. Layers are neither shown nor filtered. The document must outlive the
// dialog (its image window is the parent).
//
// Controls: FiltList, Label1, Label2, Pic_Buffer (300 x 300), Frm_Modifier_0..2 each
// holding Sl_Modifier_0..2, cmdApply (default), cmdCancel (also Esc and the close box).
class frmFiltBrow : public QDialog {
    Q_OBJECT
public:
    explicit frmFiltBrow(ImageDocument &document, QWidget *parent = nullptr);
    ~frmFiltBrow() override;

    // What Pic_Buffer holds now; it shows the top-left 300 x 300 of it.
    const QImage &sample() const;
    FilterKind selectedFilter() const;
    ModifierValues sliderValues() const;

protected:
    bool event(QEvent *event) override;

private:
    void selectFilter(int row);
    void layOutModifiers(FilterKind kind);
    void refreshSample();
    void showUnfiltered();
    void applyFilter();

    ImageDocument &m_document;
    FilterBrowserModel m_model;
    QListWidget *m_list = nullptr;
    SamplePicture *m_sample = nullptr;
    std::array<QGroupBox *, 3> m_frames{};
    std::array<QSlider *, 3> m_sliders{};
    QPushButton *m_apply = nullptr;
    bool m_settingLayout = false;
};
