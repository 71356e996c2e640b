#include "editor/palettes/frmTools.h"

#include "editor/tools/ToolSettings.h"

#include <QActionGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

constexpr int kIconSize = 16;

// A small picture of a pen tip or a shape, drawn in the palette's text colour.
QIcon drawnIcon(const QColor &ink, const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 1.5));
    painter.setBrush(ink);
    draw(painter);
    return QIcon(pixmap);
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(paletteFont(parent->font(), true));
    return label;
}

// A tool bar of checkable buttons of which one is down; chosen(i) for the i-th (0-based).
QToolBar *buttonBar(QWidget *parent, const char *name, const QList<std::pair<QString, QIcon>> &buttons, int down,
                    const std::function<void(int)> &chosen)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setIconSize(QSize(kIconSize, kIconSize));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto *group = new QActionGroup(bar);
    group->setExclusive(true);
    for (int i = 0; i < buttons.size(); ++i) {
        QAction *action = bar->addAction(buttons[i].second, buttons[i].first);
        action->setObjectName(QString(buttons[i].first).remove(QLatin1Char(' ')));
        action->setCheckable(true);
        action->setChecked(i == down);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, bar, [chosen, i] { chosen(i); });
    }
    return bar;
}

} // namespace

frmTools::frmTools(ToolSettings &settings, QWidget *owner) : PaletteWindow(owner), m_settings(settings)
{
    setObjectName(QStringLiteral("frmTools"));
    setWindowTitle(QStringLiteral("Tool Settings"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("TabStrip1"));
    m_pages->setUsesScrollButtons(false); // all four tabs in sight
    const struct {
        QWidget *page;
        QString caption;
        QString tip;
    } tabs[] = {{buildPenPage(), QStringLiteral("Pen"), QStringLiteral("Set pen and eraser options.")},
                {buildShapesPage(), QStringLiteral("Shapes"), QStringLiteral("Set prefedined shape options.")},
                {buildSelectionPage(), QStringLiteral("Selection"), QStringLiteral("Set selection options.")},
                {buildEffectPage(), QStringLiteral("Effect Brush"), QStringLiteral("Draw filter effects as a brush.")}};
    for (const auto &tab : tabs) {
        const int index = m_pages->addTab(tab.page, tab.caption);
        m_pages->setTabToolTip(index, tab.tip);
    }
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) { Q_EMIT pageChosen(index + 1); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_pages);
    setFixedSize(sizeHint());
}

QSlider *frmTools::addSlider(QWidget *page, QGridLayout *grid, int row, int number, const QString &text,
                             const QString &tip, int minimum, int maximum, int start, int ToolSettings::*field)
{
    QLabel *title = caption(text, page);
    title->setObjectName(QStringLiteral("Lbl_Slider%1").arg(number));
    auto *slider = new QSlider(Qt::Horizontal, page);
    slider->setObjectName(QStringLiteral("Slider%1").arg(number));
    slider->setRange(minimum, maximum);
    slider->setToolTip(tip);
    auto *value = new QLabel(page);
    value->setObjectName(QStringLiteral("Lbl_Value%1").arg(number));
    value->setFont(paletteFont(page->font(), false));
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(title, row, 0, 1, 2);
    grid->addWidget(slider, row + 1, 0);
    grid->addWidget(value, row + 1, 1);
    connect(slider, &QSlider::valueChanged, this, [this, field, value](int v) {
        m_settings.*field = v;
        value->setNum(v);
    });
    // The record's value when it is in range, else the palette's start.
    const int current = m_settings.*field;
    slider->setValue(current >= minimum && current <= maximum ? current : start);
    m_settings.*field = slider->value();
    value->setNum(slider->value());
    m_sliders[number - 1] = slider;
    return slider;
}

