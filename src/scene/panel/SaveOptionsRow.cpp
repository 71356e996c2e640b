#include "scene/panel/SaveOptionsRow.h"

#include "base/Settings.h"
#include "imaging/ImageFiles.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

namespace {
// The height spin box's lowest value, shown as "Square".
constexpr int kSquare = SettingDefaults::FinalPictureSizeMinimum - 1;
} // namespace

SaveOptionsRow::SaveOptionsRow(SettingsStore &settings, QWidget *parent) : QWidget(parent)
{
    m_size = new QSpinBox(this);
    m_size->setObjectName(QStringLiteral("Spn_SaveSize"));
    m_size->setRange(SettingDefaults::FinalPictureSizeMinimum, SettingDefaults::FinalPictureSizeMaximum);
    m_size->setSingleStep(100);
    m_size->setSuffix(QStringLiteral(" px"));
    m_size->setToolTip(QStringLiteral("Width of the saved picture"));
    m_size->setValue(settings.finalPictureSize());

    // A wide or tall picture shows the middle of the square picture of its longer side.
    m_height = new QSpinBox(this);
    m_height->setObjectName(QStringLiteral("Spn_SaveHeight"));
    m_height->setRange(kSquare, SettingDefaults::FinalPictureSizeMaximum);
    m_height->setSpecialValueText(QStringLiteral("Square"));
    m_height->setSingleStep(100);
    m_height->setSuffix(QStringLiteral(" px"));
    m_height->setToolTip(QStringLiteral("Height of the saved picture (Square: as high as wide)"));
    const int savedHeight = settings.readInt(SettingKeys::FinalPictureHeight, 0);
    m_height->setValue(savedHeight < SettingDefaults::FinalPictureSizeMinimum ? kSquare : savedHeight);

    m_transparent = new QCheckBox(QStringLiteral("Transparent background"), this);
    m_transparent->setObjectName(QStringLiteral("Chk_SaveTransparent"));
    m_transparent->setToolTip(QStringLiteral("Background and floor transparent (PNG or GIF)"));
    m_transparent->setChecked(
        settings.readBool(SettingKeys::FinalPictureTransparent, SettingDefaults::FinalPictureTransparent));

    auto *sizeLabel = new QLabel(QStringLiteral("Size"), this);
    sizeLabel->setBuddy(m_size);
    auto *byLabel = new QLabel(QStringLiteral("×"), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(m_size, 1);
    sizeRow->addWidget(byLabel);
    sizeRow->addWidget(m_height, 1);
    layout->addLayout(sizeRow);
    layout->addWidget(m_transparent);
    addDotsPerInchRow(settings, *layout);

    // The settings store outlives the panel (it belongs to the application).
    connect(m_size, &QSpinBox::valueChanged, this,
            [&settings](int side) { settings.writeInt(SettingKeys::FinalPictureSize, side); });
    connect(m_height, &QSpinBox::valueChanged, this, [&settings](int height) {
        settings.writeInt(SettingKeys::FinalPictureHeight, height == kSquare ? 0 : height);
    });
    connect(m_transparent, &QCheckBox::toggled, this,
            [&settings](bool on) { settings.writeBool(SettingKeys::FinalPictureTransparent, on); });
}

int SaveOptionsRow::pictureSize() const
{
    return m_size->value();
}

QSize SaveOptionsRow::pictureDimensions() const
{
    const int width = m_size->value();
    return {width, m_height->value() == kSquare ? width : m_height->value()};
}

bool SaveOptionsRow::transparent() const
{
    return m_transparent->isChecked();
}

void SaveOptionsRow::addDotsPerInchRow(SettingsStore &settings, QBoxLayout &layout)
{
    m_dpi = new QSpinBox(this);
    m_dpi->setObjectName(QStringLiteral("Spn_SaveDpi"));
    // 0 stands for no density of our own: what the file recorded before this choice.
    m_dpi->setRange(0, kMaximumDotsPerInch);
    m_dpi->setSpecialValueText(QStringLiteral("None"));
    m_dpi->setSuffix(QStringLiteral(" DPI"));
    m_dpi->setToolTip(QStringLiteral("Density recorded in the picture file for printing (PNG, JPEG, BMP)"));
    m_dpi->setValue(std::clamp(settings.readInt(SettingKeys::FinalPictureDotsPerInch, SettingDefaults::FinalPictureDotsPerInch),
                               0, kMaximumDotsPerInch));
    auto *label = new QLabel(QStringLiteral("Density"), this);
    label->setBuddy(m_dpi);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_dpi, 1);
    layout.addLayout(row);
    connect(m_dpi, &QSpinBox::valueChanged, this,
            [&settings](int dpi) { settings.writeInt(SettingKeys::FinalPictureDotsPerInch, dpi); });
}

std::optional<int> SaveOptionsRow::dotsPerInch() const
{
    return m_dpi->value() > 0 ? std::optional<int>(m_dpi->value()) : std::nullopt;
}
