/*
 * Runs the modal Insert Text dialog, which edits one TextSettings value (m_settings) and commits
 * it as a new or changed FontLayer. Every control handler writes its part of m_settings and then
 * calls settingChanged, which re-checks the OK button and restarts a zero-delay single-shot timer.
 * When that timer fires, the preview layer is rebuilt, so several changes in one event-loop pass
 * cost one redraw. While showSettings pushes m_settings into the controls, m_showing is set so
 * that the handlers return early instead of writing back. In the shape box, the cursor row picks a
 * slot (m_slot) and four slider rows edit that slot's point and control point through ControlLine.
 * insertText and editText load settings, call run, which blocks in exec, and on acceptance hand
 * the result to commitTextSettings.
 */
#include "text/widgets/frmText.h"

#include "base/Prompts.h"
#include "editor/ImageDocument.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include <functional>

// A colour square that asks for another colour when clicked.
class ColourSwatch : public QWidget {
    Q_OBJECT
public:
    explicit ColourSwatch(const QString &name, QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(name);
        setFixedSize(32, 20);
        setCursor(Qt::PointingHandCursor);
    }
    void setColour(QRgb colour)
    {
        m_colour = colour;
        update();
    }
    QRgb colour() const { return m_colour; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The colour is drawn with its alpha forced to opaque, so a stored colour whose alpha is
        // zero still shows as a solid square.
        painter.fillRect(rect(), QColor(m_colour | 0xFF000000u));
        painter.setPen(Qt::black);
        // The rectangle is shrunk by one pixel on the right and bottom so the 1-pixel border stays
        // inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Fires only on a left-button release inside the square, so pressing and then dragging off
        // the swatch does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            Q_EMIT clicked();
    }

private:
    QRgb m_colour = 0xFF000000u;
};

// The 150 x 100 shape editor: the control line with its points, the selected slot and
// the control points.
class ShapeEditorView : public QWidget {
public:
    // Keeps references to the dialog's TextShape and selected slot and reads them on every paint,
    // so the view must not outlive them; the dialog calls update after it changes either one.
    ShapeEditorView(const TextShape &shape, const int &slot, QWidget *parent)
        : QWidget(parent), m_shape(shape), m_slot(slot)
    {
        setObjectName(QStringLiteral("Pic_Shape"));
        setFixedSize(int(ControlLine::kEditorWidth), int(ControlLine::kEditorHeight));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QPen(Qt::black, 1));
        // The widget is exactly the editor size, so the line's editor pixels are drawn 1:1 as
        // widget pixels.
        painter.drawPolyline(m_shape.line.editorSamples(m_shape.lineType));
        const auto mark = [&painter](QPointF at, QColor colour) {
            painter.fillRect(QRectF(at.x() - 2, at.y() - 2, 4, 4), colour);
        };
        for (int index = 0; index < ControlLine::kSlotCount; ++index) {
            const ShapeSlot &slot = m_shape.line.slot(index);
            if (!slot.exists)
                continue;
            // Control points and their dotted handles are drawn only for Bezier lines, because
            // Curve lines ignore control points.
            if (m_shape.lineType == ShapeLineType::Bezier) {
                painter.setPen(QPen(QColor(160, 160, 160), 1, Qt::DotLine));
                painter.drawLine(QPointF(slot.x, slot.y), QPointF(slot.controlX, slot.controlY));
                mark({slot.controlX, slot.controlY}, Qt::darkGreen);
            }
            mark({slot.x, slot.y}, Qt::blue);
        }
        painter.setPen(QPen(Qt::red, 1));
        // A slot index equals its x pixel, and 0.5 centres the 1-pixel marker on that pixel
        // column: slot 75 draws at x 75.5.
        painter.drawLine(QPointF(m_slot + 0.5, 0), QPointF(m_slot + 0.5, height()));
    }

private:
    const TextShape &m_shape;
    const int &m_slot;
};

