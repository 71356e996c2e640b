// The filter browser and the resize dialog on a real image window: controls found by
// name and driven with Qt Test, the document's bytes and history checked afterwards.
#include "base/Settings.h"
#include "editor/FilterBrowserModel.h"
#include "editor/ImageDocument.h"
#include "editor/RasterLayer.h"
#include "editor/widgets/frmFiltBrow.h"
#include "editor/widgets/frmImage.h"
#include "editor/widgets/frmResize.h"
#include "support/ScriptedPrompts.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Shared setup for the dialog tests. Stored settings are reset before each test, and open() builds
// a real image window on a saved picture; the document it returns belongs to that window.
struct DialogFixture : ::testing::Test {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<frmImage> image;

    void SetUp() override
    {
        // Empties the stored settings under this organization and application name, so each test
        // starts with nothing saved from earlier runs.
        QSettings(QStringLiteral("Vantrel"), QStringLiteral("Vantrel")).clear();
        // The store is created only after the clear.
        settings = std::make_unique<SettingsStore>();
    }

    // Saves the picture as opened.png, opens it in a new window, then shows and fits the window
    // and waits until it is on screen. Each call replaces image, so a document reference from an
    // earlier call belongs to a destroyed window and must not be used after the next open.
    ImageDocument &open(const QImage &picture)
    {
        const QString path = dir.filePath(QStringLiteral("opened.png"));
        EXPECT_TRUE(picture.save(path));
        image = std::make_unique<frmImage>(frmImage::Services{prompts, *settings, dir.path()});
        EXPECT_TRUE(image->openPicture(path));
        image->show();
        image->FitImageWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(image.get()));
        return image->document();
    }

    // Looks up a child widget by object name. A missing widget records a failure that names it,
    // and null is returned.
    template <typename T>
    static T *find(const QWidget &dialog, const QString &name)
    {
        T *widget = dialog.findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // The three modifier sliders are named Sl_Modifier_0 to 2, and their frames Frm_Modifier_0 to
    // 2.
    static QSlider *slider(const QWidget &dialog, int i)
    {
        return find<QSlider>(dialog, QStringLiteral("Sl_Modifier_%1").arg(i));
    }
    static QGroupBox *frame(const QWidget &dialog, int i)
    {
        return find<QGroupBox>(dialog, QStringLiteral("Frm_Modifier_%1").arg(i));
    }

    // Replaces a value box's text by typing, as the user does.
    static void type(QSpinBox *box, const QString &text)
    {
        // Focus, select all and Backspace clear the old text first, so the typed keys replace it.
        // Each key goes through the box's own input handling, which is why "12a-" ends up as "12".
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
};

using FilterBrowserTest = DialogFixture;
using ResizeDialogTest = DialogFixture;

// The corner the browser samples: the picture cut to kSampleLimit from 0,0 and converted to
// ARGB32, the format samples are compared in. A 120 x 80 picture comes back whole.
QImage cornerOf(const QImage &picture)
{
    return picture.copy(QRect(QPoint(0, 0), picture.size().boundedTo(FilterBrowserModel::kSampleLimit)))
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST_F(FilterBrowserTest, OpensOnSharpenWithThePlainPictureAndSharpensOnTheFirstMove)
{
    ImageDocument &document = open(noisePicture(700, 400, 1));
    frmFiltBrow browser(document, image.get());
    browser.show();
    // Waits for activation rather than just exposure, since activating the browser resets its
    // sample to the plain picture.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&browser));

    EXPECT_EQ(browser.windowTitle(), QStringLiteral("Filters"));
    EXPECT_EQ(find<QLabel>(browser, QStringLiteral("Label1"))->text(), QStringLiteral("Filter"));
    EXPECT_EQ(find<QLabel>(browser, QStringLiteral("Label2"))->text(), QStringLiteral("Sample"));
    EXPECT_EQ(find<QWidget>(browser, QStringLiteral("Pic_Buffer"))->size(), QSize(300, 300));
    auto *list = find<QListWidget>(browser, QStringLiteral("FiltList"));
    // Ten filters, with Sharpen selected first and Apply as the default button.
    ASSERT_EQ(list->count(), 10);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Sharpen"));
    EXPECT_TRUE(find<QPushButton>(browser, QStringLiteral("cmdApply"))->isDefault());
    // Sharpen shows only the first frame, captioned Intensity, and slider 0 reaches 50.
    EXPECT_TRUE(frame(browser, 0)->isVisible());
    EXPECT_EQ(frame(browser, 0)->title(), QStringLiteral("Intensity"));
    EXPECT_FALSE(frame(browser, 1)->isVisible());
    EXPECT_FALSE(frame(browser, 2)->isVisible());
    EXPECT_EQ(slider(browser, 0)->maximum(), 50);
    EXPECT_EQ(browser.sliderValues(), (ModifierValues{0, 0, 0}));
    // Sharpen at 0 is not the plain picture, yet the opening shows the plain one.
    EXPECT_EQ(browser.sample(), cornerOf(document.PicMerge()));

    // Moving slider 0 recomputes the sample; a separate model on the same source gives the
    // expected bytes.
    slider(browser, 0)->setValue(4);
    FilterBrowserModel model;
    model.setSource(document.PicMerge());
    EXPECT_EQ(browser.sample(), model.sample(FilterKind::Sharpen, {4, 0, 0}));
    EXPECT_NE(browser.sample(), cornerOf(document.PicMerge()));

    // Back to 0 and the sample is Sharpen at 0 again, not an accumulation.
    const QImage atZero = model.sample(FilterKind::Sharpen, {});
    slider(browser, 0)->setValue(0);
    EXPECT_EQ(browser.sample(), atZero);

    // A later activation shows the plain picture again.
    QEvent activate(QEvent::WindowActivate);
    // Sent directly, so the activation reaches the browser even though it is already the active
    // window.
    QCoreApplication::sendEvent(&browser, &activate);
    EXPECT_EQ(browser.sample(), cornerOf(document.PicMerge()));
}

TEST_F(FilterBrowserTest, EachFilterShowsItsModifiersAndSlidersKeepTheirValues)
{
    ImageDocument &document = open(noisePicture(120, 80, 2));
    frmFiltBrow browser(document, image.get());
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    auto *list = find<QListWidget>(browser, QStringLiteral("FiltList"));

    // For each filter: the captions of the visible frames, the ranges of all three sliders (hidden
    // ones included) and the tick intervals of sliders 0 and 1.
    struct Case {
        const char *filter;
        QStringList captions; // of the visible frames, top to bottom
        std::array<ModifierRange, 3> ranges;
        std::array<int, 2> ticks;
    };
    // The cases run in this order, and hidden sliders keep the last range they were given. Emboss,
    // coming after Wave, still reports -15 to 15 and tick 1 on slider 1, while Greyscale, coming
    // after Blur, still has 0 to 50.
    const Case cases[] = {
        {"Blur", {QStringLiteral("Intensity")}, {{{0, 50}, {0, 50}, {-100, 100}}}, {2, 2}},
        {"Greyscale", {}, {{{0, 50}, {0, 50}, {-100, 100}}}, {2, 2}},
        {"Diffuse", {QStringLiteral("Diffuse X"), QStringLiteral("Diffuse Y")}, {{{0, 50}, {0, 50}, {-100, 100}}}, {2, 2}},
        {"Wave",
         {QStringLiteral("Ripple"), QStringLiteral("No. of waves"), QStringLiteral("Depth")},
         {{{0, 1000}, {-15, 15}, {-100, 100}}},
         {50, 1}},
        {"Emboss", {}, {{{0, 50}, {-15, 15}, {-100, 100}}}, {2, 1}},
    };
    for (const Case &c : cases) {
        // Rows follow filterNames(), so a filter's row is its index there.
        list->setCurrentRow(filterNames().indexOf(QLatin1String(c.filter)));
        QStringList shown;
        for (int i = 0; i < 3; ++i)
            if (frame(browser, i)->isVisible())
                shown << frame(browser, i)->title();
        EXPECT_EQ(shown, c.captions) << c.filter;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(slider(browser, i)->minimum(), c.ranges[std::size_t(i)].minimum) << c.filter << i;
            EXPECT_EQ(slider(browser, i)->maximum(), c.ranges[std::size_t(i)].maximum) << c.filter << i;
        }
        EXPECT_EQ(slider(browser, 0)->tickInterval(), c.ticks[0]) << c.filter;
        EXPECT_EQ(slider(browser, 1)->tickInterval(), c.ticks[1]) << c.filter;
    }

    // Wave's values: slider 0 comes back into 0..50 for Sharpen; slider 1, unused there,
    // is still -10 when Wave comes back.
    list->setCurrentRow(int(FilterKind::Wave));
    // 700 lies inside Wave's 0 to 1000 range on slider 0.
    slider(browser, 0)->setValue(700);
    slider(browser, 1)->setValue(-10);
    slider(browser, 2)->setValue(-40);
    list->setCurrentRow(int(FilterKind::Sharpen));
    // Sharpen's 0 to 50 range clamps slider 0 from 700 to 50, while sliders 1 and 2 keep -10 and
    // -40.
    EXPECT_EQ(browser.sliderValues(), (ModifierValues{50, -10, -40}));
    FilterBrowserModel model;
    model.setSource(document.PicMerge());
    // The Sharpen sample matches {50, 0, 0}, so sliders 1 and 2 play no part in it.
    EXPECT_EQ(browser.sample(), model.sample(FilterKind::Sharpen, {50, 0, 0}));
    list->setCurrentRow(int(FilterKind::Wave));
    // Back on Wave, slider 0 stays at the clamped 50 rather than returning to 700.
    EXPECT_EQ(browser.sliderValues(), (ModifierValues{50, -10, -40}));
    EXPECT_EQ(browser.sample(), model.sample(FilterKind::Wave, {50, -10, -40}));
}

TEST_F(FilterBrowserTest, ASmallPictureFillsOnlyTheTopLeftOfTheSampleAndLayersAreLeftOut)
{
    ImageDocument &document = open(noisePicture(120, 80, 3));
    // A red 50 x 50 layer at the top-left, where it would cover the sample if layers were drawn
    // into it.
    auto layer = std::make_shared<RasterLayer>();
    layer->setPicture(solidPicture(50, 50, Qt::red));
    layer->setDimensions(50, 50);
    document.layers().AddLayer(layer);
    frmFiltBrow browser(document, image.get());
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    // A picture smaller than the limit gives a sample of its own size, not padded out to the
    // sample area.
    EXPECT_EQ(browser.sample().size(), QSize(120, 80));
    EXPECT_EQ(browser.sample(), cornerOf(document.PicMerge()));

    // What Pic_Buffer paints: the picture at the top-left, the rest left empty.
    const QImage shown = find<QWidget>(browser, QStringLiteral("Pic_Buffer"))->grab().toImage();
    EXPECT_EQ(shown.pixel(10, 10), document.PicMerge().pixel(10, 10));
    EXPECT_EQ(shown.pixel(119, 79), document.PicMerge().pixel(119, 79));
    EXPECT_EQ(shown.pixel(200, 200), browser.palette().color(QPalette::Window).rgb());
}

TEST_F(FilterBrowserTest, ApplyFiltersTheBackgroundOnceAndCloses)
{
    ImageDocument &document = open(noisePicture(90, 70, 4));
    const QImage before = document.PicMerge().copy();
    const int steps = document.historyCount();
    frmFiltBrow browser(document, image.get());
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    // Diffuse with sliders at 30 and 25; the preview is captured before Apply.
    find<QListWidget>(browser, QStringLiteral("FiltList"))->setCurrentRow(int(FilterKind::Diffuse));
    slider(browser, 0)->setValue(30);
    slider(browser, 1)->setValue(25);
    const QImage previewed = browser.sample();

    // Apply accepts and hides the dialog and adds exactly one history step.
    QTest::mouseClick(find<QPushButton>(browser, QStringLiteral("cmdApply")), Qt::LeftButton);
    EXPECT_EQ(browser.result(), QDialog::Accepted);
    EXPECT_FALSE(browser.isVisible());
    EXPECT_EQ(document.historyCount(), steps + 1);
    EXPECT_FALSE(document.AlreadySaved());
    EXPECT_TRUE(document.FaceChanged());
    // The whole picture fits the sample: Apply gives exactly what was previewed.
    EXPECT_EQ(document.PicMerge().convertToFormat(QImage::Format_ARGB32), previewed);
    ASSERT_TRUE(document.Undo());
    // Undo gives back the exact picture from before Apply.
    EXPECT_EQ(document.PicMerge(), before);
}

TEST_F(FilterBrowserTest, CancelEscapeAndTheCloseBoxLeaveTheDocumentAlone)
{
    ImageDocument &document = open(noisePicture(90, 70, 5));
    const QImage before = document.PicMerge().copy();
    const int steps = document.historyCount();
    // Way 0 clicks Cancel, way 1 presses Escape and way 2 closes the window; a new browser is
    // built each round.
    for (int way = 0; way < 3; ++way) {
        frmFiltBrow browser(document, image.get());
        browser.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&browser));
        find<QListWidget>(browser, QStringLiteral("FiltList"))->setCurrentRow(int(FilterKind::Invert));
        if (way == 0)
            QTest::mouseClick(find<QPushButton>(browser, QStringLiteral("cmdCancel")), Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(&browser, Qt::Key_Escape);
        else
            browser.close();
        EXPECT_EQ(browser.result(), QDialog::Rejected) << way;
        EXPECT_FALSE(browser.isVisible()) << way;
        EXPECT_EQ(document.PicMerge(), before) << way;
        EXPECT_EQ(document.historyCount(), steps) << way;
        // The document was opened from a file and gained no step, so it still counts as saved.
        EXPECT_TRUE(document.AlreadySaved()) << way;
    }
}

