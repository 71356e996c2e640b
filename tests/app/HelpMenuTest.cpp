// The Help menu of the main window: help pages, web pages, the about box with its system
// information, and the shortcuts page listing every key the main window defines.
#include "MainWindowFixture.h"
#include "app/help/HelpMenu.h"
#include "app/help/SystemInfo.h"
#include "app/help/frmAbout.h"
#include "support/RecordingUrlOpener.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

namespace {

class HelpMenuTest : public MainWindowFixture {
protected:
    frmMain &openWithRecorder()
    {
        window = std::make_unique<frmMain>(AppContext{*paths, settings, prompts, &urls});
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }

    // A Help menu of its own, on a bare window, for data folders and sites of the test's choosing.
    std::unique_ptr<HelpMenu> menuFor(const QString &dataFolder, const QString &site)
    {
        const AppPaths &where = *owned.emplace_back(std::make_unique<AppPaths>(paths->withDataFolder(dataFolder)));
        return std::make_unique<HelpMenu>(HelpMenu::Context{where, settings, prompts, &urls, site, {}}, &owner);
    }

    QAction *item(const QMenu &menu, const char *name) const
    {
        auto *action = menu.findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }

    RecordingUrlOpener urls;
    QWidget owner;
    std::vector<std::unique_ptr<AppPaths>> owned;
};

TEST_F(HelpMenuTest, MainMenuHasTheHelpItemsInOrderAndOpensTheHelpIndex)
{
    frmMain &main = openWithRecorder();
    QMenu *help = main.findChild<QMenu *>(QStringLiteral("mnuHelp"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(main.menuBar()->actions().last(), help->menuAction());
    QStringList captions;
    for (const QAction *action : help->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Help Topics"), QStringLiteral("Visit Website"), QStringLiteral("-"),
                                     QStringLiteral("Make Money"), QStringLiteral("-"), QStringLiteral("About")}));
    // This build has no web site: nothing to visit.
    EXPECT_FALSE(item(*help, "mnuVisitWebsite")->isEnabled());
    EXPECT_FALSE(item(*help, "mnuMakeMoney")->isEnabled());

    // F1 works wherever the keyboard is in the main window, here the face panel.
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(find<QWidget>(QStringLiteral("FM_Faces")), Qt::Key_F1);
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened[0], QUrl::fromLocalFile(QStringLiteral(VANTREL_BUILD_DATA_DIR "/help/index.html")));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(HelpMenuTest, MissingOrUnopenableHelpIsReported)
{
    QTemporaryDir empty;
    auto missing = menuFor(empty.path(), {});
    missing->showHelp();
    EXPECT_TRUE(urls.opened.isEmpty());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, HelpMenu::kHelpMissingText);
    EXPECT_EQ(prompts.messages[0].detail, empty.filePath(QStringLiteral("help/index.html")));

    urls.opens = false;
    menuFor(QStringLiteral(VANTREL_BUILD_DATA_DIR), {})->showHelp();
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[1].text, HelpMenu::kHelpNotOpenedText);
}

TEST_F(HelpMenuTest, WebItemsOpenTheSiteAndItsMakeMoneyPage)
{
    auto menu = menuFor(QStringLiteral(VANTREL_BUILD_DATA_DIR), QStringLiteral("https://example.org/shop/"));
    QAction *website = item(*menu->menu(), "mnuVisitWebsite");
    QAction *money = item(*menu->menu(), "mnuMakeMoney");
    ASSERT_TRUE(website->isEnabled());
    ASSERT_TRUE(money->isEnabled());
    website->trigger();
    // A desktop without a browser is not worth a message.
    urls.opens = false;
    money->trigger();
    EXPECT_EQ(urls.opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.org/shop/")),
                                        QUrl(QStringLiteral("https://example.org/shop/make_money.html"))}));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(HelpMenuTest, AboutShowsVersionAndSystemInfoListsWhatIsInUse)
{
    frmMain &main = openWithRecorder();
    QMenu *help = main.findChild<QMenu *>(QStringLiteral("mnuHelp"));
    item(*help, "mnuAbout")->trigger();
    auto *about = main.findChild<frmAbout *>(QStringLiteral("frmAbout"));
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->findChild<QLabel *>(QStringLiteral("Lbl_Version"))->text(), QStringLiteral("Version " VANTREL_VERSION));
    EXPECT_TRUE(about->findChild<QLabel *>(QStringLiteral("Lbl_Licence"))->text().contains(QStringLiteral("GNU General Public License")));

    QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("Cmd_SysInfo")), Qt::LeftButton);
    auto *text = about->findChild<QPlainTextEdit *>(QStringLiteral("Txt_SystemInfo"));
    ASSERT_NE(text, nullptr);
    const QStringList lines = text->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString renderer = describeRenderDevice(main.scene().sceneDevice().device());
    // The window's own OpenGL device, as the command line's gl-info names it.
    EXPECT_TRUE(lines.contains(QStringLiteral("OpenGL renderer: ") + renderer)) << lines.join('\n').toStdString();
    EXPECT_TRUE(renderer.contains(QStringLiteral(", OpenGL "))) << renderer.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Qt version: ") + QString::fromLatin1(qVersion())));
    EXPECT_TRUE(lines.contains(QStringLiteral("Data folder: ") + paths->dataFolder()));
    EXPECT_TRUE(lines.contains(QStringLiteral("Work folder: ") + paths->workFolder()));
    EXPECT_TRUE(lines.contains(QStringLiteral("Templates folder: ") + settings.templateFolder(*paths)));
    EXPECT_TRUE(lines.contains(QStringLiteral("Settings file: ") + settings.fileName()));
    EXPECT_TRUE(QFileInfo(settings.fileName()).isAbsolute());
    about->close();
}

TEST_F(HelpMenuTest, ShortcutsPageListsEveryKeyOfTheMainWindow)
{
    frmMain &main = openWithRecorder();
    QFile page(QStringLiteral(VANTREL_BUILD_DATA_DIR "/help/shortcuts.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QStringList keys;
    for (const QAction *action : main.findChildren<QAction *>())
        for (const QKeySequence &key : action->shortcuts())
            keys << key.toString(QKeySequence::PortableText);
    keys.removeDuplicates();
    ASSERT_TRUE(keys.contains(QStringLiteral("F1")));
    QStringList missing;
    for (const QString &key : keys)
        if (!html.contains(QStringLiteral("<kbd>%1</kbd>").arg(key.toHtmlEscaped())))
            missing << key;
    EXPECT_EQ(missing, QStringList());
}

} // namespace
