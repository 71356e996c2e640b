// Image document windows, New Image dialog and rulers: real widgets on the test display,
// real picture files in a temporary folder, ScriptedPrompts answering the boxes.
#include "base/Settings.h"
#include "editor/ImageDocument.h"
#include "editor/RasterLayer.h"
#include "editor/widgets/RulerStrip.h"
#include "editor/widgets/frmImage.h"
#include "editor/widgets/frmNew.h"
#include "imaging/ImageFiles.h"
#include "support/MouseSteps.h"
#include "support/ScriptedPrompts.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

// The store sits in a unique_ptr so it can be created in SetUp, after the stored values are
// cleared.
struct ImageWindowFixture : ::testing::Test {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<SettingsStore> settings;

    void SetUp() override
    {
        // Clears QSettings under these names before any SettingsStore exists, so a rulers choice
        // stored by one test is not read by the next.
        QSettings(QStringLiteral("Vantrel"), QStringLiteral("Vantrel")).clear();
        settings = std::make_unique<SettingsStore>();
    }

    // The rulers choice is written before the window is built, because a new window takes it from
    // the settings, as the toggle test shows.
    std::unique_ptr<frmImage> window(QSize size, bool rulers = false)
    {
        settings->writeBool(SettingKeys::Rulers, rulers);
        auto image = std::make_unique<frmImage>(frmImage::Services{prompts, *settings, dir.path()});
        image->setWindowTitle(QStringLiteral("Image  1"));
        image->newPicture(size, Qt::white);
        image->show();
        // The window is fitted to the picture after it is shown, then the test waits until it is
        // exposed, so sizes and grabs reflect the laid-out window.
        image->FitImageWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(image.get()));
        return image;
    }

    // Saves the picture and opens it, so the window's document has a file and starts in the saved
    // state.
    std::unique_ptr<frmImage> openedWindow(const QImage &picture)
    {
        const QString path = dir.filePath(QStringLiteral("opened.png"));
        EXPECT_TRUE(picture.save(path));
        auto image = std::make_unique<frmImage>(frmImage::Services{prompts, *settings, dir.path()});
        EXPECT_TRUE(image->openPicture(path));
        image->show();
        image->FitImageWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(image.get()));
        return image;
    }
};

TEST_F(ImageWindowFixture, NewPictureFitsTheContentAreaWithoutBars)
{
    struct Case {
        bool rulers;
        QSize content;
    };
    // Without rulers the window is 20 pixels wider and taller than the 350×400 picture; with
    // rulers the fitted size grows further. In both cases the canvas keeps the picture size and
    // both bars stay hidden.
    for (const Case &c : {Case{false, {370, 420}}, Case{true, {433, 475}}}) {
        auto image = window({350, 400}, c.rulers);
        EXPECT_EQ(image->size(), c.content) << c.rulers;
        EXPECT_TRUE(image->horizontalBar().isHidden());
        EXPECT_TRUE(image->verticalBar().isHidden());
        EXPECT_EQ(image->canvas().size(), QSize(350, 400));
        EXPECT_EQ(image->findChild<QWidget *>(QStringLiteral("TopRuler"))->isVisible(), c.rulers);
        EXPECT_EQ(image->findChild<QWidget *>(QStringLiteral("LeftRuler"))->isVisible(), c.rulers);
    }
}