QWidget *frmTools::buildPenPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("PenPage"));
    auto *grid = new QGridLayout(page);
    const QColor ink = palette().color(QPalette::WindowText);
    const auto tip = [&ink](std::function<void(QPainter &)> draw) { return drawnIcon(ink, draw); };
    grid->addWidget(caption(QStringLiteral("TIP SHAPE"), page), 0, 0, 1, 2);
    QToolBar *tips = buttonBar(
        page, "TipBar",
        {{QStringLiteral("Round"), tip([](QPainter &p) { p.drawEllipse(QRectF(4, 4, 8, 8)); })},
         {QStringLiteral("Left Slash"), tip([](QPainter &p) { p.drawLine(QPointF(3, 3), QPointF(13, 13)); })},
         {QStringLiteral("Right Slash"), tip([](QPainter &p) { p.drawLine(QPointF(13, 3), QPointF(3, 13)); })},
         {QStringLiteral("Horizontal Bar"), tip([](QPainter &p) { p.drawLine(QPointF(2, 8), QPointF(14, 8)); })},
         {QStringLiteral("Vertical Bar"), tip([](QPainter &p) { p.drawLine(QPointF(8, 2), QPointF(8, 14)); })}},
        static_cast<int>(m_settings.penTip), [this](int i) { choosePenTip(i); });
    grid->addWidget(tips, 1, 0, 1, 2);
    addSlider(page, grid, 2, 2, QStringLiteral("DRAW THICKNESS"), QStringLiteral("Draw Thickness"), 1, 50, 1,
              &ToolSettings::Slider2);
    addSlider(page, grid, 4, 1, QStringLiteral("TIP  WIDTH"), QStringLiteral("Length of Slash or Bar"), 1, 50, 1,
              &ToolSettings::Slider1);
    m_tipWidthCaption = page->findChild<QLabel *>(QStringLiteral("Lbl_Slider1"));
    m_tipWidthValue = page->findChild<QLabel *>(QStringLiteral("Lbl_Value1"));
    grid->setRowStretch(6, 1);
    choosePenTip(static_cast<int>(m_settings.penTip));
    return page;
}

void frmTools::choosePenTip(int tip)
{
    m_settings.penTip = static_cast<PenTip>(tip);
    // The round tip has no length to set.
    const bool hasLength = m_settings.penTip != PenTip::Round;
    for (QWidget *control : {static_cast<QWidget *>(m_sliders[0]), static_cast<QWidget *>(m_tipWidthCaption),
                             static_cast<QWidget *>(m_tipWidthValue)})
        control->setEnabled(hasLength);
}

QWidget *frmTools::buildShapesPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("ShapesPage"));
    auto *grid = new QGridLayout(page);
    const QColor ink = palette().color(QPalette::WindowText);
    const auto shape = [&ink](std::function<void(QPainter &)> draw) {
        return drawnIcon(ink, [&draw](QPainter &p) {
            p.setBrush(Qt::NoBrush);
            draw(p);
        });
    };
    grid->addWidget(caption(QStringLiteral("SELECTED  SHAPE"), page), 0, 0, 1, 2);
    QToolBar *shapes = buttonBar(
        page, "ShapeBar",
        {{QStringLiteral("Square"), shape([](QPainter &p) { p.drawRect(QRectF(3, 3, 10, 10)); })},
         {QStringLiteral("Rectangle"), shape([](QPainter &p) { p.drawRect(QRectF(1.5, 4.5, 13, 7)); })},
         {QStringLiteral("Circle"), shape([](QPainter &p) { p.drawEllipse(QRectF(3, 3, 10, 10)); })},
         {QStringLiteral("Oval"), shape([](QPainter &p) { p.drawEllipse(QRectF(1.5, 4.5, 13, 7)); })}},
        static_cast<int>(m_settings.shapeKind), [this](int i) { m_settings.shapeKind = static_cast<ShapeKind>(i); });
    grid->addWidget(shapes, 1, 0, 1, 2);

    auto *outline = new QRadioButton(QStringLiteral("OUTLINE"), page);
    outline->setObjectName(QStringLiteral("Opt_Outline"));
    outline->setToolTip(QStringLiteral("Draw shape outline only."));
    auto *filled = new QRadioButton(QStringLiteral("FILLED"), page);
    filled->setObjectName(QStringLiteral("Opt_Filled"));
    filled->setToolTip(QStringLiteral("Fill shape with background color."));
    for (QRadioButton *option : {outline, filled})
        option->setFont(paletteFont(page->font(), true));
    (m_settings.filled ? filled : outline)->setChecked(true);
    connect(filled, &QRadioButton::toggled, this, [this](bool on) { m_settings.filled = on; });
    grid->addWidget(outline, 2, 0, 1, 2);
    grid->addWidget(filled, 3, 0, 1, 2);
    addSlider(page, grid, 4, 3, QStringLiteral("OUTLINE  WIDTH"), QStringLiteral("Set outline width."), 1, 50, 1,
              &ToolSettings::Slider3);
    grid->setRowStretch(6, 1);
    return page;
}

