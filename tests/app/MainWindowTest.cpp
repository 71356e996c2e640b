/*
 * Tests of the main window's start and exit: default and restored placement, the View checks kept
 * in settings, the program's icon and title, clearing of work textures, running on without a
 * graphics device, the work folder check, and bringing a saved placement onto the screens. Most
 * tests build a real frmMain on the fixture's temporary folders and cleared settings. They act
 * through actions and widgets found by object name, then read back what closing wrote through a
 * separate QSettings. ScriptedPrompts records each message, so tests check how many were raised
 * and their text and icon.
 */
#include "MainWindowFixture.h"
#include "app/WorkFolderCheck.h"
#include "app/frmMain.h"
#include "app/frmPreferences.h"
#include "scene/CoverScene.h"
#include "app/WindowPlacement.h"
#include "base/AppPaths.h"
#include "base/Settings.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

namespace {

class MainWindowTest : public MainWindowFixture {
protected:
    // Unlike openWindow, this returns the window to the test instead of keeping it in the fixture,
    // so one test can close it and open a second (as at 221). It also always uses the default
    // device.
    std::unique_ptr<frmMain> open()
    {
        auto window = std::make_unique<frmMain>(AppContext{*paths, settings, prompts});
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    // Reads the raw stored value under the Settings/ group, bypassing SettingsStore, so a test
    // sees exactly what closing wrote. A key that was never written reads as an empty string,
    // which the minimized test relies on.
    static QString stored(const QString &key)
    {
        return QSettings(QStringLiteral("Vantrel"), QStringLiteral("Vantrel")).value(QStringLiteral("Settings/") + key).toString();
    }

    // Opening for writing creates an empty file, and QFile closes it when it goes out of scope. A
    // failed open aborts only this helper, not the calling test.
    void touchWorkFile(const QString &name)
    {
        QFile f(paths->workFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

};

// Yields false both for an unchecked action and for a missing one, so a missing name fails the
// expectation instead of crashing.
bool checked(const frmMain &window, const char *name)
{
    const auto *action = window.findChild<QAction *>(QString::fromLatin1(name));
    return action && action->isChecked();
}

} // namespace

TEST_F(MainWindowTest, FirstStartUsesDefaultPlacementAndShowsEverything)
{
    auto window = open();
    const double dpi = window->screen()->logicalDotsPerInchX();
    // The expected rectangle is derived from the default placement at the screen's own logical
    // dpi, so the test holds on any screen density.
    const QRect expected = WindowPlacement{1000, 1000, 6500, 6500}.toPixels(dpi);
    EXPECT_EQ(window->size(), expected.size());
    EXPECT_EQ(window->pos(), expected.topLeft());
    EXPECT_TRUE(checked(*window, "mnuToolbar"));
    EXPECT_TRUE(checked(*window, "mnuColorBox"));
    EXPECT_TRUE(checked(*window, "mnuToolSettings"));
    EXPECT_TRUE(checked(*window, "mnuFaceEditor"));
    // The strip shows the system toolbar; the image toolbar waits for a document.
    auto *strip = window->findChild<QToolBar *>(QStringLiteral("Pic_Toolbar"));
    EXPECT_TRUE(strip->isVisible());
    EXPECT_TRUE(window->findChild<QToolBar *>(QStringLiteral("TB_System"))->isVisible());
    EXPECT_FALSE(window->findChild<QToolBar *>(QStringLiteral("TB2"))->isVisible());
    EXPECT_TRUE(window->findChild<QWidget *>(QStringLiteral("ModelSettings"))->isVisible());
    EXPECT_TRUE(window->AppRunning());
    EXPECT_EQ(window->scene().settings().BackColor, kWhite);
    EXPECT_EQ(window->scene().settings().FloorColor, kWhite);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(MainWindowTest, TheProgramsOwnIconAndNameOnItsWindowsAndPalettes)
{
    auto window = open();
    ASSERT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_EQ(QApplication::windowIcon().cacheKey(), window->windowIcon().cacheKey());
    // Our drawing: a blue box on a transparent ground.
    const QImage icon = window->windowIcon().pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(64, 64));
    EXPECT_EQ(qAlpha(icon.pixel(1, 1)), 0);
    const QRgb side = icon.pixel(45, 38);
    EXPECT_EQ(qAlpha(side), 255);
    EXPECT_GT(qBlue(side), qRed(side) + 50);

    // The 3D view's MDI window and the preferences dialog show the same icon.
    auto *toggle = window->findChild<QPushButton *>(QStringLiteral("Cmd_3DView"));
    ASSERT_NE(toggle, nullptr);
    toggle->click();
    auto *view = window->findChild<QMdiSubWindow *>(QStringLiteral("frm3DPanelWindow"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    frmPreferences preferences({*paths, settings, prompts, {}}, window.get());
    EXPECT_EQ(preferences.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    EXPECT_EQ(preferences.windowTitle(), QStringLiteral("Vantrel Preferences"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vantrel"));

    for (const char *name : {"frmTools", "frmColorBox"}) {
        auto *palette = window->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(palette, nullptr) << name;
        EXPECT_EQ(palette->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey()) << name;
    }
}

TEST_F(MainWindowTest, ClosingSavesChecksAndPlacementWhichTheNextStartRestores)
{
    {
        auto window = open();
        window->findChild<QAction *>(QStringLiteral("mnuToolbar"))->trigger();
        window->findChild<QAction *>(QStringLiteral("mnuColorBox"))->trigger();
        EXPECT_FALSE(window->findChild<QToolBar *>(QStringLiteral("Pic_Toolbar"))->isVisible());
        window->resize(640, 480);
        window->close();
        EXPECT_FALSE(window->AppRunning());
    }
    // Checks are stored as the strings "False" and "True". SettingsBar stays "True" because only
    // the toolbar and colour box items were toggled.
    EXPECT_EQ(stored(QStringLiteral("Toolbar")), QStringLiteral("False"));
    EXPECT_EQ(stored(QStringLiteral("ColorBox")), QStringLiteral("False"));
    EXPECT_EQ(stored(QStringLiteral("SettingsBar")), QStringLiteral("True"));

    auto again = open();
    EXPECT_EQ(again->size(), QSize(640, 480));
    EXPECT_FALSE(checked(*again, "mnuToolbar"));
    EXPECT_FALSE(checked(*again, "mnuColorBox"));
    EXPECT_TRUE(checked(*again, "mnuToolSettings"));
    EXPECT_FALSE(again->findChild<QToolBar *>(QStringLiteral("Pic_Toolbar"))->isVisible());
}

TEST_F(MainWindowTest, ClosingWhileMinimizedKeepsTheSavedPlacement)
{
    settings.writeFloat(SettingKeys::MainLeft, 2000);
    settings.writeFloat(SettingKeys::MainWidth, 9000);
    // Syncing pushes these values to storage before the window reads them at start-up.
    settings.sync();
    auto window = open();
    window->resize(300, 300);
    window->showMinimized();
    window->close();
    EXPECT_EQ(stored(QStringLiteral("MainLeft")).toFloat(), 2000.0f);
    EXPECT_EQ(stored(QStringLiteral("MainWidth")).toFloat(), 9000.0f);
    // A minimized close must write no placement at all: the two seeded keys keep their values, and
    // MainHeight, never seeded, stays absent.
    EXPECT_EQ(stored(QStringLiteral("MainHeight")), QString()); // never written
}

TEST_F(MainWindowTest, WorkTexturesAreClearedAtStartAndExit)
{
    // Stale textures left from an earlier run must be gone once the window has started.
    for (const char *name : {"Texture0.bmp", "Texture1.bmp", "Texture2.bmp"})
        touchWorkFile(QString::fromLatin1(name));
    auto window = open();
    for (const char *name : {"Texture0.bmp", "Texture1.bmp", "Texture2.bmp"})
        EXPECT_FALSE(QFileInfo::exists(paths->workFile(QString::fromLatin1(name)))) << name;

    for (int n = 1; n <= 15; ++n)
        touchWorkFile(QStringLiteral("Texture%1.bmp").arg(n));
    // Screen.bmp is not a texture name, so the exit cleanup must leave it while removing Texture0
    // to Texture15.
    touchWorkFile(QStringLiteral("Screen.bmp"));
    window->close();
    for (int n = 0; n <= 15; ++n)
        EXPECT_FALSE(QFileInfo::exists(paths->workFile(QStringLiteral("Texture%1.bmp").arg(n)))) << n;
    EXPECT_TRUE(QFileInfo::exists(paths->workFile(QStringLiteral("Screen.bmp"))));
}

TEST_F(MainWindowTest, WithoutOpenGLTheProgramSaysSoOnceAndRunsOn)
{
    auto window = std::make_unique<frmMain>(AppContext{*paths, settings, prompts},
                                            [] { return DeviceCreation{nullptr, DeviceFailure::NoGraphics}; });
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, kDeviceNoGraphicsText);
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Critical);
    EXPECT_TRUE(window->AppRunning());
    // The 3D view opens and stays empty; nothing else is reported.
    QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("Cmd_3DView")), Qt::LeftButton);
    // The short wait gives the view a chance to draw. Zero frames and a message count still at one
    // show that opening the view neither draws nor reports again.
    QTest::qWait(50);
    EXPECT_EQ(window->scene().framesDrawn(), 0);
    EXPECT_EQ(prompts.messages.size(), 1);
    window->close();
}

TEST_F(MainWindowTest, StartUpWithoutAUsableWorkFolderSaysSoAndStops)
{
    // A plain file takes the place of a folder, so a work folder beneath it cannot exist. The
    // second lease, on a creatable folder, passes the check and adds no message.
    const QString notAFolder = root.filePath(QStringLiteral("cache"));
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const WorkFolderLease broken(notAFolder + QStringLiteral("/Temp"));
    EXPECT_FALSE(checkWorkFolder(broken, prompts));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Critical);
    EXPECT_EQ(prompts.messages[0].text, kNoWorkFolderText);
    EXPECT_TRUE(prompts.messages[0].detail.contains(notAFolder));

    const WorkFolderLease usable(root.filePath(QStringLiteral("work")));
    EXPECT_TRUE(checkWorkFolder(usable, prompts));
    EXPECT_EQ(prompts.messages.size(), 1);
}

TEST(WindowPlacementOnScreen, AWindowIsBroughtWhereItCanBeSeenWhole)
{
    const QRect left(0, 0, 1280, 1000);     // primary
    const QRect right(1280, 0, 1920, 1160);
    // Worked case: 2900,900 at 600 by 400 overruns the right screen (1280 to 3200 across, 0 to
    // 1160 down). It is pulled back to 3200-600 = 2600 and 1160-400 = 760. With no screen holding
    // it, it goes to 680,600, which is 1280-600 and 1000-400 on the primary.
    const struct {
        QRect saved;
        QList<QRect> screens;
        QRect expected;
    } cases[] = {
        {{100, 80, 600, 400}, {left}, {100, 80, 600, 400}},             // already inside: unchanged
        {{-400, -300, 600, 400}, {left}, {0, 0, 600, 400}},             // partly off: moved in, same size
        {{5000, 4000, 600, 400}, {left, right}, {680, 600, 600, 400}},         // off every screen: primary
        {{200, 100, 3000, 2500}, {left}, {0, 0, 1280, 1000}},           // larger than the screen
        {{2900, 900, 600, 400}, {left, right}, {2600, 760, 600, 400}},  // mostly on the second screen
        {{2900, 900, 600, 400}, {left}, {680, 600, 600, 400}},          // that screen is gone
    };
    for (const auto &c : cases)
        EXPECT_EQ(WindowPlacement::onScreen(c.saved, c.screens), c.expected) << c.saved.x() << "," << c.saved.y();
}

TEST_F(MainWindowTest, APlacementOffEveryScreenOrLargerThanItOpensOnTheScreen)
{
    // The seeded placement lies far off every screen and is wider than any. Only containment in
    // the available geometry is checked, because real screen sizes vary.
    settings.writeFloat(SettingKeys::MainLeft, -200000);
    settings.writeFloat(SettingKeys::MainTop, 300000);
    settings.writeFloat(SettingKeys::MainWidth, 100000);
    settings.writeFloat(SettingKeys::MainHeight, 5000);
    settings.sync();
    auto window = open();
    const QRect available = window->screen()->availableGeometry();
    EXPECT_LE(window->width(), available.width());
    EXPECT_TRUE(available.contains(QRect(window->pos(), window->size()))) << window->pos().x() << "," << window->pos().y();
}

TEST_F(MainWindowTest, TheModelAndThe3DViewsPlaceComeBackAtTheNextStart)
{
    QRect placed;
    {
        openWindow();
        window->resize(1100, 900);
        chooseModel(4);
        open3DView();
        auto *view = find<QMdiSubWindow>(QStringLiteral("frm3DPanelWindow"));
        // Somewhere inside the area other than where it opened.
        view->setGeometry(QRect(view->pos() + QPoint(12, 8), view->size() - QSize(24, 16)));
        placed = view->geometry();
        window->close();
        // Closing and destroying the first window writes CurrentModel and the view's place before
        // they are read and reopened.
        window.reset();
    }
    EXPECT_EQ(stored(QStringLiteral("CurrentModel")), QStringLiteral("4"));

    openWindow();
    EXPECT_EQ(find<QComboBox>(QStringLiteral("Cmb_Models"))->currentIndex(), 4);
    EXPECT_EQ(window->scene().settings().CurrentModel, 4);
    open3DView();
    EXPECT_EQ(find<QMdiSubWindow>(QStringLiteral("frm3DPanelWindow"))->geometry(), placed);
}