TEST_F(ImageWindowFixture, LargePictureShowsFiveHundredPixelsWithBothBars)
{
    auto image = window({2000, 1500});
    // For a picture larger than 520×520 in both directions, the fitted window stops at 520×520.
    EXPECT_EQ(image->size(), QSize(520, 520));
    QScrollBar &hs = image->horizontalBar();
    QScrollBar &vs = image->verticalBar();
    ASSERT_TRUE(hs.isVisible());
    ASSERT_TRUE(vs.isVisible());
    EXPECT_TRUE(image->findChild<QWidget *>(QStringLiteral("piccorner"))->isVisible());
    // Each bar ranges from 0 to the picture size less the visible canvas. If the canvas were 500
    // wide, the maximum would be 1500 and the page step 751.
    EXPECT_EQ(hs.maximum(), 2000 - image->canvas().width());
    EXPECT_EQ(vs.maximum(), 1500 - image->canvas().height());
    EXPECT_EQ(hs.pageStep(), hs.maximum() / 2 + 1);
    EXPECT_EQ(vs.pageStep(), vs.maximum() / 2 + 1);
    // The bars do not overlap each other or the canvas.
    EXPECT_EQ(image->canvas().width() + vs.width(), 520);
    EXPECT_EQ(hs.width(), 520 - vs.width());
}

TEST_F(ImageWindowFixture, ZoomStaysWithinItsLimitsAndNamesTheFactor)
{
    auto image = window({100, 80});
    QStringList shown;
    // Every zoom text emitted is collected, including repeats sent when the factor is already at a
    // limit.
    QObject::connect(image.get(), &frmImage::zoomTextChanged, [&](const QString &text) { shown << text; });
    for (int i = 0; i < 6; ++i)
        image->ZoomImage(true, 0, 0);
    EXPECT_EQ(image->Factor(), 32.0);
    // Six zoom-ins from 1 give 2, 4, 8, 16, 32 and 32. The last three texts show the factor held
    // at 32 while a text is still sent.
    EXPECT_EQ(shown.mid(3), (QStringList{QStringLiteral("16:1"), QStringLiteral("32:1"), QStringLiteral("32:1")}));
    // At 32× the picture is far larger than the window, so the canvas fills the width beside the
    // vertical bar.
    EXPECT_EQ(image->canvas().width(), image->width() - image->verticalBar().width());

    image->zoomOneToOne();
    EXPECT_EQ(image->Factor(), 1.0);
    EXPECT_EQ(image->ZoomText(), QStringLiteral("1:1"));
    EXPECT_EQ(image->canvas().size(), QSize(100, 80));

    shown.clear();
    for (int i = 0; i < 4; ++i)
        image->ZoomImage(false, 0, 0);
    // Four zoom-outs from 1 give 0.5, 0.25, 0.125 and 0.125, the lower limit.
    EXPECT_EQ(image->Factor(), 0.125);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("1:2"), QStringLiteral("1:4"), QStringLiteral("1:8"), QStringLiteral("1:8")}));
    // The canvas is 100 × 0.125 = 12.5, cut to 12 pixels wide, and 80 × 0.125 = 10 pixels high.
    EXPECT_EQ(image->canvas().size(), QSize(12, 10));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(ImageWindowFixture, ZoomBeyondTheScrollRangeIsRefused)
{
    // 2000 pixels at 16× give a width of 32000; the next step would double it.
    auto image = window({2000, 200});
    for (int i = 0; i < 4; ++i)
        image->ZoomImage(true, 0, 0);
    ASSERT_EQ(image->Factor(), 16.0);
    EXPECT_TRUE(prompts.messages.isEmpty());
    // The refused step leaves the factor and its text at 16 and shows one warning.
    image->ZoomImage(true, 0, 0);
    EXPECT_EQ(image->Factor(), 16.0);
    EXPECT_EQ(image->ZoomText(), QStringLiteral("16:1"));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, frmImage::kZoomLimitText);
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Warning);
    // The bar range still matches the 32000-pixel width at 16×.
    EXPECT_EQ(image->horizontalBar().maximum(), 32000 - image->canvas().width());
}

TEST_F(ImageWindowFixture, ZoomKeepsThePressedPointInPlace)
{
    auto image = window({400, 400});
    // Zooming at x = 300 of a 400-pixel picture doubles it. The horizontal bar moves so that this
    // point stays under the mouse, about three quarters along its range.
    image->ZoomImage(true, 300, 300); // three quarters across
    QScrollBar &hs = image->horizontalBar();
    ASSERT_TRUE(hs.isVisible());
    EXPECT_NEAR(hs.value(), hs.maximum() * 301.0 / 400.0, 1.0);
}

