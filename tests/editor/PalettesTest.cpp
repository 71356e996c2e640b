// The tool settings palette and the colour box as the user works them: real widgets,
// real mouse events, the colour dialog answered by ScriptedPrompts.
#include "editor/ColourBox.h"
#include "editor/ModHSL.h"
#include "editor/palettes/ColourChart.h"
#include "editor/widgets/ToolCursors.h"
#include "editor/palettes/frmColorBox.h"
#include "editor/palettes/frmTools.h"
#include "editor/tools/ToolSettings.h"
#include "support/MouseSteps.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

namespace {

template <typename T>
T *child(const QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QColor captionColour(const QLabel &caption)
{
    return caption.palette().color(QPalette::WindowText);
}

QColor barColour(const QWidget &bar)
{
    return bar.palette().color(QPalette::Window);
}

TEST(ToolSettingsPalette, PagesSlidersAndCaptionsAreTheDocumentedOnes)
{
    ToolSettings settings;
    frmTools tools(settings, nullptr);
    EXPECT_EQ(tools.windowTitle(), QStringLiteral("Tool Settings"));
    EXPECT_TRUE(tools.windowFlags().testFlag(Qt::Tool));
    const QTabWidget &pages = tools.pages();
    const QStringList captions{"Pen", "Shapes", "Selection", "Effect Brush"};
    const QStringList tips{"Set pen and eraser options.", "Set prefedined shape options.", "Set selection options.",
                           "Draw filter effects as a brush."};
    ASSERT_EQ(pages.count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pages.tabText(i), captions[i]);
        EXPECT_EQ(pages.tabToolTip(i), tips[i]);
    }

    const struct {
        int number;
        int minimum, maximum, start;
        const char *caption;
        int ToolSettings::*field;
    } sliders[] = {{1, 1, 50, 1, "TIP  WIDTH", &ToolSettings::Slider1},  {2, 1, 50, 1, "DRAW THICKNESS", &ToolSettings::Slider2},
                   {3, 1, 50, 1, "OUTLINE  WIDTH", &ToolSettings::Slider3}, {4, 1, 10, 4, "INTENSITY", &ToolSettings::Slider4},
                   {5, 1, 100, 10, "RADIUS", &ToolSettings::Slider5},      {6, 10, 50, 10, "STEPS", &ToolSettings::Slider6}};
    for (const auto &s : sliders) {
        const QSlider &slider = tools.slider(s.number);
        EXPECT_EQ(slider.objectName(), QStringLiteral("Slider%1").arg(s.number));
        EXPECT_EQ(slider.minimum(), s.minimum) << s.number;
        EXPECT_EQ(slider.maximum(), s.maximum) << s.number;
        EXPECT_EQ(slider.value(), s.start) << s.number;
        EXPECT_EQ(slider.parentWidget()->findChild<QLabel *>(QStringLiteral("Lbl_Slider%1").arg(s.number))->text(),
                  QString::fromLatin1(s.caption));
        // Every step of the slider lands in the record and beside the slider.
        QSlider &moved = tools.slider(s.number);
        moved.setValue(s.maximum - 1);
        EXPECT_EQ(settings.*s.field, s.maximum - 1) << s.number;
        EXPECT_EQ(moved.parentWidget()->findChild<QLabel *>(QStringLiteral("Lbl_Value%1").arg(s.number))->text(),
                  QString::number(s.maximum - 1));
        // As the Home key or a drag to the end moves it.
        moved.triggerAction(QAbstractSlider::SliderToMinimum);
        EXPECT_EQ(settings.*s.field, s.minimum) << s.number;
    }
    EXPECT_EQ(tools.slider(2).toolTip(), QStringLiteral("Draw Thickness"));
    EXPECT_EQ(tools.slider(1).toolTip(), QStringLiteral("Length of Slash or Bar"));
    EXPECT_EQ(tools.slider(3).toolTip(), QStringLiteral("Set outline width."));
}

TEST(ToolSettingsPalette, RoundTipDisablesTheTipWidthAndOptionsWriteTheRecord)
{
    ToolSettings settings;
    settings.effect = EffectKind::AddBlue; // the palette starts on "Brighten" anyway
    settings.Slider5 = 500;                // out of the palette's range: its start instead
    frmTools tools(settings, nullptr);
    EXPECT_EQ(settings.effect, EffectKind::Brighten);
    auto *effect = child<QComboBox>(tools, "Combo2");
    EXPECT_EQ(effect->currentText(), QStringLiteral("Brighten"));
    EXPECT_EQ(effect->toolTip(), QStringLiteral("Please select an effect brush"));
    EXPECT_EQ(settings.Slider5, 10);

    QSlider &tipWidth = tools.slider(1);
    auto *tipCaption = child<QLabel>(tools, "Lbl_Slider1");
    EXPECT_FALSE(tipWidth.isEnabled());
    EXPECT_FALSE(tipCaption->isEnabled());
    auto *tipBar = child<QToolBar>(tools, "TipBar");
    const struct {
        const char *button;
        PenTip tip;
        bool widthEnabled;
    } tips[] = {{"LeftSlash", PenTip::LeftSlash, true},   {"Round", PenTip::Round, false},
                {"RightSlash", PenTip::RightSlash, true}, {"HorizontalBar", PenTip::HorizontalBar, true},
                {"VerticalBar", PenTip::VerticalBar, true}};
    for (const auto &t : tips) {
        child<QAction>(*tipBar, t.button)->trigger();
        EXPECT_EQ(settings.penTip, t.tip) << t.button;
        EXPECT_EQ(tipWidth.isEnabled(), t.widthEnabled) << t.button;
        EXPECT_EQ(tipCaption->isEnabled(), t.widthEnabled) << t.button;
        EXPECT_TRUE(child<QAction>(*tipBar, t.button)->isChecked());
    }

    auto *shapeBar = child<QToolBar>(tools, "ShapeBar");
    for (const auto &[button, kind] : {std::pair{"Oval", ShapeKind::Oval}, std::pair{"Rectangle", ShapeKind::Rectangle},
                                       std::pair{"Circle", ShapeKind::Circle}, std::pair{"Square", ShapeKind::Square}}) {
        child<QAction>(*shapeBar, button)->trigger();
        EXPECT_EQ(settings.shapeKind, kind) << button;
    }

    auto *outline = child<QRadioButton>(tools, "Opt_Outline");
    auto *filled = child<QRadioButton>(tools, "Opt_Filled");
    EXPECT_TRUE(outline->isChecked());
    EXPECT_EQ(filled->toolTip(), QStringLiteral("Fill shape with background color."));
    filled->click();
    EXPECT_TRUE(settings.filled);
    outline->click();
    EXPECT_FALSE(settings.filled);
    auto *copy = child<QRadioButton>(tools, "Opt_CopyAndDrag");
    auto *cut = child<QRadioButton>(tools, "Opt_CutAndDrag");
    EXPECT_EQ(cut->text(), QStringLiteral("CUT AND DRAG"));
    EXPECT_TRUE(copy->isChecked());
    cut->click();
    EXPECT_TRUE(settings.cutAndDrag);
    copy->click();
    EXPECT_FALSE(settings.cutAndDrag);

    effect->setCurrentIndex(3);
    EXPECT_EQ(settings.effect, EffectKind::AddGreen);
}

TEST(ToolSettingsPalette, PagesReportTheirChoiceAndTheCloseBoxOnlyHides)
{
    ToolSettings settings;
    frmTools tools(settings, nullptr);
    tools.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tools));
    QSignalSpy chosen(&tools, &frmTools::pageChosen);
    QTabBar *bar = tools.pages().tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    tools.selectPage(frmTools::ShapesPage);
    tools.selectPage(frmTools::ShapesPage); // already in front: nothing to report
    tools.selectPage(7);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), frmTools::EffectBrushPage);
    EXPECT_EQ(chosen.at(1).at(0).toInt(), frmTools::ShapesPage);
    EXPECT_EQ(frmTools::toolForPage(frmTools::EffectBrushPage), ToolId::ColorWand);
    EXPECT_EQ(frmTools::toolForPage(frmTools::SelectionPage), ToolId::Select);

    QSignalSpy closed(&tools, &PaletteWindow::closeBoxPressed);
    EXPECT_FALSE(tools.close());
    EXPECT_FALSE(tools.isVisible());
    EXPECT_EQ(closed.count(), 1);
}

