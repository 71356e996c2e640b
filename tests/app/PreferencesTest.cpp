// The preferences dialog opened from the main window's menu: what it shows on a first
// run, what "&OK" stores (and silently does not), the folder browser, and the template
// index following a new template folder.
#include "MainWindowFixture.h"
#include "app/frmMain.h"
#include "app/frmPreferences.h"
#include "base/AppPaths.h"
#include "base/Settings.h"
#include "faces/TemplateLibrary.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

class PreferencesTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        openWindow();
    }

    static QSettings store() { return QSettings(QStringLiteral("Vantrel"), QStringLiteral("Vantrel")); }
    static QVariant stored(const QString &key)
    {
        QSettings s(QStringLiteral("Vantrel"), QStringLiteral("Vantrel"));
        return s.value(QStringLiteral("Settings/") + key);
    }

    frmPreferences *open()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto *item = window->findChild<QAction *>(QStringLiteral("mnuPreferences"));
        EXPECT_NE(item, nullptr);
        if (!item)
            return nullptr;
        item->trigger();
        auto *dialog = window->findChild<frmPreferences *>();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    template <typename T> static T *part(frmPreferences *dialog, const QString &name)
    {
        auto *widget = dialog->findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    static QLineEdit *folderBox(frmPreferences *d) { return part<QLineEdit>(d, QStringLiteral("Txt_TempFolder")); }
    static QRadioButton *format(frmPreferences *d, int i)
    {
        return part<QRadioButton>(d, QStringLiteral("Opt_TempDefaultFormat_%1").arg(i));
    }
    static QSlider *slider(frmPreferences *d) { return part<QSlider>(d, QStringLiteral("SL_FileCompression")); }
    static void press(frmPreferences *d, const char *name)
    {
        QTest::mouseClick(part<QPushButton>(d, QString::fromLatin1(name)), Qt::LeftButton);
    }
    static void type(frmPreferences *d, const QString &text)
    {
        folderBox(d)->clear();
        QTest::keyClicks(folderBox(d), text);
    }

};

} // namespace

TEST_F(PreferencesTest, TheImageMenuOpensItAndAFirstRunShowsTheDefaults)
{
    QStringList menus;
    for (QAction *menu : window->menuBar()->actions())
        menus << menu->text();
    ASSERT_FALSE(menus.isEmpty());
    EXPECT_EQ(menus.first(), QStringLiteral("&Image"));
    auto *item = window->findChild<QAction *>(QStringLiteral("mnuPreferences"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("&Preferences"));

    frmPreferences *dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Vantrel Preferences"));
    auto *tabs = part<QTabWidget>(dialog, QStringLiteral("TabStrip1"));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Templates"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Files Format"));

    EXPECT_EQ(folderBox(dialog)->text(), paths->templatesFolder());
    // The dialog shows ".Jpg" while faces from untitled images are named ".png" until
    // the preferences are first confirmed: the setting itself is still missing.
    EXPECT_EQ(format(dialog, 1)->text(), QStringLiteral(".Jpg"));
    EXPECT_TRUE(format(dialog, 1)->isChecked());
    EXPECT_FALSE(stored(SettingKeys::DefaultTempFormat).isValid());
    EXPECT_EQ(settings.readInt(SettingKeys::DefaultTempFormat, SettingDefaults::DefaultTempFormatForFaces), 3);
    EXPECT_EQ(slider(dialog)->minimum(), 0);
    EXPECT_EQ(slider(dialog)->maximum(), 100);
    EXPECT_EQ(slider(dialog)->value(), 100);
    EXPECT_EQ(part<QLabel>(dialog, QStringLiteral("Lbl_FileCompression"))->text(), QStringLiteral("100"));
    slider(dialog)->setValue(37);
    EXPECT_EQ(part<QLabel>(dialog, QStringLiteral("Lbl_FileCompression"))->text(), QStringLiteral("37"));
    auto *antiAliasing = part<QComboBox>(dialog, QStringLiteral("Cbo_AntiAliasing"));
    ASSERT_EQ(antiAliasing->count(), 3);
    EXPECT_EQ(antiAliasing->itemText(0), QStringLiteral("Off"));
    EXPECT_EQ(antiAliasing->currentText(), QStringLiteral("4\u00d7"));
}