TEST_F(ImageWindowFixture, TheWheelScrollsShiftTurnsItSidewaysAndCtrlZooms)
{
    auto image = window({2000, 1500});
    QScrollBar &hs = image->horizontalBar();
    QScrollBar &vs = image->verticalBar();
    QWidget &canvas = image->canvas();
    auto turn = [&](int notches, Qt::KeyboardModifiers modifiers) {
        // The wheel is sent at canvas point (100, 100), with 120 units of vertical delta per
        // notch.
        const QPointF at(100, 100);
        QWheelEvent wheel(at, canvas.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&canvas, &wheel);
    };
    turn(-2, Qt::NoModifier); // two notches towards the user: down
    // Two notches down give this value and one notch up halves it, so each notch scrolls by
    // down/2.
    const int down = vs.value();
    EXPECT_GT(down, 0);
    EXPECT_EQ(hs.value(), 0);
    turn(1, Qt::NoModifier);
    EXPECT_EQ(vs.value(), down / 2);
    // With Shift the same vertical delta moves the horizontal bar by one notch and leaves the
    // vertical one alone.
    turn(-1, Qt::ShiftModifier);
    EXPECT_EQ(hs.value(), down / 2);
    EXPECT_EQ(vs.value(), down / 2);
    turn(1, Qt::NoModifier);
    turn(1, Qt::NoModifier);
    // Two notches up from down/2 would reach −down/2, so the value is clamped at 0.
    EXPECT_EQ(vs.value(), 0); // stops at the top

    // With Ctrl the wheel zooms instead: one notch up doubles 1 to 2, and two notches down halve
    // it to 0.5.
    turn(1, Qt::ControlModifier);
    EXPECT_EQ(image->Factor(), 2.0);
    turn(-1, Qt::ControlModifier);
    turn(-1, Qt::ControlModifier);
    EXPECT_EQ(image->Factor(), 0.5);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(ImageWindowFixture, CanvasShowsTheScrolledPartPixelForPixel)
{
    // Each image pixel different, so an offset or a smoothed edge shows.
    const QImage picture = noisePicture(600, 600, 7);
    auto image = openedWindow(picture);
    // At factor 2 each picture pixel covers 2×2 canvas pixels.
    image->ZoomImage(true, 0, 0); // factor 2
    image->horizontalBar().setValue(101);
    image->verticalBar().setValue(40);
    const QImage shown = image->canvas().grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_GT(shown.width(), 100);
    for (const QPoint at : {QPoint(0, 0), QPoint(1, 0), QPoint(2, 3), QPoint(57, 91), QPoint(shown.width() - 1, shown.height() - 1)}) {
        // The canvas point plus the scroll offset, halved with integer division, gives the picture
        // pixel. For example (57, 91) maps to ((57+101)/2, (91+40)/2) = (79, 65).
        const QPoint source((at.x() + 101) / 2, (at.y() + 40) / 2);
        EXPECT_EQ(QColor(shown.pixel(at)), QColor(picture.pixel(source))) << at.x() << "," << at.y();
    }
}

TEST_F(ImageWindowFixture, BackgroundEditIsRepaintedAndRulersFollowTheMouse)
{
    auto image = window({200, 200}, true);
    // The pixel is written straight into the background and reported as a 1×1 change, with no step
    // recorded.
    image->document().editBackground().setPixel(20, 30, qRgb(255, 0, 0));
    image->document().backgroundChanged(QRect(20, 30, 1, 1));
    const QImage shown = image->canvas().grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(20, 30)), QColor(Qt::red));

    moveMouse(image->canvas(), QPoint(40, 70));
    // The top ruler's mark adds kLeftWidth to the mouse x of 40, while the left ruler's mark is
    // the mouse y of 70 as it is.
    EXPECT_EQ(image->findChild<RulerStrip *>(QStringLiteral("TopRuler"))->mark(), RulerStrip::kLeftWidth + 40);
    EXPECT_EQ(image->findChild<RulerStrip *>(QStringLiteral("LeftRuler"))->mark(), 70);
}

