#pragma once
#include "text/FontLayer.h"
#include "text/TextSettings.h"

#include <QDialog>
#include <QTimer>

#include <memory>

class ImageDocument;
class Prompts;
class QAbstractSlider;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class ColourSwatch;
class ShapeEditorView;
class TextPreviewView;

// "Insert Text": the text dialog that makes a new text layer or edits one. One instance
// serves the whole program; it is hidden, not destroyed, between uses, so its settings
// (the control line included) carry over to the next new text.
class frmText : public QDialog {
    Q_OBJECT
public:
    explicit frmText(Prompts &prompts, QWidget *parent = nullptr);
    ~frmText() override;

    // A new text on document, as the dialog was last left (style, size and bold reset).
    // Runs modally; the layer made, or null when cancelled.
    std::shared_ptr<FontLayer> insertText(ImageDocument &document, QPointF visibleTopLeft);
    // Edits layer, a text layer of document, starting from its settings. The layer when
    // OK changed it, else null.
    std::shared_ptr<FontLayer> editText(ImageDocument &document, const std::shared_ptr<FontLayer> &layer,
                                        QPointF visibleTopLeft);

    // The layer being edited while the dialog is up; null for a new text.
    const std::shared_ptr<FontLayer> &ModifyLayer() const { return m_modifyLayer; }

    // What the controls show now.
    const TextSettings &settings() const { return m_settings; }
    // DefaultSettings: the controls show these (font and style lists included).
    void setSettings(const TextSettings &settings);
    QRgb previewBackground() const { return m_previewBackground; }
    // The preview as last drawn.
    QImage previewPicture() const;

private:
    struct SliderRow;

    void build();
    QWidget *buildFontBox();
    QWidget *buildLookBox();
    QWidget *buildShadowBox();
    QWidget *buildShapeBox();
    SliderRow &addSlider(const QString &name, IntSetting range, int *value);
    void showSettings();
    void showSlot();
    void selectSlot(int slot);
    void stepSlot(int direction);
    void insertOrDeletePoint();
    void chooseColour(ColourSwatch &swatch, QRgb &colour);
    void settingChanged();
    void shapeChanged();
    void refreshPreview();
    void refreshOk();
    std::shared_ptr<FontLayer> run(ImageDocument &document, const TextSettings &loaded, QPointF topLeft);

    Prompts &m_prompts;
    TextSettings m_settings;
    QRgb m_previewBackground = 0xFFFFFFFF;
    int m_slot = 0;
    std::shared_ptr<FontLayer> m_modifyLayer;
    bool m_showing = false; // controls being set from m_settings: their signals are echoes
    // Slider moves come faster than a thick stroke draws: they are gathered and drawn
    // once the event loop is idle.
    QTimer m_previewTimer;
    FontLayer m_preview;

    QLineEdit *m_text = nullptr;
    QComboBox *m_fonts = nullptr;
    QComboBox *m_styles = nullptr;
    QComboBox *m_sizes = nullptr;
    QCheckBox *m_underline = nullptr;
    QCheckBox *m_strikeOut = nullptr;
    ColourSwatch *m_fillSwatch = nullptr;
    ColourSwatch *m_strokeSwatch = nullptr;
    ColourSwatch *m_previewSwatch = nullptr;
    QButtonGroup *m_textStyles = nullptr;
    QCheckBox *m_shadow = nullptr;
    QCheckBox *m_shape = nullptr;
    QButtonGroup *m_lineTypes = nullptr;
    QComboBox *m_presets = nullptr;
    QPushButton *m_insertDelete = nullptr;
    QPushButton *m_ok = nullptr;
    QScrollBar *m_panX = nullptr;
    QScrollBar *m_panY = nullptr;
    ShapeEditorView *m_shapeView = nullptr;
    TextPreviewView *m_previewView = nullptr;
    std::vector<std::unique_ptr<SliderRow>> m_rows;
    SliderRow *m_cursorRow = nullptr;
    SliderRow *m_pointXRow = nullptr;
    SliderRow *m_pointYRow = nullptr;
    SliderRow *m_controlXRow = nullptr;
    SliderRow *m_controlYRow = nullptr;
    int m_pointX = 1, m_pointY = 0, m_controlX = 0, m_controlY = 0;
};