// The preview: the text layer's own drawing on the chosen background.
class TextPreviewView : public QWidget {
public:
    // Keeps references to the dialog's preview layer and background colour; the dialog changes
    // them and then calls update.
    TextPreviewView(const FontLayer &layer, const QRgb &background, QWidget *parent)
        : QWidget(parent), m_layer(layer), m_background(background)
    {
        setObjectName(QStringLiteral("Pic_Viewport"));
        setMinimumSize(420, 160);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // Renders the background and then the layer at the widget's current size. paintEvent uses this
    // for the screen and previewPicture uses it for a copy.
    QImage picture() const
    {
        QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
        // fromRgba takes the alpha from the stored value; the dialog stores the background with
        // full alpha.
        picture.fill(QColor::fromRgba(m_background));
        QPainter painter(&picture);
        m_layer.Draw(painter);
        return picture;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, picture());
    }

private:
    const FontLayer &m_layer;
    const QRgb &m_background;
};

// A track bar with the box beside it that shows and takes its value.
struct frmText::SliderRow {
    // The slider that holds the row's value.
    QSlider *slider = nullptr;
    // The edit box that mirrors the slider; typing a valid number into it moves the slider.
    QLineEdit *box = nullptr;
    // The setting this row writes on each user change; null for the cursor row, which showSettings
    // therefore skips.
    int *value = nullptr;
    // Runs instead of settingChanged when set.
    std::function<void(int)> changed;

    // Shows a value without running any handler. The box text is read back from the slider, so a
    // clamped value is what appears: show(200) on a 0..150 slider shows 150.
    void show(int v) const
    {
        const QSignalBlocker blockSlider(slider);
        slider->setValue(v);
        box->setText(QString::number(slider->value()));
    }
};

namespace {

// Lists the font families that can be scaled, leaving out private ones.
QStringList scalableFamilies()
{
    QStringList families;
    for (const QString &family : QFontDatabase::families())
        if (QFontDatabase::isScalable(family) && !QFontDatabase::isPrivateFamily(family))
            families << family;
    // Sorting comes first because removeDuplicates drops only exact repeats; the dialog lists this
    // order.
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    return families;
}

} // namespace

frmText::frmText(Prompts &prompts, QWidget *parent) : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmText"));
    setWindowTitle(QStringLiteral("Insert Text"));
    setModal(true);
    // With interval 0 and single shot, repeated start calls within one event-loop pass collapse
    // into a single refreshPreview.
    m_previewTimer.setSingleShot(true);
    m_previewTimer.setInterval(0);
    connect(&m_previewTimer, &QTimer::timeout, this, [this] { refreshPreview(); });
    build();

    // Form load: the first font, the initial straight line, slot 0, then a new text's
    // defaults.
    m_settings.fontFamily = m_fonts->count() ? m_fonts->itemText(0) : QString();
    // The family is set beforehand so newTextSettings receives it in the settings it is given.
    m_settings = newTextSettings(m_settings);
    showSettings();
    // Slot 0 always exists, so this fills the cursor row and the point sliders with real values.
    selectSlot(0);
    // Called directly rather than through the timer, so the preview layer is set up before the
    // dialog is first shown.
    refreshPreview();
}

frmText::~frmText()
{
    // The controls' handlers use the slider rows and the preview layer: the controls go
    // first, while those still exist.
    m_previewTimer.stop();
    // The control handlers use the slider rows and m_preview, so the child widgets are deleted
    // here, before those members are destroyed.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

// Builds a slider with its box and keeps it in m_rows. Each row is owned by a unique_ptr, so the
// returned reference and the raw pointer captured by the handlers stay valid when m_rows grows.
frmText::SliderRow &frmText::addSlider(const QString &name, IntSetting range, int *value)
{
    auto row = std::make_unique<SliderRow>();
    row->slider = new QSlider(Qt::Horizontal, this);
    row->slider->setObjectName(name);
    row->slider->setRange(range.minimum, range.maximum);
    row->slider->setValue(range.initial);
    row->box = new QLineEdit(QString::number(range.initial), this);
    row->box->setObjectName(name + QStringLiteral("_Value"));
    row->box->setFixedWidth(48);
    // The box accepts only digits and minus signs, so it can still hold text such as "-" or ""
    // that the box handler must turn down or treat as zero.
    row->box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9]*")), row->box));
    row->value = value;
    SliderRow *raw = row.get();
    // The box is updated even while m_showing is set; only writing the setting and the change
    // handling are held back.
    connect(row->slider, &QSlider::valueChanged, this, [this, raw](int v) {
        raw->box->setText(QString::number(v));
        if (m_showing)
            return;
        if (raw->value)
            *raw->value = v;
        if (raw->changed)
            raw->changed(v);
        else
            settingChanged();
    });
    // textEdited fires only for typing, not for setText, so show and the slider handler never loop
    // back here. Empty text counts as 0, and text that cannot be parsed or lies out of range
    // leaves the slider alone: typing "200" into a 0..150 row changes nothing.
    connect(row->box, &QLineEdit::textEdited, this, [raw](const QString &text) {
        bool ok = false;
        const int v = text.isEmpty() ? 0 : text.toInt(&ok);
        if ((ok || text.isEmpty()) && v >= raw->slider->minimum() && v <= raw->slider->maximum())
            raw->slider->setValue(v);
    });
    m_rows.push_back(std::move(row));
    return *raw;
}