TEST(RulerMarks, TicksAndNumbersDependOnTheZoom)
{
    struct Case {
        double factor;
        int p;
        bool mark;
        RulerMark::Step step;
        std::optional<QColor> label;
    };
    const QColor green(0, 100, 0);
    // At 1/8 only multiples of 50 get ticks; at 1 and 8 multiples of 5 do, so 7 gets none. Which
    // label colour, if any, depends on step and factor, and no number is drawn at 0 or at the
    // ruler's end, 350.
    const Case cases[] = {
        {0.125, 5, false, {}, {}},
        {0.125, 50, true, RulerMark::Fifty, {}},
        {0.125, 100, true, RulerMark::Hundred, {}},
        {0.25, 100, true, RulerMark::Hundred, QColor(Qt::red)},
        {0.25, 50, true, RulerMark::Fifty, {}},
        {1, 5, true, RulerMark::Five, {}},
        {1, 50, true, RulerMark::Fifty, green},
        {1, 7, false, {}, {}},
        {8, 5, true, RulerMark::Five, QColor(Qt::black)},
        {8, 150, true, RulerMark::Fifty, green},
        {8, 200, true, RulerMark::Hundred, QColor(Qt::red)},
        {8, 0, true, RulerMark::Hundred, {}},   // no number at the start
        {8, 350, true, RulerMark::Fifty, {}},   // nor at the end
    };
    for (const Case &c : cases) {
        // Asks for the mark at position p on a ruler 350 long at the case's factor; an empty
        // result means no tick there.
        const std::optional<RulerMark> mark = rulerMarkAt(c.p, 350, c.factor);
        ASSERT_EQ(mark.has_value(), c.mark) << c.factor << " " << c.p;
        if (!mark)
            continue;
        EXPECT_EQ(mark->step, c.step) << c.factor << " " << c.p;
        EXPECT_EQ(mark->labelColour, c.label) << c.factor << " " << c.p;
    }
}

TEST_F(ImageWindowFixture, RulersToggleResizesTheWindowAndIsRemembered)
{
    auto image = window({350, 400});
    image->setRulersShown(true);
    EXPECT_TRUE(image->rulersShown());
    // Showing rulers adds 33 to the width and 25 to the height of the 370×420 window, while the
    // canvas keeps the picture size.
    EXPECT_EQ(image->size(), QSize(370 + 33, 420 + 25));
    EXPECT_EQ(image->canvas().size(), QSize(350, 400));
    EXPECT_TRUE(settings->readBool(SettingKeys::Rulers, false));

    // A window created afterwards reads the stored choice and starts with rulers shown.
    auto next = std::make_unique<frmImage>(frmImage::Services{prompts, *settings, dir.path()});
    EXPECT_TRUE(next->rulersShown());

    image->setRulersShown(false);
    EXPECT_EQ(image->size(), QSize(370, 420));
    EXPECT_FALSE(settings->readBool(SettingKeys::Rulers, true));
}

