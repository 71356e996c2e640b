/*
 * Asks for an image's new size, either in pixels or as a percentage of the current size, and
 * resizes the document's background on OK. While aspect is kept, each side's change handler sets
 * the other side, and m_settingWidth/m_settingHeight stop the echo back. Every change re-checks
 * whether the computed size is non-empty to enable OK.
 */
#include "editor/widgets/frmResize.h"

#include "base/BusyPointer.h"
#include "editor/BackgroundResize.h"
#include "editor/ImageDocument.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A value box that takes digits only. Emptying it leaves "0" and a number above the
// maximum is replaced by the maximum as it is typed, so the box always holds a value the
// size can be taken from.
class DigitSpinBox : public QSpinBox {
public:
    DigitSpinBox(const QString &name, int maximum, QWidget *parent) : QSpinBox(parent)
    {
        setObjectName(name);
        setRange(0, maximum);
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        setMinimumWidth(80);
    }

protected:
    QValidator::State validate(QString &input, int &position) const override
    {
        // isDigit also accepts digits from other scripts; the check against '9' leaves ASCII only.
        for (const QChar c : input)
            if (!c.isDigit() || c.unicode() > '9')
                return QValidator::Invalid;
        if (input.isEmpty()) {
            input = QStringLiteral("0");
            position = 1;
            return QValidator::Acceptable;
        }
        // Typing into the "0" of an emptied box replaces it rather than writing "07".
        qsizetype zeros = 0;
        // Strips leading zeros but keeps at least one character: "007" becomes "7", and "0" stays.
        // The cursor moves back by the number removed.
        while (zeros + 1 < input.size() && input[zeros] == QLatin1Char('0'))
            ++zeros;
        if (zeros > 0) {
            input.remove(0, zeros);
            position = int(std::max<qsizetype>(0, position - zeros));
        }
        bool ok = false;
        const qlonglong value = input.toLongLong(&ok);
        // Example: with a maximum of 5000, typing "60000" becomes "5000" with the cursor at the
        // end.
        if (!ok || value > maximum()) {
            input = QString::number(maximum());
            position = int(input.size());
        }
        return QValidator::Acceptable;
    }

    int valueFromText(const QString &text) const override
    {
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        return ok ? int(std::min<qlonglong>(value, maximum())) : maximum();
    }
};

} // namespace

frmResize::frmResize(ImageDocument &document, QWidget *parent) : QDialog(parent), m_document(document)
{
    setObjectName(QStringLiteral("frmResize"));
    setWindowTitle(QStringLiteral("Resize Image"));
    setModal(true);
    // Base sides of at least 1, so a zero-size document still gives positive starting values and
    // maxima.
    m_width0 = std::max(1, document.size().width());
    m_height0 = std::max(1, document.size().height());

    m_pixelMode = new QRadioButton(QStringLiteral("Pixel Size"), this);
    m_pixelMode->setObjectName(QStringLiteral("Opt_PixelSize"));
    m_percentMode = new QRadioButton(QStringLiteral("Percentage"), this);
    m_percentMode->setObjectName(QStringLiteral("Opt_Percentage"));

    m_pixelFrame = new QGroupBox(QStringLiteral("Pixel Size"), this);
    m_pixelFrame->setObjectName(QStringLiteral("Frm_PixelSize"));
    m_pixelWidth = new DigitSpinBox(QStringLiteral("PSWidth"), resizePixelMaximum(m_width0), m_pixelFrame);
    m_pixelHeight = new DigitSpinBox(QStringLiteral("PSHeight"), resizePixelMaximum(m_height0), m_pixelFrame);
    m_pixelWidth->setValue(m_width0);
    m_pixelHeight->setValue(m_height0);
    auto *pixelLayout = new QFormLayout(m_pixelFrame);
    pixelLayout->addRow(QStringLiteral("Width"), m_pixelWidth);
    pixelLayout->addRow(QStringLiteral("Height"), m_pixelHeight);

    m_percentFrame = new QGroupBox(QStringLiteral("Percentage"), this);
    m_percentFrame->setObjectName(QStringLiteral("Frm_Percentage"));
    m_percentWidth = new DigitSpinBox(QStringLiteral("PWidth"), resizePercentMaximum(m_width0), m_percentFrame);
    m_percentHeight = new DigitSpinBox(QStringLiteral("PHeight"), resizePercentMaximum(m_height0), m_percentFrame);
    m_percentWidth->setValue(100);
    m_percentHeight->setValue(100);
    auto *percentLayout = new QFormLayout(m_percentFrame);
    percentLayout->addRow(QStringLiteral("Width %"), m_percentWidth);
    percentLayout->addRow(QStringLiteral("Height %"), m_percentHeight);

    m_aspect = new QCheckBox(QStringLiteral("Maintain aspect ratio"), this);
    m_aspect->setObjectName(QStringLiteral("Chk_Aspect"));
    m_aspect->setChecked(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(QStringLiteral("OK"));
    m_ok->setObjectName(QStringLiteral("Cmd_OK"));
    m_ok->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cmd_Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &frmResize::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pixelMode);
    layout->addWidget(m_pixelFrame);
    layout->addWidget(m_percentMode);
    layout->addWidget(m_percentFrame);
    layout->addWidget(m_aspect);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Checked before the connection, so showMode is called explicitly below.
    m_pixelMode->setChecked(true);
    connect(m_pixelMode, &QRadioButton::toggled, this, &frmResize::showMode);
    connect(m_pixelWidth, &QSpinBox::valueChanged, this, &frmResize::widthChanged);
    connect(m_pixelHeight, &QSpinBox::valueChanged, this, &frmResize::heightChanged);
    connect(m_percentWidth, &QSpinBox::valueChanged, this, &frmResize::percentWidthChanged);
    connect(m_percentHeight, &QSpinBox::valueChanged, this, &frmResize::percentHeightChanged);
    showMode();
}