TEST_F(ResizeDialogTest, OpensInPixelModeWithTheSizeAndItsLimits)
{
    struct Case {
        QSize size;
        int pixelWidthMax, pixelHeightMax, percentWidthMax, percentHeightMax;
    };
    // The pixel limit is 5000, or the picture's own side if that is larger, and each percentage
    // limit is pixel limit × 100 / side, rounded down. So 351 wide gives 500000 / 351 = 1424, 7
    // high gives 500000 / 7 = 71428, and 6000 wide keeps a 6000 limit and so 100 %.
    const Case cases[] = {
        {{351, 200}, 5000, 5000, 1424, 2500},
        {{3000, 10}, 5000, 5000, 166, 50000},
        {{6000, 7}, 6000, 5000, 100, 71428},
    };
    for (const Case &c : cases) {
        ImageDocument &document = open(solidPicture(c.size.width(), c.size.height(), Qt::blue));
        // The dialog is read straight after construction, without being shown.
        frmResize dialog(document, image.get());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Resize Image"));
        EXPECT_TRUE(find<QRadioButton>(dialog, QStringLiteral("Opt_PixelSize"))->isChecked());
        EXPECT_TRUE(find<QCheckBox>(dialog, QStringLiteral("Chk_Aspect"))->isChecked());
        EXPECT_TRUE(find<QGroupBox>(dialog, QStringLiteral("Frm_PixelSize"))->isEnabled());
        EXPECT_FALSE(find<QGroupBox>(dialog, QStringLiteral("Frm_Percentage"))->isEnabled());
        auto *psWidth = find<QSpinBox>(dialog, QStringLiteral("PSWidth"));
        auto *psHeight = find<QSpinBox>(dialog, QStringLiteral("PSHeight"));
        auto *pWidth = find<QSpinBox>(dialog, QStringLiteral("PWidth"));
        auto *pHeight = find<QSpinBox>(dialog, QStringLiteral("PHeight"));
        EXPECT_EQ(QSize(psWidth->value(), psHeight->value()), c.size);
        EXPECT_EQ(psWidth->maximum(), c.pixelWidthMax);
        EXPECT_EQ(psHeight->maximum(), c.pixelHeightMax);
        EXPECT_EQ(pWidth->maximum(), c.percentWidthMax);
        EXPECT_EQ(pHeight->maximum(), c.percentHeightMax);
        // Both percentage boxes start at 100, even while they are disabled in pixel mode.
        EXPECT_EQ(pWidth->text(), QStringLiteral("100"));
        EXPECT_EQ(pHeight->text(), QStringLiteral("100"));
        EXPECT_EQ(dialog.newSize(), c.size);
    }
}

