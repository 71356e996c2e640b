#include "editor/widgets/frmFiltBrow.h"

#include "base/BusyPointer.h"
#include "editor/ImageDocument.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

// Pic_Buffer: shows its picture at full scale from its top-left corner, clipped to its
// own 300 x 300 pixels; a smaller picture leaves the rest empty.
class SamplePicture : public QWidget {
public:
    explicit SamplePicture(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Pic_Buffer"));
        setFixedSize(FilterBrowserModel::kShownSide, FilterBrowserModel::kShownSide);
        setAutoFillBackground(true);
    }

    const QImage &picture() const { return m_picture; }
    void setPicture(QImage picture)
    {
        m_picture = std::move(picture);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_picture);
    }

private:
    QImage m_picture;
};

namespace {

// Captions of the three frames by filter: the modifiers each filter has.
struct ModifierCaptions {
    const char *first;
    const char *second;
    const char *third;
};

ModifierCaptions captionsOf(FilterKind kind)
{
    switch (kind) {
    case FilterKind::Diffuse:
        return {"Diffuse X", "Diffuse Y", "Intensity"};
    case FilterKind::Wave:
        return {"Ripple", "No. of waves", "Depth"};
    default:
        return {"Intensity", "Intensity", "Intensity"};
    }
}

// Tick spacing of a slider while the filter is selected.
int tickIntervalOf(FilterKind kind, int slider)
{
    if (kind == FilterKind::Wave)
        return slider == 0 ? 50 : slider == 1 ? 1 : 10;
    return slider == 2 ? 10 : 2;
}

} // namespace

frmFiltBrow::frmFiltBrow(ImageDocument &document, QWidget *parent) : QDialog(parent), m_document(document)
{
    setObjectName(QStringLiteral("frmFiltBrow"));
    setWindowTitle(QStringLiteral("Filters"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *filterLabel = new QLabel(QStringLiteral("Filter"), this);
    filterLabel->setObjectName(QStringLiteral("Label1"));
    auto *sampleLabel = new QLabel(QStringLiteral("Sample"), this);
    sampleLabel->setObjectName(QStringLiteral("Label2"));
    for (QLabel *label : {filterLabel, sampleLabel}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("FiltList"));
    m_list->addItems(filterNames());
    m_list->setFixedWidth(120);

    m_sample = new SamplePicture(this);

    // The design-time ranges; the first filter's layout narrows them at once.
    constexpr std::array<ModifierRange, 3> designRanges{ModifierRange{0, 1000}, ModifierRange{0, 50},
                                                        ModifierRange{-100, 100}};
    constexpr std::array<int, 3> designTicks{50, 2, 10};
    auto *modifiers = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto *frame = new QGroupBox(QStringLiteral("Intensity"), this);
        frame->setObjectName(QStringLiteral("Frm_Modifier_%1").arg(i));
        auto *slider = new QSlider(Qt::Horizontal, frame);
        slider->setObjectName(QStringLiteral("Sl_Modifier_%1").arg(i));
        slider->setRange(designRanges[std::size_t(i)].minimum, designRanges[std::size_t(i)].maximum);
        slider->setValue(0);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(designTicks[std::size_t(i)]);
        slider->setMinimumWidth(180);
        auto *frameLayout = new QVBoxLayout(frame);
        frameLayout->addWidget(slider);
        modifiers->addWidget(frame);
        m_frames[std::size_t(i)] = frame;
        m_sliders[std::size_t(i)] = slider;
        connect(slider, &QSlider::valueChanged, this, [this] {
            if (!m_settingLayout)
                refreshSample();
        });
    }
    modifiers->addStretch();

    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    m_apply->setObjectName(QStringLiteral("cmdApply"));
    m_apply->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_apply, &QPushButton::clicked, this, &frmFiltBrow::applyFilter);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(cancel);
    modifiers->addLayout(buttons);

    auto *grid = new QGridLayout(this);
    grid->addWidget(filterLabel, 0, 0);
    grid->addWidget(sampleLabel, 0, 1);
    grid->addWidget(m_list, 1, 0);
    grid->addWidget(m_sample, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->addLayout(modifiers, 0, 2, 2, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // The dialog is modal: the background cannot change while it is open.
    m_model.setSource(m_document.PicMerge());
    connect(m_list, &QListWidget::currentRowChanged, this, &frmFiltBrow::selectFilter);
    m_list->setCurrentRow(0);
    // Until the user picks a filter or moves a slider the sample is the plain picture.
    showUnfiltered();
}

frmFiltBrow::~frmFiltBrow() = default;

const QImage &frmFiltBrow::sample() const
{
    return m_sample->picture();
}

FilterKind frmFiltBrow::selectedFilter() const
{
    return FilterKind(std::max(0, m_list->currentRow()));
}

ModifierValues frmFiltBrow::sliderValues() const
{
    return {m_sliders[0]->value(), m_sliders[1]->value(), m_sliders[2]->value()};
}

bool frmFiltBrow::event(QEvent *event)
{
    // Every activation starts again from the plain picture, as opening does.
    if (event->type() == QEvent::WindowActivate)
        showUnfiltered();
    return QDialog::event(event);
}

void frmFiltBrow::selectFilter(int row)
{
    if (row < 0)
        return;
    layOutModifiers(FilterKind(row));
    refreshSample();
}

void frmFiltBrow::layOutModifiers(FilterKind kind)
{
    // Narrowing a range moves an outside value into it; that is part of this one change,
    // not a slider move of its own. A slider the filter does not use keeps its range and
    // value, so going back to a filter that uses it finds it as it was.
    m_settingLayout = true;
    const int visible = visibleModifierCount(kind);
    const ModifierCaptions captions = captionsOf(kind);
    const std::array<const char *, 3> titles{captions.first, captions.second, captions.third};
    for (int i = 0; i < 3; ++i) {
        QSlider *slider = m_sliders[std::size_t(i)];
        if (i == 0 || i < visible) {
            const ModifierRange range = modifierRange(kind, i);
            slider->setRange(range.minimum, range.maximum);
            slider->setTickInterval(tickIntervalOf(kind, i));
            m_frames[std::size_t(i)]->setTitle(QString::fromLatin1(titles[std::size_t(i)]));
        }
        m_frames[std::size_t(i)]->setVisible(i < visible);
    }
    m_settingLayout = false;
}

void frmFiltBrow::refreshSample()
{
    m_sample->setPicture(m_model.sample(selectedFilter(), sliderValues()));
}

void frmFiltBrow::showUnfiltered()
{
    m_sample->setPicture(m_model.unfilteredSample());
}

void frmFiltBrow::applyFilter()
{
    {
        const BusyPointer busy;
        m_model.apply(m_document, selectedFilter(), sliderValues());
    }
    accept();
}