TEST_F(PreferencesTest, OkStoresAnExistingFolderWithoutItsTrailingSlashAndRereadsTheIndex)
{
    QTemporaryDir elsewhere;
    TemplateLibrary library(elsewhere.path() + QStringLiteral("/Templates.tpl"), paths->workFolder());
    TemplateRecord record;
    record.name = QStringLiteral("Elsewhere");
    ASSERT_TRUE(library.store(record, std::nullopt));
    ASSERT_TRUE(window->templates().index().isEmpty());

    frmPreferences *dialog = open();
    ASSERT_NE(dialog, nullptr);
    type(dialog, elsewhere.path() + QStringLiteral("/"));
    QTest::mouseClick(format(dialog, 3), Qt::LeftButton);
    slider(dialog)->setValue(40);
    part<QComboBox>(dialog, QStringLiteral("Cbo_AntiAliasing"))->setCurrentIndex(0);
    press(dialog, "Cmd_Ok");

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(stored(SettingKeys::DefaultTempFolder).toString(), elsewhere.path());
    EXPECT_EQ(stored(SettingKeys::DefaultTempFormat).toString(), QStringLiteral("3"));
    EXPECT_EQ(stored(SettingKeys::DefaultSaveFileJPGCompression).toString(), QStringLiteral("40"));
    EXPECT_EQ(settings.antiAliasing(), 1);
    EXPECT_EQ(window->templates().path(), elsewhere.path() + QStringLiteral("/Templates.tpl"));
    ASSERT_EQ(window->templates().index().size(), 1);
    EXPECT_EQ(window->templates().index()[0].name, QStringLiteral("Elsewhere"));
    EXPECT_TRUE(prompts.messages.isEmpty());

    // Shown again as stored.
    dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(folderBox(dialog)->text(), elsewhere.path());
    EXPECT_TRUE(format(dialog, 3)->isChecked());
    EXPECT_EQ(slider(dialog)->value(), 40);
    EXPECT_EQ(part<QComboBox>(dialog, QStringLiteral("Cbo_AntiAliasing"))->currentText(), QStringLiteral("Off"));
}

TEST_F(PreferencesTest, AFolderThatIsNotThereIsMadeOnOk)
{
    const QString typed = root.filePath(QStringLiteral("new/deeper/"));
    frmPreferences *dialog = open();
    ASSERT_NE(dialog, nullptr);
    type(dialog, typed);
    press(dialog, "Cmd_Ok");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(QFileInfo(root.filePath(QStringLiteral("new/deeper"))).isDir());
    EXPECT_EQ(stored(SettingKeys::DefaultTempFolder).toString(), root.filePath(QStringLiteral("new/deeper")));
    EXPECT_EQ(window->templates().path(), root.filePath(QStringLiteral("new/deeper/Templates.tpl")));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(PreferencesTest, AFolderThatCannotBeMadeIsRefusedWithItsReasonAndTheDialogStaysOpen)
{
    const QString kept = root.path();
    settings.writeText(SettingKeys::DefaultTempFolder, kept);
    QFile plainFile(root.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();

    const struct {
        QString typed;
        QString reason;
    } cases[] = {
        {plainFile.fileName(), QStringLiteral("a file of that name is in the way")},
        {plainFile.fileName() + QStringLiteral("/sub"), QStringLiteral("Not a directory")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        prompts.messages.clear();
        frmPreferences *dialog = open();
        ASSERT_NE(dialog, nullptr);
        type(dialog, c.typed);
        slider(dialog)->setValue(5);
        press(dialog, "Cmd_Ok");
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages[0].text, kTemplateFolderRefusedText);
        EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Warning);
        EXPECT_EQ(prompts.messages[0].detail, c.typed + QStringLiteral(": ") + c.reason);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(stored(SettingKeys::DefaultTempFolder).toString(), kept);
        EXPECT_FALSE(stored(SettingKeys::DefaultSaveFileJPGCompression).isValid());
        press(dialog, "Cmd_Cancel");
        EXPECT_FALSE(dialog->isVisible());
    }
}

TEST_F(PreferencesTest, CancelStoresNothing)
{
    frmPreferences *dialog = open();
    ASSERT_NE(dialog, nullptr);
    type(dialog, root.path());
    QTest::mouseClick(format(dialog, 2), Qt::LeftButton);
    slider(dialog)->setValue(10);
    press(dialog, "Cmd_Cancel");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(store().allKeys().isEmpty()) << store().allKeys().join(QLatin1Char(' ')).toStdString();
}

TEST_F(PreferencesTest, OkSaysSoWhenTheSettingsCannotBeWritten)
{
    // A folder where the settings file belongs makes the write fail, whoever runs this.
    const QString file = store().fileName();
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    frmPreferences *dialog = open();
    ASSERT_NE(dialog, nullptr);
    slider(dialog)->setValue(10);
    press(dialog, "Cmd_Ok");
    EXPECT_TRUE(QDir(file).removeRecursively());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Warning);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("The settings could not be saved to %1.").arg(file));
}

TEST_F(PreferencesTest, TheBrowserReplacesTheBoxOnlyWhenAFolderIsChosen)
{
    frmPreferences *dialog = open();
    ASSERT_NE(dialog, nullptr);
    const QString before = folderBox(dialog)->text();
    prompts.folderAnswers.push_back(std::nullopt);
    press(dialog, "Cmd_Browse");
    EXPECT_EQ(prompts.folderRequests, 1);
    EXPECT_EQ(folderBox(dialog)->text(), before);

    prompts.folderAnswers.push_back(root.path());
    press(dialog, "Cmd_Browse");
    EXPECT_EQ(folderBox(dialog)->text(), root.path());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(stored(SettingKeys::DefaultTempFolder).isValid()); // nothing stored before "&OK"
}
