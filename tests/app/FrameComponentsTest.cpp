// The main window's frame parts on their own: the tool button rule, the registry that
// keeps handler-less items disabled, the menu swap, window tiling, the face panel's drag
// scrolling and the palettes' hide-and-show.
#include "app/frame/CommandRegistry.h"
#include "app/frame/FaceDragScroll.h"
#include "app/frame/MenuBarSwap.h"
#include "app/frame/PaletteVisibility.h"
#include "app/frame/ToolSelection.h"
#include "app/frame/WindowArrangement.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

using Tab = ToolSelection::PaletteTab;

// Records what a press asked of the rest of the program.
struct PressLog {
    int polylines = 0;
    int colorBoxes = 0;
    int textDialogs = 0;
    QList<bool> selectNone;
    QList<Tab> tabs;
    bool toolSettingsChecked = false;
    int toolSettingsShown = 0;
    int toolWhileTextDialog = 0;

    ToolSelection::Hooks hooks(const ToolSelection &tools)
    {
        return {.startPolyline = [this] { ++polylines; },
                .showColorBox = [this] { ++colorBoxes; },
                .showTextDialog = [this, &tools] { ++textDialogs; toolWhileTextDialog = tools.CurrentTool(); },
                .setSelectNoneEnabled = [this](bool on) { selectNone.append(on); },
                .selectPaletteTab = [this](Tab tab) { tabs.append(tab); },
                .showToolSettings = [this] { ++toolSettingsShown; toolSettingsChecked = true; },
                .toolSettingsChecked = [this] { return toolSettingsChecked; }};
    }
};

// Each tool button at positions 9 to 20 makes tool position + 3 current; for example, pressing 17
// makes tool 20 current and picks the Shapes tab. A fresh PressLog is used for every press, so
// each press's hook calls are counted on their own.
TEST(ToolSelection, StartsWithThePointerAndEachToolButtonMakesItsPositionPlusThreeCurrent)
{
    ToolSelection tools;
    // Before any press, tool 12 is current and position 9 is pressed.
    EXPECT_EQ(tools.CurrentTool(), 12);
    EXPECT_EQ(tools.pressedPosition(), 9);
    struct Case {
        int position;
        int tool;
        Tab tab;
    };
    // A Tab::None row means the press must not ask for any palette tab; other rows expect exactly
    // one tab request.
    const Case cases[] = {{9, 12, Tab::None},       {10, 13, Tab::Selection}, {11, 14, Tab::Selection}, {12, 15, Tab::Pen},
                          {13, 16, Tab::Pen},       {14, 17, Tab::None},      {15, 18, Tab::Pen},       {16, 19, Tab::Pen},
                          {17, 20, Tab::Shapes},    {18, 21, Tab::EffectBrush}, {19, 22, Tab::None},    {20, 23, Tab::None}};
    for (const Case &c : cases) {
        PressLog log;
        // Tool settings already count as checked here, so no press in the table may call
        // showToolSettings, and toolSettingsShown must stay 0.
        log.toolSettingsChecked = true;
        // setHooks replaces the previous iteration's hooks. Those captured an earlier PressLog, so
        // without this the counts would land in an old log.
        tools.setHooks(log.hooks(tools));
        tools.pressToolButton(c.position);
        EXPECT_EQ(tools.CurrentTool(), c.tool) << c.position;
        EXPECT_EQ(tools.pressedPosition(), c.position);
        // Every press in the table turns select-none off exactly once.
        EXPECT_EQ(log.selectNone, QList<bool>{false}) << c.position;
        EXPECT_EQ(log.tabs, c.tab == Tab::None ? QList<Tab>{} : QList<Tab>{c.tab}) << c.position;
        EXPECT_EQ(log.toolSettingsShown, 0);
        // The tab flag suppresses the next tab choice until it is cleared. Clearing it here lets
        // every row expect its own tab.
        tools.clearToolsTabSet(); // as the palette's tab handler does
    }
    // Not a tool button.
    tools.pressToolButton(8);
    // Positions 8 and 22 lie outside the table, so the current tool stays 23, left by the last
    // row's position 20.
    tools.pressToolButton(22);
    EXPECT_EQ(tools.CurrentTool(), 23);
}