void frmText::build()
{
    auto *layout = new QGridLayout(this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("rtftext"));
    // textChanged also fires for the setText in showSettings, hence the m_showing check.
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_showing)
            return;
        m_settings.text = text;
        settingChanged();
    });
    layout->addWidget(m_text, 0, 0, 1, 2);
    layout->addWidget(buildFontBox(), 1, 0);
    layout->addWidget(buildLookBox(), 2, 0);
    layout->addWidget(buildShadowBox(), 3, 0);
    layout->addWidget(buildShapeBox(), 3, 1);

    auto *previewBox = new QWidget(this);
    auto *previewGrid = new QGridLayout(previewBox);
    previewGrid->setContentsMargins(0, 0, 0, 0);
    // The preview view reads m_preview and m_previewBackground by reference.
    m_previewView = new TextPreviewView(m_preview, m_previewBackground, previewBox);
    m_panX = new QScrollBar(Qt::Horizontal, previewBox);
    m_panX->setObjectName(QStringLiteral("Scr_H"));
    m_panX->setRange(-500, 500);
    m_panY = new QScrollBar(Qt::Vertical, previewBox);
    m_panY->setObjectName(QStringLiteral("Scr_V"));
    m_panY->setRange(-200, 200);
    for (QScrollBar *bar : {m_panX, m_panY})
        connect(bar, &QScrollBar::valueChanged, this, [this] { m_previewTimer.start(); });
    m_previewSwatch = new ColourSwatch(QStringLiteral("Pic_Preview"), previewBox);
    m_previewSwatch->setColour(m_previewBackground);
    // The background is chosen into a local, because chooseColour writes only what the user
    // confirmed; it is then stored opaque and the preview is redrawn.
    connect(m_previewSwatch, &ColourSwatch::clicked, this, [this] {
        QRgb colour = m_previewBackground;
        chooseColour(*m_previewSwatch, colour);
        m_previewBackground = colour | 0xFF000000u;
        m_previewTimer.start();
    });
    previewGrid->addWidget(m_previewView, 0, 0);
    previewGrid->addWidget(m_panY, 0, 1);
    previewGrid->addWidget(m_panX, 1, 0);
    previewGrid->addWidget(m_previewSwatch, 1, 1);
    layout->addWidget(previewBox, 1, 1, 2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Command2"));
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command3"));
    // OK only closes the dialog; run checks canCommit again before committing.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 4, 0, 1, 2);
}