class ColourBoxPalette : public ::testing::Test {
protected:
    void SetUp() override
    {
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    }

    // Bar, caption and line of one colour agree with the model.
    void expectShown(int index, const QColor &colour)
    {
        EXPECT_EQ(colours.colour(index), colour) << index;
        EXPECT_EQ(barColour(box.bar(index)), colour) << index;
        EXPECT_EQ(captionColour(box.caption(index)), LabelColorFor(colour)) << index;
        EXPECT_EQ(box.line(index).text(), ColourBox::lineText(colour)) << index;
    }

    ColourBox colours;
    ScriptedPrompts prompts;
    frmColorBox box{colours, prompts, nullptr};
};

TEST_F(ColourBoxPalette, StartsBlackWhiteWhiteWithReadableCaptions)
{
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Color Box"));
    EXPECT_EQ(box.bar(0).objectName(), QStringLiteral("TheColor_0"));
    EXPECT_EQ(box.bar(1).objectName(), QStringLiteral("TheColor_1"));
    EXPECT_EQ(box.bar(2).objectName(), QStringLiteral("PicSelColor"));
    EXPECT_EQ(box.caption(0).text(), QStringLiteral("Foreground"));
    EXPECT_EQ(box.line(0).text(), QStringLiteral("R: 0 G: 0 B: 0"));
    EXPECT_EQ(box.line(1).text(), QStringLiteral("R: 255 G: 255 B: 255"));
    EXPECT_EQ(captionColour(box.caption(0)), QColor(Qt::white));
    EXPECT_EQ(captionColour(box.caption(1)), QColor(Qt::black));
    expectShown(2, Qt::white);
    EXPECT_EQ(box.chart().size(), QSize(115, 62));

    // A tool setting the model (colour pick) shows on the bar at once.
    colours.setColour(ColourBox::Foreground, QColor(255, 128, 0));
    expectShown(0, QColor(255, 128, 0));
    EXPECT_EQ(box.line(0).text(), QStringLiteral("R: 255 G: 128 B: 0"));
}