// Position 21 maps to tool 24, the text tool. Its dialog runs while 24 is current, and afterwards
// the select tool (13, position 10) takes over.
TEST(ToolSelection, TextRunsItsDialogThenTheSelectToolIsCurrentAndPressed)
{
    ToolSelection tools;
    PressLog log;
    tools.setHooks(log.hooks(tools));
    QSignalSpy pressed(&tools, &ToolSelection::pressedPositionChanged);
    tools.pressToolButton(21);
    EXPECT_EQ(log.textDialogs, 1);
    // 21 + 3 = 24 is current only while the dialog hook runs; the hook records it at that moment.
    EXPECT_EQ(log.toolWhileTextDialog, 24);
    EXPECT_EQ(tools.CurrentTool(), 13);
    EXPECT_EQ(tools.pressedPosition(), 10);
    ASSERT_FALSE(pressed.isEmpty());
    // The last pressedPositionChanged signal carries the final position, 10, not the 21 that was
    // pressed.
    EXPECT_EQ(pressed.last().at(0).toInt(), 10);
    // Unlike the plain tool presses, which report false, the text path enables select-none once.
    EXPECT_EQ(log.selectNone, QList<bool>{true});
    EXPECT_TRUE(log.tabs.isEmpty());
}

// Position 16 (tool 19) calls startPolyline on every press, not only the first. The flag is
// cleared between the two presses so only the polyline behaviour is under test.
TEST(ToolSelection, PolylineStartsAfreshOnEveryPressAndColorPickShowsTheColourBox)
{
    ToolSelection tools;
    PressLog log;
    log.toolSettingsChecked = true;
    tools.setHooks(log.hooks(tools));
    tools.pressToolButton(16);
    tools.clearToolsTabSet();
    tools.pressToolButton(16);
    EXPECT_EQ(log.polylines, 2);
    tools.pressToolButton(19);
    EXPECT_EQ(log.colorBoxes, 1);
    // Position 19 maps to tool 22, and pressing it calls showColorBox once.
    EXPECT_EQ(tools.CurrentTool(), 22);
}

// toolSettingsChecked starts false here. The Pen press therefore calls showToolSettings, and that
// hook sets the flag, so later presses see it checked and the count stays at 1.
TEST(ToolSelection, PenWithToolSettingsUncheckedChecksItAndThePaletteTabIsChosenOnceUntilCleared)
{
    ToolSelection tools;
    PressLog log;
    tools.setHooks(log.hooks(tools));
    tools.pressToolButton(12); // Pen
    EXPECT_EQ(log.tabs, QList<Tab>{Tab::Pen});
    EXPECT_EQ(log.toolSettingsShown, 1);
    EXPECT_TRUE(tools.ToolsTabSet());
    // The palette has not reported its tab change yet: the next press leaves the tab.
    tools.pressToolButton(17);
    EXPECT_EQ(log.tabs, QList<Tab>{Tab::Pen});
    tools.clearToolsTabSet();
    tools.pressToolButton(17);
    EXPECT_EQ(log.tabs, (QList<Tab>{Tab::Pen, Tab::Shapes}));
    EXPECT_EQ(log.toolSettingsShown, 1);
}

// With no hooks set, nothing can consume the tab choice, so pressing Pen must leave ToolsTabSet
// false.
TEST(ToolSelection, WithoutAPaletteTheTabFlagIsNotLeftSet)
{
    ToolSelection tools;
    tools.pressToolButton(12);
    EXPECT_FALSE(tools.ToolsTabSet());
    // setCurrentTool changes the tool but leaves the pressed position at 12.
    tools.setCurrentTool(13);
    EXPECT_EQ(tools.CurrentTool(), 13);
    EXPECT_EQ(tools.pressedPosition(), 12);
}