QWidget *frmText::buildFontBox()
{
    auto *box = new QGroupBox(QStringLiteral("Font"), this);
    auto *grid = new QGridLayout(box);
    m_fonts = new QComboBox(box);
    m_fonts->setObjectName(QStringLiteral("ComboFont"));
    m_fonts->addItems(scalableFamilies());
    // The handler is connected after addItems, so filling the list does not write a family into
    // m_settings.
    connect(m_fonts, &QComboBox::currentTextChanged, this, [this](const QString &family) {
        if (m_showing)
            return;
        m_settings.fontFamily = family;
        settingChanged();
    });
    m_styles = new QComboBox(box);
    m_styles->setObjectName(QStringLiteral("ComboStyle"));
    m_styles->addItems(textFontStyleNames());
    // Index -1 occurs when the combo has no selection, and it is ignored.
    connect(m_styles, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_showing || index < 0)
            return;
        m_settings.setFontStyleIndex(index);
        settingChanged();
    });
    m_sizes = new QComboBox(box);
    m_sizes->setObjectName(QStringLiteral("ComboSize"));
    for (int entry = 0; entry < TextSettingRanges::kSizeEntries; ++entry)
        m_sizes->addItem(QString::number(sizeOfEntry(entry)));
    // Each entry maps to a size through sizeOfEntry; showSettings maps back with entryOfSize.
    connect(m_sizes, &QComboBox::currentIndexChanged, this, [this](int entry) {
        if (m_showing || entry < 0)
            return;
        m_settings.size = sizeOfEntry(entry);
        settingChanged();
    });
    m_underline = new QCheckBox(QStringLiteral("Underline"), box);
    m_underline->setObjectName(QStringLiteral("chkUnderlined"));
    m_strikeOut = new QCheckBox(QStringLiteral("Strikethrough"), box);
    m_strikeOut->setObjectName(QStringLiteral("chkStrikeTh"));
    // A pointer to a TextSettings member lets one handler shape serve both check boxes.
    for (auto [check, flag] : {std::pair{m_underline, &TextSettings::underline}, std::pair{m_strikeOut, &TextSettings::strikeOut}})
        connect(check, &QCheckBox::toggled, this, [this, flag](bool on) {
            if (m_showing)
                return;
            m_settings.*flag = on;
            settingChanged();
        });
    m_fillSwatch = new ColourSwatch(QStringLiteral("picFontcol"), box);
    m_strokeSwatch = new ColourSwatch(QStringLiteral("picStrokecol"), box);
    // The swatches write the confirmed colour straight into m_settings; chooseColour then calls
    // settingChanged.
    connect(m_fillSwatch, &ColourSwatch::clicked, this, [this] { chooseColour(*m_fillSwatch, m_settings.fillColour); });
    connect(m_strokeSwatch, &ColourSwatch::clicked, this,
            [this] { chooseColour(*m_strokeSwatch, m_settings.strokeColour); });

    grid->addWidget(m_fonts, 0, 0, 1, 2);
    grid->addWidget(m_styles, 1, 0);
    grid->addWidget(m_sizes, 1, 1);
    grid->addWidget(m_underline, 2, 0);
    grid->addWidget(m_strikeOut, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Fill"), box), 3, 0);
    grid->addWidget(m_fillSwatch, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Stroke"), box), 4, 0);
    grid->addWidget(m_strokeSwatch, 4, 1);
    return box;
}

namespace {

// Each reset button's caption; the index is the button's number.
const char *const kResetCaptions[] = {"Fill Transparency", "Stroke Transparency", "Font orientation", "Offset X:",
                                      "Offset Y:",         "Strength",            "Direction",        "Stroke Width"};

} // namespace

QWidget *frmText::buildLookBox()
{
    using namespace TextSettingRanges;
    auto *box = new QGroupBox(QStringLiteral("Look"), this);
    auto *grid = new QGridLayout(box);
    struct Row {
        int reset;
        const char *name;
        IntSetting range;
        int *value;
    };
    // The first number is the index into kResetCaptions and the suffix of the reset button's name;
    // numbers 3 to 6 are used in the shadow box.
    const Row rows[] = {{0, "Sl_FontAlpha", kAlpha, &m_settings.fillAlpha},
                        {1, "Sl_StrokeAlpha", kAlpha, &m_settings.strokeAlpha},
                        {2, "Sl_Rotation", kRotation, &m_settings.rotation},
                        {7, "sl_StrokeWidth", kStrokeWidth, &m_settings.strokeWidth}};
    int line = 0;
    for (const Row &row : rows) {
        SliderRow &slider = addSlider(QString::fromLatin1(row.name), row.range, row.value);
        auto *reset = new QPushButton(QString::fromLatin1(kResetCaptions[row.reset]), box);
        reset->setObjectName(QStringLiteral("Cmd_Default_%1").arg(row.reset));
        // Rotation goes back to its minimum, the others to their start values.
        const int resetTo = row.reset == 2 ? row.range.minimum : row.range.initial;
        // The reset only moves the slider, so the slider's normal handler writes the setting. If
        // the slider is already at that value, no signal fires and nothing else happens.
        connect(reset, &QPushButton::clicked, slider.slider, [s = slider.slider, resetTo] { s->setValue(resetTo); });
        grid->addWidget(reset, line, 0);
        grid->addWidget(slider.slider, line, 1);
        grid->addWidget(slider.box, line, 2);
        ++line;
    }
    m_textStyles = new QButtonGroup(box);
    auto *styles = new QHBoxLayout;
    const char *const captions[] = {"Normal", "Raised", "Emboss"};
    // The radio ids 0..2 map to the FontLayer styles through kLayerStyle; showSettings maps them
    // back.
    for (int option = 0; option < 3; ++option) {
        auto *radio = new QRadioButton(QString::fromLatin1(captions[option]), box);
        radio->setObjectName(QStringLiteral("Opt_TextStyle_%1").arg(option));
        m_textStyles->addButton(radio, option);
        styles->addWidget(radio);
    }
    // idToggled fires for the button that turns off as well as the one that turns on, so only the
    // turn-on is handled.
    connect(m_textStyles, &QButtonGroup::idToggled, this, [this](int option, bool on) {
        if (m_showing || !on)
            return;
        static constexpr int kLayerStyle[] = {FontLayer::Normal, FontLayer::Raised, FontLayer::Emboss};
        m_settings.textStyle = kLayerStyle[option];
        settingChanged();
    });
    grid->addLayout(styles, line, 0, 1, 3);
    return box;
}

QWidget *frmText::buildShadowBox()
{
    using namespace TextSettingRanges;
    auto *box = new QGroupBox(QStringLiteral("Shadow"), this);
    auto *grid = new QGridLayout(box);
    m_shadow = new QCheckBox(QStringLiteral("Enable"), box);
    m_shadow->setObjectName(QStringLiteral("Chk_Shadow"));
    connect(m_shadow, &QCheckBox::toggled, this, [this](bool on) {
        if (m_showing)
            return;
        m_settings.shadow = on;
        settingChanged();
    });
    grid->addWidget(m_shadow, 0, 0);
    struct Row {
        int reset;
        const char *name;
        IntSetting range;
        int *value;
    };
    const Row rows[] = {{3, "Sl_ShadowX", kShadowOffset, &m_settings.shadowX},
                        {4, "Sl_ShadowY", kShadowOffset, &m_settings.shadowY},
                        {5, "Sl_Shadow", kShadowStrength, &m_settings.shadowStrength},
                        {6, "Sl_ShadowDir", kShadowDirection, &m_settings.shadowDirection}};
    // Row 0 holds the Enable check box, so the slider rows start at 1.
    int line = 1;
    for (const Row &row : rows) {
        SliderRow &slider = addSlider(QString::fromLatin1(row.name), row.range, row.value);
        auto *reset = new QPushButton(QString::fromLatin1(kResetCaptions[row.reset]), box);
        reset->setObjectName(QStringLiteral("Cmd_Default_%1").arg(row.reset));
        connect(reset, &QPushButton::clicked, slider.slider,
                [s = slider.slider, to = row.range.initial] { s->setValue(to); });
        grid->addWidget(reset, line, 0);
        grid->addWidget(slider.slider, line, 1);
        grid->addWidget(slider.box, line, 2);
        ++line;
    }
    return box;
}

QWidget *frmText::buildShapeBox()
{
    auto *box = new QGroupBox(QStringLiteral("Shape"), this);
    auto *grid = new QGridLayout(box);
    m_shape = new QCheckBox(QStringLiteral("Enable"), box);
    m_shape->setObjectName(QStringLiteral("Chk_Shape"));
    connect(m_shape, &QCheckBox::toggled, this, [this](bool on) {
        if (m_showing)
            return;
        m_settings.shape.enabled = on;
        settingChanged();
    });
    m_presets = new QComboBox(box);
    m_presets->setObjectName(QStringLiteral("Cmb_Shapes"));
    m_presets->addItems(shapePresetNames());
    // With no entry selected, any preset can be picked, and activated (user-only) fires even when
    // the same preset is chosen again after edits.
    m_presets->setCurrentIndex(-1);
    connect(m_presets, &QComboBox::activated, this, [this](int index) {
        // applyPreset replaces the line and the line type. showSettings updates the type radios,
        // and showSlot is needed because the selected slot may not exist in the new line.
        m_settings.shape.applyPreset(index);
        showSettings();
        showSlot();
        shapeChanged();
    });
    m_lineTypes = new QButtonGroup(box);
    const char *const types[] = {"Bezier Line", "Curve Line"};
    auto *typeRow = new QHBoxLayout;
    for (int option = 0; option < 2; ++option) {
        auto *radio = new QRadioButton(QString::fromLatin1(types[option]), box);
        radio->setObjectName(QStringLiteral("Opt_LineType_%1").arg(option));
        m_lineTypes->addButton(radio, option);
        typeRow->addWidget(radio);
    }
    // The radio ids equal the ShapeLineType values: Bezier is 0 and Curve is 1.
    connect(m_lineTypes, &QButtonGroup::idToggled, this, [this](int option, bool on) {
        if (m_showing || !on)
            return;
        m_settings.shape.lineType = ShapeLineType(option);
        shapeChanged();
    });
    // setSettings assigns m_settings in place, so this reference to its shape stays valid for the
    // dialog's lifetime.
    m_shapeView = new ShapeEditorView(m_settings.shape, m_slot, box);

    // A null value pointer keeps showSettings away from this row; its changed handler selects the
    // slot, so a slider move does not go through settingChanged.
    m_cursorRow = &addSlider(QStringLiteral("Sl_Cursor"), {0, ControlLine::kLastSlot, 0}, nullptr);
    m_cursorRow->changed = [this](int slot) { selectSlot(slot); };
    auto *previous = new QPushButton(QStringLiteral("<"), box);
    previous->setObjectName(QStringLiteral("Cmd_Previous"));
    auto *next = new QPushButton(QStringLiteral(">"), box);
    next->setObjectName(QStringLiteral("Cmd_Next"));
    connect(previous, &QPushButton::clicked, this, [this] { stepSlot(-1); });
    connect(next, &QPushButton::clicked, this, [this] { stepSlot(1); });
    m_insertDelete = new QPushButton(QStringLiteral("Delete point"), box);
    m_insertDelete->setObjectName(QStringLiteral("Cmd_InsertDeletePoint"));
    connect(m_insertDelete, &QPushButton::clicked, this, [this] { insertOrDeletePoint(); });

    // Point X runs from 1 to 149, because slots 0 and 150 are the start and end, whose x cannot be
    // moved.
    m_pointXRow = &addSlider(QStringLiteral("Sl_PointX"), {1, ControlLine::kLastSlot - 1, 1}, &m_pointX);
    // Point Y is the offset from the editor's middle, so -50..50 covers the full 100-pixel height.
    m_pointYRow = &addSlider(QStringLiteral("Sl_PointY"), {-50, 50, 0}, &m_pointY);
    m_controlXRow = &addSlider(QStringLiteral("Sl_ControlX"), {-150, 150, 0}, &m_controlX);
    m_controlYRow = &addSlider(QStringLiteral("Sl_ControlY"), {-150, 150, 0}, &m_controlY);
    // These rows store into m_pointX and the others before changed runs. That lets controlChanged
    // read both m_controlX and m_controlY when only one of them moved.
    m_pointXRow->changed = [this](int x) {
        m_settings.shape.line.setPointX(m_slot, float(x));
        shapeChanged();
    };
    m_pointYRow->changed = [this](int y) {
        m_settings.shape.line.setPointY(m_slot, float(y));
        shapeChanged();
    };
    const auto controlChanged = [this](int) {
        m_settings.shape.line.setControlOffset(m_slot, float(m_controlX), float(m_controlY));
        shapeChanged();
    };
    m_controlXRow->changed = controlChanged;
    m_controlYRow->changed = controlChanged;

    grid->addWidget(m_shape, 0, 0);
    grid->addWidget(m_presets, 0, 1, 1, 2);
    grid->addLayout(typeRow, 1, 0, 1, 3);
    grid->addWidget(m_shapeView, 2, 0, 1, 3, Qt::AlignCenter);
    auto *cursorRow = new QHBoxLayout;
    cursorRow->addWidget(previous);
    cursorRow->addWidget(m_cursorRow->slider);
    cursorRow->addWidget(next);
    cursorRow->addWidget(m_cursorRow->box);
    grid->addLayout(cursorRow, 3, 0, 1, 3);
    grid->addWidget(m_insertDelete, 4, 0, 1, 3);
    int line = 5;
    for (auto [caption, row] : {std::pair{"Point X", m_pointXRow}, std::pair{"Point Y", m_pointYRow},
                                std::pair{"Control X", m_controlXRow}, std::pair{"Control Y", m_controlYRow}}) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), box), line, 0);
        grid->addWidget(row->slider, line, 1);
        grid->addWidget(row->box, line, 2);
        ++line;
    }
    return box;
}

