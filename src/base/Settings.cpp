#include "base/Settings.h"

#include "base/AppPaths.h"

#include <algorithm>

namespace {
const QString kGroup = QStringLiteral("Settings/");
}

SettingsStore::SettingsStore()
    : m_store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantrel"), QStringLiteral("Vantrel"))
{
}

QString SettingsStore::readText(const QString &key, const QString &defaultValue) const
{
    const QVariant value = m_store.value(kGroup + key);
    return value.isValid() ? value.toString() : defaultValue;
}

float SettingsStore::readFloat(const QString &key, float defaultValue) const
{
    bool ok = false;
    const float value = readText(key, QString()).toFloat(&ok);
    return ok ? value : defaultValue;
}

int SettingsStore::readInt(const QString &key, int defaultValue) const
{
    bool ok = false;
    const int value = readText(key, QString()).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

bool SettingsStore::readBool(const QString &key, bool defaultValue) const
{
    const QString text = readText(key, QString()).trimmed();
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    return defaultValue;
}

void SettingsStore::writeText(const QString &key, const QString &value)
{
    m_store.setValue(kGroup + key, value);
}

void SettingsStore::writeFloat(const QString &key, float value)
{
    // Shortest text that reads back to the same single-precision value.
    writeText(key, QString::number(value, 'g', 9));
}

void SettingsStore::writeInt(const QString &key, int value)
{
    writeText(key, QString::number(value));
}

void SettingsStore::writeBool(const QString &key, bool value)
{
    writeText(key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

QString SettingsStore::templateFolder(const AppPaths &paths) const
{
    return readText(SettingKeys::DefaultTempFolder, paths.templatesFolder());
}

int SettingsStore::jpegQuality() const
{
    return std::clamp(readInt(SettingKeys::DefaultSaveFileJPGCompression, SettingDefaults::DefaultSaveFileJPGCompression), 0,
                      100);
}

bool SettingsStore::sync(QString *reason)
{
    m_store.sync();
    if (m_store.status() == QSettings::NoError)
        return true;
    if (reason)
        *reason = QStringLiteral("The settings could not be saved to %1.").arg(m_store.fileName());
    return false;
}
