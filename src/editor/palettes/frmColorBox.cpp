#include "editor/palettes/frmColorBox.h"

#include "base/Prompts.h"
#include "editor/ColourBox.h"
#include "editor/ModHSL.h"
#include "editor/palettes/ColourChart.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

frmColorBox::frmColorBox(ColourBox &colours, Prompts &prompts, QWidget *owner)
    : PaletteWindow(owner), m_colours(colours), m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmColorBox"));
    setWindowTitle(QStringLiteral("Color Box"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    const QString names[3] = {QStringLiteral("TheColor_0"), QStringLiteral("TheColor_1"), QStringLiteral("PicSelColor")};
    const QString captions[3] = {QStringLiteral("Foreground"), QStringLiteral("Background"), QStringLiteral("Current")};
    for (int i = 0; i < 3; ++i) {
        auto *bar = new QWidget(this);
        bar->setObjectName(names[i]);
        bar->setAutoFillBackground(true);
        bar->setFixedHeight(18);
        auto *caption = new QLabel(captions[i], bar);
        caption->setObjectName(QStringLiteral("Lbl_Caption_%1").arg(i));
        caption->setFont(paletteFont(font(), true));
        auto *barLayout = new QVBoxLayout(bar);
        barLayout->setContentsMargins(3, 0, 3, 0);
        barLayout->addWidget(caption);
        auto *line = new QLabel(this);
        line->setObjectName(QStringLiteral("Lbl_Color_%1").arg(i));
        line->setFont(paletteFont(font(), false));
        layout->addWidget(bar);
        layout->addWidget(line);
        m_bars[i] = bar;
        m_captions[i] = caption;
        m_lines[i] = line;
        if (i != ColourBox::Current) {
            bar->setCursor(Qt::PointingHandCursor);
            bar->installEventFilter(this);
            caption->installEventFilter(this);
        }
        showColour(i, colours.colour(i));
    }
    m_chart = new ColourChart(this);
    layout->addSpacing(2);
    layout->addWidget(m_chart, 0, Qt::AlignHCenter);
    setFixedSize(sizeHint().expandedTo(QSize(ColourChart::kWidth + 8, 0)));

    connect(&colours, &ColourBox::colourChanged, this, &frmColorBox::showColour);
    connect(m_chart, &ColourChart::hovered, this,
            [this](const QColor &colour) { m_colours.setColour(ColourBox::Current, colour); });
    connect(m_chart, &ColourChart::pressed, this, [this](Qt::MouseButton button, const QColor &) {
        const int target = button == Qt::RightButton ? ColourBox::Background : ColourBox::Foreground;
        m_colours.setColour(target, m_colours.colour(ColourBox::Current));
    });
}

void frmColorBox::showColour(int index, const QColor &colour)
{
    if (index < 0 || index > 2)
        return;
    QPalette bar = m_bars[index]->palette();
    bar.setColor(QPalette::Window, colour);
    m_bars[index]->setPalette(bar);
    QPalette caption = m_captions[index]->palette();
    caption.setColor(QPalette::WindowText, LabelColorFor(colour));
    m_captions[index]->setPalette(caption);
    m_lines[index]->setText(ColourBox::lineText(colour));
}

bool frmColorBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (int i : {ColourBox::Foreground, ColourBox::Background}) {
            if (watched == m_bars[i] || watched == m_captions[i]) {
                chooseColour(i);
                return true;
            }
        }
    }
    return PaletteWindow::eventFilter(watched, event);
}

void frmColorBox::chooseColour(int index)
{
    // Cancelling the dialog is no error: the colour stays.
    if (const std::optional<QColor> chosen = m_prompts.chooseColour(m_colours.colour(index)))
        m_colours.setColour(index, *chosen);
}

QWidget &frmColorBox::bar(int index) const
{
    return *m_bars[std::clamp(index, 0, 2)];
}

QLabel &frmColorBox::caption(int index) const
{
    return *m_captions[std::clamp(index, 0, 2)];
}

QLabel &frmColorBox::line(int index) const
{
    return *m_lines[std::clamp(index, 0, 2)];
}