// Pushes m_settings into every control. The m_showing flag keeps the handlers from writing back,
// but slider boxes are still updated.
void frmText::showSettings()
{
    m_showing = true;
    // Comparing first avoids a setText, which would drop the edit's selection and move its cursor,
    // when the text is already the same.
    if (m_text->text() != m_settings.text)
        m_text->setText(m_settings.text);
    // The family is matched without regard to case; an unknown family leaves the list where it is.
    const int font = m_fonts->findText(m_settings.fontFamily, Qt::MatchFixedString);
    if (font >= 0)
        m_fonts->setCurrentIndex(font);
    m_styles->setCurrentIndex(m_settings.fontStyleIndex());
    m_sizes->setCurrentIndex(entryOfSize(m_settings.size));
    m_underline->setChecked(m_settings.underline);
    m_strikeOut->setChecked(m_settings.strikeOut);
    m_fillSwatch->setColour(m_settings.fillColour);
    m_strokeSwatch->setColour(m_settings.strokeColour);
    m_textStyles->button(m_settings.textStyle == FontLayer::Raised  ? 1
                         : m_settings.textStyle == FontLayer::Emboss ? 2
                                                                     : 0)
        ->setChecked(true);
    m_shadow->setChecked(m_settings.shadow);
    m_shape->setChecked(m_settings.shape.enabled);
    m_lineTypes->button(int(m_settings.shape.lineType))->setChecked(true);
    // The point and control rows show the selected slot, not a setting, so they are left to
    // showSlot.
    for (const auto &row : m_rows)
        if (row->value && row.get() != m_pointXRow && row.get() != m_pointYRow && row.get() != m_controlXRow &&
            row.get() != m_controlYRow)
            row->show(*row->value);
    m_showing = false;
    // Runs after m_showing is cleared, so the OK state reflects the settings just shown.
    refreshOk();
}

