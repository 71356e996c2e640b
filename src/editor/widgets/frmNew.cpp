/*
 * Asks for the size and background colour of a new image. The fields take only digits, the colour
 * button opens the prompts' colour chooser, and accept checks both sides before closing.
 */
#include "editor/widgets/frmNew.h"

#include "base/Prompts.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The typed side, or 0 when it is empty or not a number at all. Long input counts as
// too large instead of wrapping round to a small size.
int sideOf(const QLineEdit &field)
{
    bool ok = false;
    const qlonglong value = field.text().toLongLong(&ok);
    // The validator leaves digits only, so a parse failure on non-empty text means overflow.
    // Example: "99999999999999999999" gives 3001, as does "5000", and both are refused.
    if (!ok)
        return field.text().isEmpty() ? 0 : frmNew::kMaxSide + 1;
    return int(std::min<qlonglong>(value, frmNew::kMaxSide + 1));
}

} // namespace

frmNew::frmNew(Prompts &prompts, QWidget *parent) : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmNew"));
    setWindowTitle(QStringLiteral("New Image"));
    // Digits only, with empty allowed, so a cleared field reaches accept as 0 and is refused
    // there.
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    m_width = new QLineEdit(this);
    m_width->setObjectName(QStringLiteral("txtPXw"));
    m_height = new QLineEdit(this);
    m_height->setObjectName(QStringLiteral("txtPXh"));
    for (QLineEdit *field : {m_width, m_height}) {
        field->setValidator(digits);
        field->setMaximumWidth(70);
    }
    auto *frame = new QGroupBox(QStringLiteral("Size in Pixels"), this);
    auto *sizeRow = new QHBoxLayout(frame);
    sizeRow->addWidget(new QLabel(QStringLiteral("Width"), frame));
    sizeRow->addWidget(m_width);
    sizeRow->addWidget(new QLabel(QStringLiteral("x  Height"), frame));
    sizeRow->addWidget(m_height);

    m_colourBox = new QPushButton(this);
    m_colourBox->setObjectName(QStringLiteral("Pic_ColorPick"));
    m_colourBox->setFixedSize(48, 24);
    // Enter presses OK, the default, rather than opening the colour chooser.
    m_colourBox->setAutoDefault(false);
    connect(m_colourBox, &QPushButton::clicked, this, &frmNew::chooseColour);
    auto *colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(QStringLiteral("Background Color"), this));
    colourRow->addWidget(m_colourBox);
    colourRow->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("Cmd_OK"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cmd_Cancel"));
    // Goes to the overridden accept, which validates before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &frmNew::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(colourRow);
    layout->addWidget(buttons);
    showColour();
}

void frmNew::setImageSize(QSize size)
{
    m_width->setText(QString::number(size.width()));
    m_height->setText(QString::number(size.height()));
}

void frmNew::accept()
{
    const int width = sideOf(*m_width);
    const int height = sideOf(*m_height);
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        m_prompts.warning(kInvalidSizeText);
        return;
    }
    m_size = QSize(width, height);
    QDialog::accept();
}

void frmNew::chooseColour()
{
    // A cancelled chooser returns nothing and the colour stays.
    if (const std::optional<QColor> chosen = m_prompts.chooseColour(m_colour)) {
        m_colour = *chosen;
        showColour();
    }
}

void frmNew::showColour()
{
    m_colourBox->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(m_colour.name()));
}