TEST_F(ImageWindowFixture, DraggingALayerMovesItAndMarksTheDocumentChanged)
{
    auto image = openedWindow(solidPicture(300, 300, Qt::white));
    ImageDocument &document = image->document();
    ASSERT_TRUE(document.AlreadySaved());
    auto layer = std::make_shared<RasterLayer>();
    layer->setPicture(solidPicture(40, 40, Qt::blue));
    layer->setPosition(20, 20);
    layer->setDimensions(40, 40);
    layer->setOrder(1);
    document.layers().AddLayer(layer);
    // At factor 2 a mouse move of (20, 40) becomes an image move of (10, 20).
    image->ZoomImage(true, 0, 0); // factor 2: mouse pixels are half image pixels

    QWidget &canvas = image->canvas();
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(80, 80)); // image (40, 40)
    EXPECT_EQ(document.layers().selLayer(), layer);
    EXPECT_TRUE(document.AlreadySaved()) << "selecting alone changes nothing";
    moveMouse(canvas, QPoint(100, 120), Qt::LeftButton);
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(100, 120));
    float x = 0;
    float y = 0;
    layer->getPosition(x, y);
    // The layer started at (20, 20) and moved by (10, 20) image pixels, ending at (30, 40).
    EXPECT_FLOAT_EQ(x, 30);
    EXPECT_FLOAT_EQ(y, 40);
    EXPECT_FALSE(document.AlreadySaved());
    EXPECT_TRUE(document.FaceChanged());

    // After the release, moves go nowhere.
    moveMouse(canvas, QPoint(150, 150));
    layer->getPosition(x, y);
    EXPECT_FLOAT_EQ(x, 30);
}

TEST_F(ImageWindowFixture, ClosingAsksOnlyForUnsavedWork)
{
    auto opened = openedWindow(solidPicture(30, 30, Qt::green));
    // An opened, unchanged document closes without any question.
    EXPECT_TRUE(opened->close());
    EXPECT_TRUE(prompts.messages.isEmpty());

    auto image = window({50, 50});
    // Cancel keeps it; Yes whose Save As is cancelled keeps it too.
    prompts.answers = {PromptAnswer::Cancel, PromptAnswer::Yes};
    // Cancel keeps the window. On Yes no file answer is queued, so the Save As dialog is refused
    // and the window stays as well.
    EXPECT_FALSE(image->close());
    EXPECT_FALSE(image->close());
    ASSERT_EQ(prompts.messages.size(), 2);
    const MessageRequest &question = prompts.messages[0];
    EXPECT_EQ(question.text, QStringLiteral("Do you want to save your changes?."));
    EXPECT_EQ(question.title, QStringLiteral("Vantrel - Image  1"));
    EXPECT_EQ(question.icon, PromptIcon::Question);
    EXPECT_EQ(question.buttons, PromptButtons::YesNoCancel);
    // Only the Yes answer opened a file dialog.
    EXPECT_EQ(prompts.fileRequests.size(), 1);

    // Yes with a name: written, then closed, captioned by the file.
    const QString chosen = dir.filePath(QStringLiteral("picture.png"));
    prompts.answers = {PromptAnswer::Yes};
    // Filter 3 turns "picture.png" into "picture.jpg"; that is the file written, and its name then
    // appears in the title and the document.
    prompts.fileAnswers = {FileDialogResult{true, chosen, 3}};
    EXPECT_TRUE(image->close());
    const QString written = dir.filePath(QStringLiteral("picture.jpg"));
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_FALSE(QFileInfo::exists(chosen));
    EXPECT_EQ(image->windowTitle(), QStringLiteral("picture.jpg"));
    EXPECT_EQ(image->document().AFCurfile(), written);
}

TEST_F(ImageWindowFixture, NoClosesUnsavedAndAFailedSaveKeepsTheWindow)
{
    auto image = window({50, 50});
    prompts.answers = {PromptAnswer::Yes};
    // The folder does not exist, so the write fails after the name has been chosen.
    prompts.fileAnswers = {FileDialogResult{true, dir.filePath(QStringLiteral("missing/folder/a.bmp")), 1}};
    EXPECT_FALSE(image->close());
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("An error has ocurred while trying to save the image."));
    // The failed save leaves the document without a file name.
    EXPECT_TRUE(image->document().AFCurfile().isEmpty());

    prompts.answers = {PromptAnswer::No};
    // No closes at once, without opening another file dialog.
    EXPECT_TRUE(image->close());
    EXPECT_EQ(prompts.fileRequests.size(), 1);
}