// The registry keeps each tracked action disabled until it has a handler. Forwarded actions take
// their enabled state, their handled state and their trigger from the action they forward to.
TEST(CommandRegistry, ItemsWithoutAHandlerStayDisabledAndAliasesFollowTheirCommand)
{
    CommandRegistry registry;
    QAction unbuilt(QStringLiteral("unbuilt"));
    QAction built(QStringLiteral("built"));
    QAction button(QStringLiteral("button"));
    QAction unbuiltButton(QStringLiteral("unbuilt button"));
    registry.track(&unbuilt);
    EXPECT_FALSE(unbuilt.isEnabled());
    // The registry overrides this enable, because the action has no handler yet.
    unbuilt.setEnabled(true); // an enabling rule that does not know
    EXPECT_FALSE(unbuilt.isEnabled());
    EXPECT_FALSE(registry.isHandled(&unbuilt));

    int runs = 0;
    // Forwarding may come before the target is tracked; the button stays disabled until built gets
    // its handler.
    registry.forward(&button, &built);
    registry.forward(&unbuiltButton, &unbuilt);
    registry.track(&built);
    EXPECT_FALSE(button.isEnabled());
    registry.handle(&built, [&runs] { ++runs; });
    EXPECT_TRUE(built.isEnabled());
    EXPECT_TRUE(button.isEnabled());
    EXPECT_TRUE(registry.isHandled(&button));
    // Triggering the alias runs built's handler.
    button.trigger();
    EXPECT_EQ(runs, 1);
    built.setEnabled(false);
    EXPECT_FALSE(button.isEnabled());
    // Enabling the alias while its command is disabled does not make the trigger run the handler;
    // runs stays at 1.
    button.setEnabled(true);
    button.trigger();
    EXPECT_EQ(runs, 1); // the command said no
    // An alias of a command that has no handler cannot be enabled either.
    unbuiltButton.setEnabled(true);
    EXPECT_FALSE(unbuiltButton.isEnabled());
    EXPECT_FALSE(registry.isHandled(&unbuiltButton));
}

// A plain MDI area with two menu sets, a stand-in image window and a stand-in 3D view.
class MenuSwapTest : public ::testing::Test {
protected:
    // Both menu sets share the Help menu. view is registered as a non-document window, so only
    // image counts as a document window and switches the bar to the Document menus.
    void SetUp() override
    {
        auto *mainMenu = new QMenu(QStringLiteral("Main"), &bar);
        auto *documentMenu = new QMenu(QStringLiteral("Document"), &bar);
        auto *help = new QMenu(QStringLiteral("Help"), &bar);
        swap = new MenuBarSwap(bar, area, {mainMenu, help}, {documentMenu, help});
        view = area.addSubWindow(new QWidget);
        swap->addNonDocumentWindow(view);
        image = area.addSubWindow(new QWidget);
        area.resize(600, 400);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    }

    // Returns the texts of the bar's top-level actions in bar order.
    QStringList titles() const
    {
        QStringList result;
        for (QAction *action : bar.actions())
            result << action->text();
        return result;
    }

    QMenuBar bar;
    QMdiArea area;
    MenuBarSwap *swap = nullptr;
    QMdiSubWindow *view = nullptr;
    QMdiSubWindow *image = nullptr;
};

TEST_F(MenuSwapTest, TheDocumentsMenusShowWhileAnImageWindowIsActive)
{
    area.setActiveSubWindow(view);
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Main"), QStringLiteral("Help")}));
    QSignalSpy changes(swap, &MenuBarSwap::activeDocumentChanged);
    area.setActiveSubWindow(image);
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Document"), QStringLiteral("Help")}));
    EXPECT_EQ(swap->activeDocument(), image);
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last().at(0).value<QMdiSubWindow *>(), image);

    area.setActiveSubWindow(view);
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Main"), QStringLiteral("Help")}));
    EXPECT_EQ(swap->activeDocument(), nullptr);
    EXPECT_EQ(changes.last().at(0).value<QMdiSubWindow *>(), nullptr);

    area.setActiveSubWindow(image);
    // The active document window is deleted. qWait(0) lets the pending activation change reach the
    // swap before the menus are checked.
    delete image;
    image = nullptr;
    QTest::qWait(0);
    EXPECT_FALSE(swap->showsDocumentMenus());
    EXPECT_EQ(titles().first(), QStringLiteral("Main"));
}

