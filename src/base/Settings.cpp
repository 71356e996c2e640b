#include "base/Settings.h"

#include "base/AppPaths.h"
#include "base/SafeFiles.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {
const QString kGroup = QStringLiteral("Settings/");

// The per-user files QSettings reads for organisation and application "Vantrel": the
// application's own and the organisation's.
QString settingsFilesProblem()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const QString &path : {folder + QStringLiteral("/Vantrel/Vantrel.conf"), folder + QStringLiteral("/Vantrel.conf")}) {
        if (!QFileInfo::exists(path))
            continue;
        const QString why = whyNotRegularFile(path);
        if (!why.isEmpty())
            return QStringLiteral("The settings file %1 %2; the settings are neither read nor saved.").arg(path, why);
    }
    return {};
}
} // namespace

SettingsStore::SettingsStore()
    : m_problem(settingsFilesProblem())
{
    if (m_problem.isEmpty()) {
        m_store = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantrel"),
                                              QStringLiteral("Vantrel"));
    } else {
        // A file that can never exist (a path below a device): nothing is read and every
        // write fails, without touching the file that is in the way.
        m_store = std::make_unique<QSettings>(QStringLiteral("/dev/null/Vantrel.conf"), QSettings::IniFormat);
    }
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::readText(const QString &key, const QString &defaultValue) const
{
    const QVariant value = m_store->value(kGroup + key);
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
    m_store->setValue(kGroup + key, value);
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

int SettingsStore::antiAliasing() const
{
    const int value = readInt(SettingKeys::AntiAliasing, SettingDefaults::AntiAliasing);
    return value == 1 || value == 2 || value == 4 ? value : SettingDefaults::AntiAliasing;
}

int SettingsStore::finalPictureSize() const
{
    return std::clamp(readInt(SettingKeys::FinalPictureSize, SettingDefaults::FinalPictureSize),
                      SettingDefaults::FinalPictureSizeMinimum, SettingDefaults::FinalPictureSizeMaximum);
}

bool SettingsStore::sync(QString *reason)
{
    if (!m_problem.isEmpty()) {
        if (reason)
            *reason = m_problem;
        return false;
    }
    m_store->sync();
    if (m_store->status() == QSettings::NoError)
        return true;
    if (reason)
        *reason = QStringLiteral("The settings could not be saved to %1.").arg(m_store->fileName());
    return false;
}

QString SettingsStore::fileName() const
{
    return m_store->fileName();
}