QSize frmResize::newSize() const
{
    if (m_pixelMode->isChecked())
        return {m_pixelWidth->value(), m_pixelHeight->value()};
    // Percentages convert from the starting sides, not the current pixel fields.
    return {resizePercentSide(m_width0, m_percentWidth->value()), resizePercentSide(m_height0, m_percentHeight->value())};
}

void frmResize::accept()
{
    const QSize size = newSize();
    // A zero side makes the size empty and OK does nothing.
    if (size.isEmpty())
        return;
    {
        // The busy pointer is scoped so it is gone before the dialog closes.
        const BusyPointer busy;
        resizeBackground(m_document, size);
    }
    QDialog::accept();
}

void frmResize::showMode()
{
    const bool pixels = m_pixelMode->isChecked();
    m_pixelFrame->setEnabled(pixels);
    m_percentFrame->setEnabled(!pixels);
    updateOk();
}

void frmResize::widthChanged(int value)
{
    // m_settingWidth is true only while heightChanged is setting the width, so the change does not
    // bounce back to the height.
    if (!m_settingWidth && m_aspect->isChecked()) {
        m_settingHeight = true;
        m_pixelHeight->setValue(resizeProportionalSide(value, m_width0, m_height0, m_pixelHeight->maximum()));
        m_settingHeight = false;
    }
    updateOk();
}

void frmResize::heightChanged(int value)
{
    if (!m_settingHeight && m_aspect->isChecked()) {
        m_settingWidth = true;
        m_pixelWidth->setValue(resizeProportionalSide(value, m_height0, m_width0, m_pixelWidth->maximum()));
        m_settingWidth = false;
    }
    updateOk();
}

void frmResize::percentWidthChanged(int value)
{
    // Aspect keeps both percentages equal, limited by the other side's maximum; the equality check
    // skips a needless set.
    if (!m_settingWidth && m_aspect->isChecked() && m_percentHeight->value() != value) {
        m_settingHeight = true;
        m_percentHeight->setValue(std::min(value, m_percentHeight->maximum()));
        m_settingHeight = false;
    }
    updateOk();
}

void frmResize::percentHeightChanged(int value)
{
    if (!m_settingHeight && m_aspect->isChecked() && m_percentWidth->value() != value) {
        m_settingWidth = true;
        m_percentWidth->setValue(std::min(value, m_percentWidth->maximum()));
        m_settingWidth = false;
    }
    updateOk();
}

void frmResize::updateOk()
{
    // OK is enabled only when both computed sides are above zero.
    m_ok->setEnabled(!newSize().isEmpty());
}
