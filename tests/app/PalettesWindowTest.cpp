// The palettes as the main window runs them: made once, shown by the View items and the
// settings, hidden by their close box and while something else is in front, and the
// tool settings pages working with the image tool bar.
#include "MainWindowFixture.h"
#include "app/frame/DocumentMenus.h"
#include "app/frame/MainMenus.h"
#include "app/frame/ToolSelection.h"
#include "base/Settings.h"
#include "editor/ColourBox.h"
#include "editor/palettes/frmColorBox.h"
#include "editor/palettes/frmTools.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>

namespace {

class PalettesWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        openWindow();
    }

    frmTools &toolSettings() { return window->toolSettingsPalette(); }
    frmColorBox &colorBox() { return window->colorBoxPalette(); }
    QAction &mainItem(bool colorBox)
    {
        return *(colorBox ? window->mainMenus().viewColorBox : window->mainMenus().viewToolSettings);
    }
    QAction &documentItem(bool colorBox)
    {
        return *(colorBox ? window->documentMenus().viewColorBox : window->documentMenus().viewToolSettings);
    }

    // The user picks a page of the tool settings by its tab.
    void clickPage(int page)
    {
        QTabBar *tabs = toolSettings().pages().tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page - 1).center());
    }
};

TEST_F(PalettesWindowTest, BothShowAtStartAsToolWindowsOfTheMainWindowAndTheViewItemsToggleThem)
{
    for (QWidget *palette : {static_cast<QWidget *>(&toolSettings()), static_cast<QWidget *>(&colorBox())}) {
        EXPECT_TRUE(palette->isVisible()) << palette->objectName().toStdString();
        EXPECT_EQ(palette->parentWidget(), window.get());
        EXPECT_TRUE(palette->windowFlags().testFlag(Qt::Tool));
    }
    for (bool isColorBox : {true, false}) {
        QWidget &palette = isColorBox ? static_cast<QWidget &>(colorBox()) : static_cast<QWidget &>(toolSettings());
        QAction &main = mainItem(isColorBox);
        QAction &copy = documentItem(isColorBox);
        ASSERT_TRUE(main.isEnabled());
        ASSERT_TRUE(copy.isEnabled());
        main.trigger();
        EXPECT_FALSE(palette.isVisible());
        EXPECT_FALSE(copy.isChecked());
        // The document's copy runs the main item and takes its check.
        copy.trigger();
        EXPECT_TRUE(main.isChecked());
        EXPECT_TRUE(copy.isChecked());
        EXPECT_TRUE(palette.isVisible());
        copy.trigger();
        EXPECT_FALSE(main.isChecked());
        EXPECT_FALSE(copy.isChecked());
        EXPECT_FALSE(palette.isVisible());

        // The close box hides it and unchecks both items; the palette stays for later.
        main.trigger();
        ASSERT_TRUE(palette.isVisible());
        palette.close();
        EXPECT_FALSE(palette.isVisible());
        EXPECT_FALSE(main.isChecked());
        EXPECT_FALSE(copy.isChecked());
        main.trigger();
        EXPECT_TRUE(palette.isVisible());
    }
}

TEST_F(PalettesWindowTest, StoredChecksDecideWhichShowAtTheNextStart)
{
    mainItem(true).trigger(); // the colour box off
    window->close();
    window.reset();
    EXPECT_FALSE(settings.readBool(SettingKeys::ColorBox, true));
    EXPECT_TRUE(settings.readBool(SettingKeys::SettingsBar, false));
    openWindow();
    EXPECT_FALSE(colorBox().isVisible());
    EXPECT_TRUE(toolSettings().isVisible());
    EXPECT_FALSE(documentItem(true).isChecked());
}

TEST_F(PalettesWindowTest, APageTheUserPicksPressesItsToolButNotWhileTheToolBarChoosesThePage)
{
    ToolSelection &tools = window->tools();
    const struct {
        int page;
        int tool;
    } pages[] = {{frmTools::ShapesPage, 20}, {frmTools::SelectionPage, 13}, {frmTools::EffectBrushPage, 21}, {frmTools::PenPage, 15}};
    for (const auto &p : pages) {
        clickPage(p.page);
        EXPECT_EQ(tools.CurrentTool(), p.tool) << p.page;
        EXPECT_EQ(tools.pressedPosition(), p.tool - 3) << p.page;
        EXPECT_FALSE(tools.ToolsTabSet());
    }

    // Eraser from the tool bar turns the palette to "Pen" without pressing Pen.
    tools.pressToolButton(ToolId::Select - 3);
    ASSERT_EQ(toolSettings().currentPage(), frmTools::SelectionPage);
    tools.pressToolButton(ToolId::Eraser - 3);
    EXPECT_EQ(toolSettings().currentPage(), frmTools::PenPage);
    EXPECT_EQ(tools.CurrentTool(), ToolId::Eraser);
    EXPECT_FALSE(tools.ToolsTabSet());
    // Line needs the page already in front: no change is reported, and the flag must
    // not stay set, or the next page the user picks would press nothing.
    tools.pressToolButton(ToolId::Line - 3);
    EXPECT_EQ(tools.CurrentTool(), ToolId::Line);
    EXPECT_FALSE(tools.ToolsTabSet());
    clickPage(frmTools::ShapesPage);
    EXPECT_EQ(tools.CurrentTool(), ToolId::Shapes);
}

TEST_F(PalettesWindowTest, PenWithToolSettingsUncheckedShowsItOnPen)
{
    clickPage(frmTools::EffectBrushPage);
    mainItem(false).trigger();
    ASSERT_FALSE(toolSettings().isVisible());
    window->tools().pressToolButton(ToolId::Pen - 3);
    EXPECT_TRUE(toolSettings().isVisible());
    EXPECT_EQ(toolSettings().currentPage(), frmTools::PenPage);
    EXPECT_TRUE(mainItem(false).isChecked());
    EXPECT_TRUE(documentItem(false).isChecked());

    // Colour pick shows the colour box the same way.
    mainItem(true).trigger();
    window->tools().pressToolButton(ToolId::ColorPick - 3);
    EXPECT_TRUE(colorBox().isVisible());
    EXPECT_TRUE(documentItem(true).isChecked());
}

TEST_F(PalettesWindowTest, AnotherWindowInFrontHidesBothAndComingBackShowsTheCheckedOnes)
{
    mainItem(true).trigger(); // the colour box unchecked
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(toolSettings().isVisible());

    QDialog other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toolSettings().isVisible(); }));
    EXPECT_FALSE(colorBox().isVisible());

    other.close();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return toolSettings().isVisible(); }));
    EXPECT_FALSE(colorBox().isVisible());

    // Minimised, the palettes go too, back when the window is restored.
    window->showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toolSettings().isVisible(); }));
    window->showNormal();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return toolSettings().isVisible(); }));
}

TEST_F(PalettesWindowTest, TheColourBoxShowsTheMainWindowsColours)
{
    window->colourBox().setColour(ColourBox::Background, QColor(1, 2, 3));
    EXPECT_EQ(colorBox().line(ColourBox::Background).text(), QStringLiteral("R: 1 G: 2 B: 3"));
    prompts.colourAnswers = {QColor(200, 0, 0)};
    QTest::mouseClick(&colorBox().caption(ColourBox::Foreground), Qt::LeftButton);
    EXPECT_EQ(window->colourBox().colour(ColourBox::Foreground), QColor(200, 0, 0));
    toolSettings().slider(2).setValue(7);
    EXPECT_EQ(window->toolSettings().Slider2, 7);
}

} // namespace