TEST_F(ColourBoxPalette, TheChartSetsCurrentOnMovesAndForegroundOrBackgroundOnPresses)
{
    const QImage &chart = ColourChart::chart();
    ASSERT_EQ(chart.size(), QSize(115, 62));
    // A chart worth picking from: white, black, a pure red and a mid grey are all there.
    EXPECT_EQ(QColor(chart.pixel(0, 0)), QColor(Qt::white));
    EXPECT_EQ(QColor(chart.pixel(0, 61)), QColor(Qt::black));
    EXPECT_EQ(QColor(chart.pixel(0, 30)).red(), 255);
    EXPECT_EQ(QColor(chart.pixel(0, 30)).blue(), 0);
    EXPECT_NEAR(QColor(chart.pixel(114, 31)).red(), 128, 3);

    ColourChart &picker = box.chart();
    // The dropper, as over a picture with the colour-pick tool, not the crosshair.
    EXPECT_EQ(picker.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(picker.cursor().hotSpot(), toolCursor(QStringLiteral("ColorPick")).hotSpot());
    const QPoint dark(40, 50), light(80, 10);
    const QColor darkColour(chart.pixel(dark)), lightColour(chart.pixel(light));
    ASSERT_NE(darkColour, lightColour);
    moveMouse(picker, dark);
    ASSERT_TRUE(QTest::qWaitFor([&] { return colours.colour(ColourBox::Current) == darkColour; }));
    expectShown(2, darkColour);
    EXPECT_EQ(colours.colour(ColourBox::Foreground), QColor(Qt::black));

    // A right click changes the background only.
    QTest::mouseClick(&picker, Qt::RightButton, {}, light);
    expectShown(1, lightColour);
    expectShown(0, Qt::black);
    expectShown(2, lightColour);

    QTest::mouseClick(&picker, Qt::LeftButton, {}, dark);
    expectShown(0, darkColour);
    expectShown(1, lightColour);
    EXPECT_EQ(prompts.colourRequests, 0);
}

TEST_F(ColourBoxPalette, CaptionAndBarOpenTheColourDialogAndCancellingIsSilent)
{
    prompts.colourAnswers = {QColor(10, 20, 30), std::nullopt, QColor(250, 250, 0)};
    QTest::mouseClick(&box.caption(1), Qt::LeftButton);
    expectShown(1, QColor(10, 20, 30));
    QTest::mouseClick(&box.bar(0), Qt::LeftButton, {}, QPoint(box.bar(0).width() - 2, 2)); // cancelled
    expectShown(0, Qt::black);
    QTest::mouseClick(&box.caption(0), Qt::LeftButton);
    expectShown(0, QColor(250, 250, 0));
    EXPECT_EQ(prompts.colourRequests, 3);
    EXPECT_TRUE(prompts.messages.isEmpty());

    // "Current" is only shown.
    QTest::mouseClick(&box.caption(2), Qt::LeftButton);
    QTest::mouseClick(&box.bar(2), Qt::LeftButton);
    EXPECT_EQ(prompts.colourRequests, 3);
    expectShown(2, Qt::white);
}

} // namespace