QWidget *frmTools::buildSelectionPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("SelectionPage"));
    auto *layout = new QVBoxLayout(page);
    auto *copy = new QRadioButton(QStringLiteral("COPY AND DRAG"), page);
    copy->setObjectName(QStringLiteral("Opt_CopyAndDrag"));
    auto *cut = new QRadioButton(QStringLiteral("CUT AND DRAG"), page);
    cut->setObjectName(QStringLiteral("Opt_CutAndDrag"));
    for (QRadioButton *option : {copy, cut}) {
        option->setFont(paletteFont(page->font(), true));
        layout->addWidget(option);
    }
    (m_settings.cutAndDrag ? cut : copy)->setChecked(true);
    connect(cut, &QRadioButton::toggled, this, [this](bool on) { m_settings.cutAndDrag = on; });
    layout->addStretch(1);
    return page;
}

QWidget *frmTools::buildEffectPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("EffectBrushPage"));
    auto *grid = new QGridLayout(page);
    grid->addWidget(caption(QStringLiteral("SELECTED  EFFECT"), page), 0, 0, 1, 2);
    m_effect = new QComboBox(page);
    m_effect->setObjectName(QStringLiteral("Combo2"));
    m_effect->setToolTip(QStringLiteral("Please select an effect brush"));
    m_effect->addItems({QStringLiteral("Brighten"), QStringLiteral("Darken"), QStringLiteral("Add Red"),
                        QStringLiteral("Add Green"), QStringLiteral("Add Blue")});
    // The palette starts on "Brighten" whatever the record held.
    m_effect->setCurrentIndex(0);
    m_settings.effect = EffectKind::Brighten;
    connect(m_effect, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_settings.effect = static_cast<EffectKind>(std::max(index, 0)); });
    grid->addWidget(m_effect, 1, 0, 1, 2);
    addSlider(page, grid, 2, 5, QStringLiteral("RADIUS"), QString(), 1, 100, 10, &ToolSettings::Slider5);
    addSlider(page, grid, 4, 4, QStringLiteral("INTENSITY"), QString(), 1, 10, 4, &ToolSettings::Slider4);
    addSlider(page, grid, 6, 6, QStringLiteral("STEPS"), QString(), 10, 50, 10, &ToolSettings::Slider6);
    grid->setRowStretch(8, 1);
    return page;
}

void frmTools::selectPage(int page)
{
    if (page >= PenPage && page <= EffectBrushPage)
        m_pages->setCurrentIndex(page - 1);
}

int frmTools::currentPage() const
{
    return m_pages->currentIndex() + 1;
}

int frmTools::toolForPage(int page)
{
    switch (page) {
    case PenPage:
        return ToolId::Pen;
    case ShapesPage:
        return ToolId::Shapes;
    case SelectionPage:
        return ToolId::Select;
    case EffectBrushPage:
        return ToolId::ColorWand;
    default:
        return 0;
    }
}

QSlider &frmTools::slider(int number) const
{
    return *m_sliders[std::clamp(number, 1, 6) - 1];
}
