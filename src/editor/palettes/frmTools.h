#pragma once
#include "editor/palettes/PaletteWindow.h"

struct ToolSettings;
class QGridLayout;
class QComboBox;
class QLabel;
class QRadioButton;
class QSlider;
class QTabWidget;

// "Tool Settings": the options of the pen, the shapes, the selections and the effect
// brush on four pages. Every change is written at once into the ToolSettings record the
// tools read when they act. The sliders keep the palette's ranges; the record starts
// the controls (a value outside a range is brought inside it).
class frmTools : public PaletteWindow {
    Q_OBJECT
public:
    // Pages as the image tool bar numbers them.
    enum Page { PenPage = 1, ShapesPage = 2, SelectionPage = 3, EffectBrushPage = 4 };

    frmTools(ToolSettings &settings, QWidget *owner);

    // Brings page 1..4 to the front (as the tool bar asks); others are ignored. Emits
    // pageChosen when the page changes.
    void selectPage(int page);
    int currentPage() const;
    // The tool a page stands for: Pen, Shapes, Select, ColorWand.
    static int toolForPage(int page);

    QSlider &slider(int number) const; // 1..6
    QTabWidget &pages() const { return *m_pages; }

Q_SIGNALS:
    // A page came to the front, whether the user or selectPage chose it.
    void pageChosen(int page);

private:
    QWidget *buildPenPage();
    QWidget *buildShapesPage();
    QWidget *buildSelectionPage();
    QWidget *buildEffectPage();
    QSlider *addSlider(QWidget *page, QGridLayout *grid, int row, int number, const QString &caption,
                       const QString &tip, int minimum, int maximum, int start, int ToolSettings::*field);
    void choosePenTip(int tip);

    ToolSettings &m_settings;
    QTabWidget *m_pages = nullptr;
    QSlider *m_sliders[6] = {};
    QLabel *m_tipWidthCaption = nullptr;
    QLabel *m_tipWidthValue = nullptr;
    QComboBox *m_effect = nullptr;
};