// Replaces all settings. The selected slot is kept even if the new line has no point there, in
// which case showSlot disables the point sliders.
void frmText::setSettings(const TextSettings &settings)
{
    m_settings = settings;
    showSettings();
    showSlot();
    m_shapeView->update();
    m_previewTimer.start();
}

void frmText::selectSlot(int slot)
{
    // Clamps to 0..150: selectSlot(-3) selects 0.
    m_slot = std::clamp(slot, 0, int(ControlLine::kLastSlot));
    m_cursorRow->show(m_slot);
    showSlot();
    m_shapeView->update();
}

void frmText::stepSlot(int direction)
{
    // Walks from the next slot in the given direction to the first existing one. Since slots 0 and
    // 150 always exist, an interior slot always finds one, while stepping beyond an end does
    // nothing.
    for (int slot = m_slot + direction; slot >= 0 && slot <= ControlLine::kLastSlot; slot += direction)
        if (m_settings.shape.line.slot(slot).exists) {
            selectSlot(slot);
            return;
        }
}

void frmText::showSlot()
{
    const ShapeSlot &slot = m_settings.shape.line.slot(m_slot);
    // The caption names the action that the button will take for this slot.
    m_insertDelete->setText(slot.exists ? QStringLiteral("Delete point") : QStringLiteral("Insert point"));
    for (SliderRow *row : {m_pointXRow, m_pointYRow, m_controlXRow, m_controlYRow})
        row->slider->setEnabled(slot.exists);
    // Point X is disabled for slots 0 and 150 as well as for slots without a point.
    m_pointXRow->slider->setEnabled(slot.exists && m_slot != 0 && m_slot != ControlLine::kLastSlot);
    if (!slot.exists)
        return;
    // The sliders hold integers while slots hold floats, and the control point is shown relative
    // to its point. For a point at (40, 62.6) with control (60, 57.6), this gives x 40, y 13,
    // control offsets 20 and -5.
    m_pointX = int(std::lround(slot.x));
    m_pointY = int(std::lround(slot.y - ControlLine::kMiddle));
    m_controlX = int(std::lround(slot.controlX - slot.x));
    m_controlY = int(std::lround(slot.controlY - slot.y));
    // show blocks signals, so the rounded values are not written back into the line.
    m_pointXRow->show(m_pointX);
    m_pointYRow->show(m_pointY);
    m_controlXRow->show(m_controlX);
    m_controlYRow->show(m_controlY);
}