TEST_F(ResizeDialogTest, FiftyPercentOf351By200Gives176By100InOneStep)
{
    ImageDocument &document = open(noisePicture(351, 200, 6));
    auto layer = std::make_shared<RasterLayer>();
    layer->setPicture(solidPicture(40, 40, Qt::red));
    layer->setDimensions(40, 40);
    document.layers().AddLayer(layer);
    const int steps = document.historyCount();
    // Cleared so that the check after OK shows the resize set the flag.
    document.setFaceChanged(false);
    frmResize dialog(document, image.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    QTest::mouseClick(find<QRadioButton>(dialog, QStringLiteral("Opt_Percentage")), Qt::LeftButton);
    EXPECT_TRUE(find<QGroupBox>(dialog, QStringLiteral("Frm_Percentage"))->isEnabled());
    EXPECT_FALSE(find<QGroupBox>(dialog, QStringLiteral("Frm_PixelSize"))->isEnabled());
    type(find<QSpinBox>(dialog, QStringLiteral("PWidth")), QStringLiteral("50"));
    // With the aspect kept, 50 % in width pulls the height to 50 % as well.
    EXPECT_EQ(find<QSpinBox>(dialog, QStringLiteral("PHeight"))->value(), 50);
    // 351 × 50 % = 175.5, which rounds up to 176; 200 × 50 % = 100.
    EXPECT_EQ(dialog.newSize(), QSize(176, 100));

    QTest::mouseClick(find<QPushButton>(dialog, QStringLiteral("Cmd_OK")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(document.size(), QSize(176, 100));
    EXPECT_EQ(document.historyCount(), steps + 1);
    EXPECT_TRUE(document.FaceChanged());
    EXPECT_FALSE(document.AlreadySaved());
    EXPECT_EQ(image->canvas().size(), QSize(176, 100)); // the window follows the new size
    float width = 0, height = 0;
    layer->getDimensions(width, height);
    // The resize scales only the background; the layer's box stays 40 x 40.
    EXPECT_EQ(QSizeF(width, height), QSizeF(40, 40));
    ASSERT_TRUE(document.Undo());
    // One Undo returns to 351 x 200.
    EXPECT_EQ(document.size(), QSize(351, 200));
}

TEST_F(ResizeDialogTest, PixelBoxesKeepTheAspectAndTakeDigitsOnly)
{
    ImageDocument &document = open(solidPicture(351, 200, Qt::green));
    frmResize dialog(document, image.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto *width = find<QSpinBox>(dialog, QStringLiteral("PSWidth"));
    auto *height = find<QSpinBox>(dialog, QStringLiteral("PSHeight"));
    auto *ok = find<QPushButton>(dialog, QStringLiteral("Cmd_OK"));

    // 702 is twice 351, so the height follows to twice 200, which is 400.
    type(width, QStringLiteral("702"));
    EXPECT_EQ(height->value(), 400);
    type(height, QStringLiteral("101"));
    EXPECT_EQ(width->value(), 177); // 101 * 351 / 200 = 177.255
    // 9000 is past the 5000 limit, so the box shows 5000 and the height follows from 5000, not
    // from 9000.
    type(width, QStringLiteral("9000"));
    EXPECT_EQ(width->text(), QStringLiteral("5000"));
    EXPECT_EQ(height->value(), 2849); // 5000 * 200 / 351 = 2849.0

    type(width, QStringLiteral("12a-"));
    EXPECT_EQ(width->text(), QStringLiteral("12"));
    // An emptied box reads 0, which would make a side 0: OK waits.
    width->selectAll();
    QTest::keyClick(width, Qt::Key_Backspace);
    EXPECT_EQ(width->text(), QStringLiteral("0"));
    // The kept aspect takes the height to 0 as well, and a zero side disables OK.
    EXPECT_EQ(height->value(), 0);
    EXPECT_FALSE(ok->isEnabled());

    // Without the aspect, each box changes on its own: width 30 leaves the height at 0, and OK
    // waits until the height is 20.
    find<QCheckBox>(dialog, QStringLiteral("Chk_Aspect"))->setChecked(false);
    type(width, QStringLiteral("30"));
    EXPECT_EQ(height->value(), 0);
    EXPECT_FALSE(ok->isEnabled());
    type(height, QStringLiteral("20"));
    EXPECT_EQ(width->value(), 30);
    EXPECT_TRUE(ok->isEnabled());
    // Return presses the default button, which resizes the document to 30 x 20.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(document.size(), QSize(30, 20));
}

TEST_F(ResizeDialogTest, PercentagesFollowEachOtherUpToTheOthersMaximum)
{
    // At 3000 x 2000, width may go up to 5000 × 100 / 3000 = 166 % and height up to 5000 × 100 /
    // 2000 = 250 %.
    ImageDocument &document = open(solidPicture(3000, 2000, Qt::green));
    frmResize dialog(document, image.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::mouseClick(find<QRadioButton>(dialog, QStringLiteral("Opt_Percentage")), Qt::LeftButton);
    auto *pWidth = find<QSpinBox>(dialog, QStringLiteral("PWidth"));
    auto *pHeight = find<QSpinBox>(dialog, QStringLiteral("PHeight"));
    // Height may go to 250 %, width only to 166 %; the capped width does not pull the
    // height back.
    type(pHeight, QStringLiteral("200"));
    EXPECT_EQ(pWidth->value(), 166);
    EXPECT_EQ(pHeight->value(), 200);
    // 3000 × 166 % = 4980 and 2000 × 200 % = 4000.
    EXPECT_EQ(dialog.newSize(), QSize(4980, 4000));
    // A zero percentage disables OK, just as a zero pixel side does.
    type(pHeight, QStringLiteral("0"));
    EXPECT_FALSE(find<QPushButton>(dialog, QStringLiteral("Cmd_OK"))->isEnabled());
    // Rejecting leaves the document's size as it was.
    dialog.reject();
    EXPECT_EQ(document.size(), QSize(3000, 2000));
}

TEST_F(ResizeDialogTest, OkWithoutChangesKeepsALargerOpenedPicture)
{
    // 6000 is past 5000, and the width limit rises to 6000, so OK without any edits keeps every
    // byte.
    ImageDocument &document = open(noisePicture(6000, 10, 7));
    const QImage before = document.PicMerge().copy();
    frmResize dialog(document, image.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::mouseClick(find<QPushButton>(dialog, QStringLiteral("Cmd_OK")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(document.PicMerge(), before);
}
