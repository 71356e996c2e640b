#include "base/AppPaths.h"
#include "base/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/stat.h>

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
    // A file where the settings folder belongs: the write fails whoever runs the test.
    const QString file = QSettings(QStringLiteral("Vantrel"), QStringLiteral("Vantrel")).fileName();
    const QString folder = QFileInfo(file).path();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).path()));
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    SettingsStore store;
    EXPECT_TRUE(store.problem().isEmpty());
    store.writeInt(SettingKeys::DefaultSaveFileJPGCompression, 55);
    QString reason;
    EXPECT_FALSE(store.sync(&reason));
    EXPECT_EQ(reason, QStringLiteral("The settings could not be saved to %1.").arg(file));
    ASSERT_TRUE(QFile::remove(folder));

    SettingsStore healthy;
    healthy.writeInt(SettingKeys::DefaultSaveFileJPGCompression, 55);
    EXPECT_TRUE(healthy.sync(&reason));
}

TEST(SettingsStore, ASettingsFileThatIsNotARegularFileIsNeitherWaitedOnNorReplaced)
{
    // Reading a FIFO no one writes to would wait forever; the store says why instead,
    // gives the defaults and saves nothing.
    const QString file = QSettings(QStringLiteral("Vantrel"), QStringLiteral("Vantrel")).fileName();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    const struct {
        const char *kind;
        bool (*make)(const QString &);
        QString why;
    } cases[] = {
        {"FIFO", [](const QString &f) { return ::mkfifo(QFile::encodeName(f).constData(), 0600) == 0; },
         QStringLiteral("is not a regular file")},
        {"folder", [](const QString &f) { return QDir().mkpath(f); }, QStringLiteral("is a folder, not a file")},
    };
    for (const auto &c : cases) {
        clearStore();
        QFile::remove(file);
        ASSERT_TRUE(c.make(file)) << c.kind;
        SettingsStore store;
        const QString problem = store.problem();
        EXPECT_EQ(problem, QStringLiteral("The settings file %1 %2; the settings are neither read nor saved.").arg(file, c.why))
            << c.kind;
        EXPECT_EQ(store.jpegQuality(), 100);
        store.writeInt(SettingKeys::DefaultSaveFileJPGCompression, 55);
        QString reason;
        EXPECT_FALSE(store.sync(&reason));
        EXPECT_EQ(reason, problem);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        EXPECT_FALSE(S_ISREG(info.st_mode)) << c.kind << " was replaced";
        ::remove(QFile::encodeName(file).constData());
        EXPECT_TRUE(SettingsStore().problem().isEmpty());
    }
}