// With no frame and no scroll bars, the viewport is exactly 900x600. Three windows then tile as
// rows 600 / 3 = 200 high, or as columns 900 / 3 = 300 wide.
TEST(WindowArrangement, TilesAsFullWidthRowsOrFullHeightColumns)
{
    QMdiArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.resize(900, 600);
    QList<QMdiSubWindow *> windows;
    for (int i = 0; i < 3; ++i) {
        windows << area.addSubWindow(new QWidget);
        windows.last()->resize(150, 120);
    }
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    ASSERT_EQ(area.viewport()->size(), QSize(900, 600));
    // A maximized window must be restored by tiling, as checked after tileRows.
    windows.at(1)->showMaximized();

    WindowArrangement::tileRows(area);
    QList<QRect> rows;
    // Geometries are compared in subWindowList order.
    for (QMdiSubWindow *window : area.subWindowList())
        rows << window->geometry();
    EXPECT_EQ(rows, (QList<QRect>{QRect(0, 0, 900, 200), QRect(0, 200, 900, 200), QRect(0, 400, 900, 200)}));
    EXPECT_FALSE(windows.at(1)->isMaximized());

    WindowArrangement::tileColumns(area);
    QList<QRect> columns;
    for (QMdiSubWindow *window : area.subWindowList())
        columns << window->geometry();
    EXPECT_EQ(columns, (QList<QRect>{QRect(0, 0, 300, 600), QRect(300, 0, 300, 600), QRect(600, 0, 300, 600)}));
}