// Deletes the point on the selected slot, or inserts one if the slot has none. A refusal for the
// start or end is shown as a warning, and the line stays unchanged, so nothing is refreshed.
void frmText::insertOrDeletePoint()
{
    ControlLine &line = m_settings.shape.line;
    if (line.slot(m_slot).exists) {
        const QString refusal = line.deletePoint(m_slot);
        if (!refusal.isEmpty()) {
            m_prompts.warning(refusal);
            return;
        }
    } else {
        // The current line type decides where on the line the new point lands.
        line.insertPoint(m_slot, m_settings.shape.lineType);
    }
    showSlot();
    shapeChanged();
}

// Opens the colour prompt at the swatch's colour. If no colour comes back, nothing changes;
// otherwise the colour is stored fully opaque in both places.
void frmText::chooseColour(ColourSwatch &swatch, QRgb &colour)
{
    if (const std::optional<QColor> chosen = m_prompts.chooseColour(QColor::fromRgb(swatch.colour()))) {
        colour = chosen->rgb() | 0xFF000000u;
        swatch.setColour(colour);
        settingChanged();
    }
}

// Each setting change rechecks OK at once and schedules the preview.
void frmText::settingChanged()
{
    refreshOk();
    m_previewTimer.start();
}

// The shape editor is repainted at once, while the text preview waits for the timer.
void frmText::shapeChanged()
{
    m_shapeView->update();
    settingChanged();
}

