#include "base/AppPaths.h"
#include "base/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {
void clearStore()
{
    QSettings(QStringLiteral("Vantrel"), QStringLiteral("Vantrel")).clear();
}
} // namespace

TEST(SettingsStore, FirstRunGivesTheDefaults)
{
    clearStore();
    SettingsStore store;
    QTemporaryDir root;
    const AppPaths paths = AppPaths::underRoot(root.path());
    EXPECT_EQ(store.readFloat(SettingKeys::MainLeft, SettingDefaults::MainLeft), 1000.0f);
    EXPECT_EQ(store.readFloat(SettingKeys::MainHeight, SettingDefaults::MainHeight), 6500.0f);
    EXPECT_TRUE(store.readBool(SettingKeys::Toolbar, SettingDefaults::Toolbar));
    EXPECT_FALSE(store.readBool(SettingKeys::Rulers, SettingDefaults::Rulers));
    EXPECT_EQ(store.jpegQuality(), 100);
    EXPECT_EQ(store.templateFolder(paths), paths.templatesFolder());
}

TEST(SettingsStore, ValuesReadBackAndLiveInTheSettingsGroup)
{
    clearStore();
    {
        SettingsStore store;
        store.writeFloat(SettingKeys::MainLeft, 1234.5f);
        store.writeBool(SettingKeys::ColorBox, false);
        store.writeInt(SettingKeys::DefaultSaveFileJPGCompression, 55);
        store.writeText(SettingKeys::DefaultTempFolder, QStringLiteral("/srv/templates"));
        store.sync();
    }
    QSettings raw(QStringLiteral("Vantrel"), QStringLiteral("Vantrel"));
    EXPECT_EQ(raw.value(QStringLiteral("Settings/ColorBox")).toString(), QStringLiteral("False"));
    EXPECT_EQ(raw.value(QStringLiteral("Settings/MainLeft")).toString().toFloat(), 1234.5f);

    SettingsStore again;
    EXPECT_EQ(again.readFloat(SettingKeys::MainLeft, 0), 1234.5f);
    EXPECT_FALSE(again.readBool(SettingKeys::ColorBox, true));
    EXPECT_EQ(again.jpegQuality(), 55);
    QTemporaryDir root;
    EXPECT_EQ(again.templateFolder(AppPaths::underRoot(root.path())), QStringLiteral("/srv/templates"));
}

TEST(SettingsStore, UnreadableValuesFallBackToDefaults)
{
    clearStore();
    QSettings raw(QStringLiteral("Vantrel"), QStringLiteral("Vantrel"));
    raw.setValue(QStringLiteral("Settings/MainTop"), QStringLiteral("left of centre"));
    raw.setValue(QStringLiteral("Settings/Toolbar"), QStringLiteral("maybe"));
    raw.setValue(QStringLiteral("Settings/DefaultSaveFileJPGCompression"), QStringLiteral("400"));
    raw.sync();
    SettingsStore store;
    EXPECT_EQ(store.readFloat(SettingKeys::MainTop, 1000.0f), 1000.0f);
    EXPECT_TRUE(store.readBool(SettingKeys::Toolbar, true));
    EXPECT_EQ(store.jpegQuality(), 100);
}

TEST(SettingsStore, AFailedWriteIsReported)
{
    clearStore();
    // A folder where the settings file belongs: the write fails whoever runs the test.
    const QString file = QSettings(QStringLiteral("Vantrel"), QStringLiteral("Vantrel")).fileName();
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    SettingsStore store;
    store.writeInt(SettingKeys::DefaultSaveFileJPGCompression, 55);
    QString reason;
    EXPECT_FALSE(store.sync(&reason));
    EXPECT_EQ(reason, QStringLiteral("The settings could not be saved to %1.").arg(file));
    ASSERT_TRUE(QDir(file).removeRecursively());

    SettingsStore healthy;
    healthy.writeInt(SettingKeys::DefaultSaveFileJPGCompression, 55);
    EXPECT_TRUE(healthy.sync(&reason));
}