// A face panel stand-in: a 400-pixel clip frame around a content frame of a given height
// with one step group holding a label and a button.
class DragScrollTest : public ::testing::Test {
protected:
    // The viewport is 400 high. With 586-pixel content the scroll range is 586 - 400 = 186, so
    // contentTop lies between 0 and -186. The step group sits at y 100, with its label at the
    // group's top and the button 50 pixels down.
    void build(int contentHeight)
    {
        clip.setFrameShape(QFrame::NoFrame);
        clip.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *content = new QWidget;
        content->setFixedSize(200, contentHeight);
        group = new QWidget(content);
        group->setGeometry(0, 100, 200, 150);
        label = new QLabel(QStringLiteral("step"), group);
        label->setGeometry(0, 0, 200, 20);
        button = new QPushButton(QStringLiteral("control"), group);
        button->setGeometry(0, 50, 200, 30);
        clip.setWidget(content);
        clip.resize(250, 400);
        drag = new FaceDragScroll(clip, {group});
        clip.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&clip));
        ASSERT_EQ(clip.viewport()->height(), 400);
    }

    // The pointer at a place on the screen; the surface under it may move meanwhile.
    static void send(QWidget *to, QEvent::Type type, QPoint global, Qt::MouseButtons held)
    {
        // Moves carry no button of their own; presses and releases carry the left button. held
        // gives the buttons down at that moment.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // The local point is worked out from the global one at send time, so a surface that
        // scrolls mid-drag still sees the pointer's true place on screen.
        QMouseEvent event(type, QPointF(to->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(to, &event);
    }

    // Press near the surface's top left, move by dy in steps, release.
    void dragOn(QWidget *surface, int dy)
    {
        // The moves go in thirds: for dy = -300 they reach -100, -200 and -300 from start.
        const QPoint start = surface->mapToGlobal(QPoint(5, 5));
        send(surface, QEvent::MouseButtonPress, start, Qt::LeftButton);
        const int steps = 3;
        for (int i = 1; i <= steps; ++i)
            send(surface, QEvent::MouseMove, start + QPoint(0, dy * i / steps), Qt::LeftButton);
        send(surface, QEvent::MouseButtonRelease, start + QPoint(0, dy), Qt::NoButton);
    }

    QScrollArea clip;
    QWidget *group = nullptr;
    QLabel *label = nullptr;
    QPushButton *button = nullptr;
    FaceDragScroll *drag = nullptr;
};

TEST_F(DragScrollTest, DraggingStopsAtTheBottomEdgeGoingUpAndAtTopZeroGoingDown)
{
    build(586);
    EXPECT_EQ(drag->contentTop(), 0);
    // Dragging up by 300 stops at the bottom limit, -186.
    dragOn(clip.viewport(), -300);
    EXPECT_EQ(drag->contentTop(), -186);
    dragOn(clip.viewport(), 300);
    EXPECT_EQ(drag->contentTop(), 0);
    // A part of the way, on a step group, through its label (which passes the mouse on).
    dragOn(label, -50);
    EXPECT_EQ(drag->contentTop(), -50);
    // The drag adds to the current offset: -50 + 20 = -30.
    dragOn(clip.widget(), 20);
    EXPECT_EQ(drag->contentTop(), -30);
    // A press on a control is the control's, not a drag.
    dragOn(button, 100);
    EXPECT_EQ(drag->contentTop(), -30);
    // Moving without the button held does nothing.
    send(clip.viewport(), QEvent::MouseMove, clip.viewport()->mapToGlobal(QPoint(5, 300)), Qt::NoButton);
    EXPECT_EQ(drag->contentTop(), -30);

    // The drag hint is set on the clip frame, on the content and on each step group.
    for (QWidget *surface : {static_cast<QWidget *>(&clip), clip.widget(), group})
        EXPECT_EQ(surface->toolTip(), QStringLiteral("Hold your left mouse button and drag the form surface to move up or down"));
}

TEST_F(DragScrollTest, ContentThatFitsStaysAtTheTopAndTheWheelScrollsTallContent)
{
    // Content 300 high fits in the 400 viewport, so there is nothing to scroll and a drag leaves
    // contentTop at 0.
    build(300);
    dragOn(clip.viewport(), -200);
    EXPECT_EQ(drag->contentTop(), 0);
    clip.widget()->setFixedHeight(586);
    // qWait(0) lets the resize to 586 take effect before the wheel event arrives.
    QTest::qWait(0);
    QWheelEvent wheel(QPointF(10, 10), clip.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(clip.viewport(), &wheel);
    // One notch down (-120) must scroll. The step size is not checked, only that the result stays
    // within 0 to -186.
    EXPECT_LT(drag->contentTop(), 0);
    EXPECT_GE(drag->contentTop(), -186);
}

// The color box is shown but its check is off. When the main window is active again, only palettes
// whose check is on reappear, and focus is given back once per return.
TEST(PaletteVisibility, OtherWindowsHideThePalettesAndComingBackShowsTheCheckedOnes)
{
    QWidget main;
    QWidget dialog;
    QWidget toolSettings;
    QWidget colorBox;
    QAction toolSettingsCheck;
    QAction colorBoxCheck;
    toolSettingsCheck.setCheckable(true);
    colorBoxCheck.setCheckable(true);
    toolSettingsCheck.setChecked(true);
    toolSettings.show();
    colorBox.show();
    QWidget *active = &main;
    int focusGivenBack = 0;
    PaletteVisibility visibility(main, [&focusGivenBack] { ++focusGivenBack; }, [&active] { return active; });
    visibility.addPalette(&toolSettings, &toolSettingsCheck);
    visibility.addPalette(&colorBox, &colorBoxCheck);

    // A palette in front counts as the program's own.
    active = &colorBox;
    visibility.update();
    EXPECT_FALSE(visibility.palettesHidden());
    EXPECT_TRUE(colorBox.isVisible());

    // A null active window stands for no window of this program being active.
    for (QWidget *other : {&dialog, static_cast<QWidget *>(nullptr)}) { // a dialog; another program
        active = other;
        visibility.update();
        EXPECT_TRUE(visibility.palettesHidden());
        EXPECT_FALSE(toolSettings.isVisible());
        EXPECT_FALSE(colorBox.isVisible());
    }
    active = &main;
    visibility.update();
    EXPECT_FALSE(visibility.palettesHidden());
    EXPECT_TRUE(toolSettings.isVisible());
    // colorBox was visible before it was hidden, but its unchecked action keeps it hidden on
    // return.
    EXPECT_FALSE(colorBox.isVisible());
    EXPECT_EQ(focusGivenBack, 1);
    // A second update with main still active neither shows anything nor gives focus back again.
    visibility.update();
    EXPECT_EQ(focusGivenBack, 1);
}

} // namespace