void frmText::refreshOk()
{
    m_ok->setEnabled(m_settings.canCommit());
}

void frmText::refreshPreview()
{
    // Stopping the timer keeps a pending timeout from rebuilding the preview a second time.
    m_previewTimer.stop();
    // The preview is the layer itself, its rectangle the preview area: the text turns
    // about the middle of the preview and the scroll bars pan it.
    applyTextSettings(m_preview, m_settings, {});
    // The layer's rectangle is the preview area, so it follows the view's size at each refresh.
    m_preview.setDimensions(float(m_previewView->width()), float(m_previewView->height()));
    // The scroll values are negated: a horizontal bar at 100 places the layer at x -100, moving
    // the text left.
    m_preview.setPosition(float(-m_panX->value()), float(-m_panY->value()));
    m_previewView->update();
}

// Renders anew at the view's current size rather than copying what is on screen.
QImage frmText::previewPicture() const
{
    return m_previewView->picture();
}

// Selecting all the text lets the user overwrite it by typing. exec blocks until the dialog
// closes, and the layer being edited is taken out of m_modifyLayer so the next run starts without
// it. Cancel, or settings that cannot be committed, gives null; otherwise the result of
// commitTextSettings is returned.
std::shared_ptr<FontLayer> frmText::run(ImageDocument &document, const TextSettings &loaded, QPointF topLeft)
{
    m_text->setFocus();
    m_text->selectAll();
    const bool accepted = exec() == QDialog::Accepted;
    std::shared_ptr<FontLayer> editing = std::move(m_modifyLayer);
    m_modifyLayer.reset();
    if (!accepted || !m_settings.canCommit())
        return nullptr;
    return commitTextSettings(document, editing, m_settings, loaded, topLeft);
}

// Starts a new text with no layer to modify and a white preview background.
std::shared_ptr<FontLayer> frmText::insertText(ImageDocument &document, QPointF visibleTopLeft)
{
    m_modifyLayer.reset();
    m_previewBackground = 0xFFFFFFFF;
    m_previewSwatch->setColour(m_previewBackground);
    // The font list and the check boxes stay as left.
    TextSettings settings = newTextSettings(m_settings);
    settings.fontFamily = m_fonts->currentText();
    setSettings(settings);
    return run(document, m_settings, visibleTopLeft);
}

std::shared_ptr<FontLayer> frmText::editText(ImageDocument &document, const std::shared_ptr<FontLayer> &layer,
                                             QPointF visibleTopLeft)
{
    // Stored before run, which passes it to commitTextSettings as the layer being edited.
    m_modifyLayer = layer;
    // The layer's settings both fill the dialog and go to run as the loaded settings.
    const TextSettings loaded = settingsOfLayer(*layer);
    setSettings(loaded);
    return run(document, loaded, visibleTopLeft);
}

#include "frmText.moc"