TEST_F(ImageWindowFixture, UndoOfANewSizeRefitsTheWindow)
{
    auto image = window({100, 80});
    // A larger background refits the window to 320×220, 20 more than the picture in each
    // direction.
    image->document().setBackground(solidPicture(300, 200, Qt::gray));
    EXPECT_EQ(image->size(), QSize(320, 220));
    ASSERT_TRUE(image->document().Backup());
    // Undo restores 100×80 and the window refits to 120×100; Redo brings back the 300×200 canvas.
    image->Undo();
    EXPECT_EQ(image->document().size(), QSize(100, 80));
    EXPECT_EQ(image->size(), QSize(120, 100));
    EXPECT_EQ(image->canvas().size(), QSize(100, 80));
    image->Redo();
    EXPECT_EQ(image->canvas().size(), QSize(300, 200));
}

TEST(NewImageDialog, AcceptsOnlySidesFromOneToThreeThousand)
{
    struct Case {
        QString width;
        QString height;
        bool accepted;
    };
    const Case cases[] = {
        {QStringLiteral("350"), QStringLiteral("400"), true},
        {QStringLiteral("3000"), QStringLiteral("1"), true},
        {QStringLiteral("0"), QStringLiteral("400"), false},
        {QStringLiteral("350"), QStringLiteral("3001"), false},
        {QStringLiteral(""), QStringLiteral("400"), false},
        // Long input does not wrap round to a small size.
        {QStringLiteral("65886"), QStringLiteral("400"), false},
        {QStringLiteral("18446744073709552966"), QStringLiteral("400"), false},
    };
    for (const Case &c : cases) {
        ScriptedPrompts prompts;
        frmNew dialog(prompts);
        // Width and height are typed into the fields, then OK is clicked as a user would.
        dialog.findChild<QLineEdit *>(QStringLiteral("txtPXw"))->setText(c.width);
        dialog.findChild<QLineEdit *>(QStringLiteral("txtPXh"))->setText(c.height);
        dialog.findChild<QPushButton *>(QStringLiteral("Cmd_OK"))->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.width.toStdString();
        if (c.accepted) {
            // Only accepted rows are converted here, so their text always holds a number within
            // range.
            EXPECT_EQ(dialog.imageSize(), QSize(c.width.toInt(), c.height.toInt()));
            EXPECT_TRUE(prompts.messages.isEmpty());
        } else {
            // Each rejected row shows exactly one warning that names the range.
            ASSERT_EQ(prompts.messages.size(), 1) << c.width.toStdString();
            EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Invalid size. Please enter a size between 1 and 3000 pixels."));
            EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Warning);
        }
    }
}

TEST(NewImageDialog, ColourBoxKeepsItsColourWhenTheChoiceIsCancelled)
{
    ScriptedPrompts prompts;
    frmNew dialog(prompts);
    EXPECT_EQ(dialog.colour(), QColor(Qt::white));
    auto *box = dialog.findChild<QPushButton *>(QStringLiteral("Pic_ColorPick"));
    // The first click gets a colour and the second a cancelled choice, which must leave the first
    // colour in place.
    prompts.colourAnswers = {QColor(10, 20, 30), std::nullopt};
    box->click();
    box->click();
    EXPECT_EQ(dialog.colour(), QColor(10, 20, 30));
    EXPECT_EQ(prompts.colourRequests, 2);
    // Typing is digits only.
    auto *width = dialog.findChild<QLineEdit *>(QStringLiteral("txtPXw"));
    // Letters and the minus sign are dropped as they are typed, leaving "12".
    QTest::keyClicks(width, QStringLiteral("1a-2"));
    EXPECT_EQ(width->text(), QStringLiteral("12"));
}

} // namespace
