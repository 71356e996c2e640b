#include "scene/panel/SaveOptionsRow.h"

#include "base/Settings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

SaveOptionsRow::SaveOptionsRow(SettingsStore &settings, QWidget *parent) : QWidget(parent)
{
    m_size = new QSpinBox(this);
    m_size->setObjectName(QStringLiteral("Spn_SaveSize"));
    m_size->setRange(SettingDefaults::FinalPictureSizeMinimum, SettingDefaults::FinalPictureSizeMaximum);
    m_size->setSingleStep(100);
    m_size->setSuffix(QStringLiteral(" px"));
    m_size->setToolTip(QStringLiteral("Width and height of the saved picture"));
    m_size->setValue(settings.finalPictureSize());

    m_transparent = new QCheckBox(QStringLiteral("Transparent background"), this);
    m_transparent->setObjectName(QStringLiteral("Chk_SaveTransparent"));
    m_transparent->setToolTip(QStringLiteral("Background and floor transparent (PNG or GIF)"));
    m_transparent->setChecked(
        settings.readBool(SettingKeys::FinalPictureTransparent, SettingDefaults::FinalPictureTransparent));

    auto *sizeLabel = new QLabel(QStringLiteral("Size"), this);
    sizeLabel->setBuddy(m_size);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(m_size, 1);
    layout->addLayout(sizeRow);
    layout->addWidget(m_transparent);

    // The settings store outlives the panel (it belongs to the application).
    connect(m_size, &QSpinBox::valueChanged, this,
            [&settings](int side) { settings.writeInt(SettingKeys::FinalPictureSize, side); });
    connect(m_transparent, &QCheckBox::toggled, this,
            [&settings](bool on) { settings.writeBool(SettingKeys::FinalPictureTransparent, on); });
}

int SaveOptionsRow::pictureSize() const
{
    return m_size->value();
}

bool SaveOptionsRow::transparent() const
{
    return m_transparent->isChecked();
}
