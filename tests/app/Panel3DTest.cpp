// The 3D view panel inside the real main window: real OpenGL (llvmpipe under Xvfb),
// the shipped meshes, controls found by their names and driven like a user would.
#include "MainWindowFixture.h"
#include "app/FacePanel.h"
#include "app/frmMain.h"
#include "base/AppPaths.h"
#include "base/SafeFiles.h"
#include "base/Settings.h"
#include "faces/FaceSlots.h"
#include "faces/widgets/FaceManager.h"
#include "scene/Catalogue.h"
#include "scene/CoverScene.h"
#include "scene/panel/frm3DPanel.h"
#include "scene/widgets/SliderWidget.h"
#include "support/CliRun.h"
#include "support/FullFileSystem.h"
#include "support/PictureFileTags.h"
#include "support/ScriptedPrompts.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QOpenGLWidget>
#include <QScreen>
#include <QSpinBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

#include <sys/stat.h>

namespace {

class Panel3DTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        openWindow();
        ASSERT_TRUE(prompts.messages.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    }

    SliderWidget *slider(int i) const { return find<SliderWidget>(QStringLiteral("Pic_Slider_%1").arg(i)); }
    QLineEdit *numberBox(int i) const { return find<QLineEdit>(QStringLiteral("Txt_ControlFactor_%1").arg(i)); }
    SceneSettings &scene() { return window->scene().settings(); }

    QMdiSubWindow *viewWindow() const { return find<QMdiSubWindow>(QStringLiteral("frm3DPanelWindow")); }
    QString toggleCaption() const { return find<QPushButton>(QStringLiteral("Cmd_3DView"))->text(); }

    // Maximises the main window. Without a window manager (bare Xvfb) nobody answers the
    // request, so the window takes the screen's available area itself, as one would.
    void maximiseMainWindow()
    {
        window->showMaximized();
        const QRect available = window->screen()->availableGeometry();
        if (!QTest::qWaitFor([&] { return window->frameGeometry().width() >= available.width() - 8; }, 1000))
            window->setGeometry(available);
        QTest::qWait(50);
        ASSERT_GE(window->width(), available.width() - 16);
    }

    // The 3D view's window lies wholly inside the MDI area's visible part, and its
    // viewport is on screen with room to draw.
    void expectViewFullyInside()
    {
        const QWidget *area = find<QMdiArea>(QStringLiteral("MDIArea"))->viewport();
        QMdiSubWindow *sub = viewWindow();
        EXPECT_TRUE(sub->isVisible());
        EXPECT_TRUE(area->rect().contains(sub->geometry()))
            << "area " << area->width() << "x" << area->height() << ", view at " << sub->x() << "," << sub->y() << " "
            << sub->width() << "x" << sub->height();
        const QWidget *viewport = find<QWidget>(QStringLiteral("Pic_Viewport"));
        EXPECT_TRUE(viewport->isVisible());
        EXPECT_GE(viewport->width(), 100);
        const QRect onArea(viewport->mapTo(area, QPoint(0, 0)), viewport->size());
        EXPECT_TRUE(area->rect().contains(onArea));
    }

    void typeInto(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

};

} // namespace

TEST_F(Panel3DTest, UniformScalingRefusesAStepThatWouldLeaveARange)
{
    open3DView();
    // Last values X = 1, Y = 1.5: moving X to 1.5 would need Y = 2.25, above 2.
    for (int i : {0, 1, 2}) {
        const float v = i == 1 ? 1.5f : 1.0f;
        slider(i)->setValue(v);
        slider(i)->setLastValue(v);
        window->panel().ApplySlider(i);
    }
    slider(0)->setValue(1.5f);
    window->panel().SliderChanged(0);
    EXPECT_EQ(slider(0)->value(), 1.0f);
    EXPECT_EQ(scene().ScaleX, 1.0f);
    EXPECT_EQ(scene().ScaleY, 1.5f);
    EXPECT_EQ(scene().ScaleZ, 1.0f);

    // A step that fits moves all three in proportion.
    slider(0)->setValue(1.2f);
    window->panel().SliderChanged(0);
    EXPECT_FLOAT_EQ(scene().ScaleX, 1.2f);
    EXPECT_FLOAT_EQ(scene().ScaleY, 1.8f);
    EXPECT_FLOAT_EQ(scene().ScaleZ, 1.2f);
}

TEST_F(Panel3DTest, NumberBoxesRestoreLettersAndClampNumbers)
{
    open3DView();
    const float zoom = scene().CameraZoom;
    typeInto(numberBox(9), QStringLiteral("abc"));
    EXPECT_EQ(numberBox(9)->text(), QString::number(zoom));
    EXPECT_EQ(scene().CameraZoom, zoom);
    typeInto(numberBox(9), QStringLiteral("100"));
    EXPECT_EQ(scene().CameraZoom, -250.0f);
    EXPECT_EQ(numberBox(9)->text(), QStringLiteral("-250"));
    typeInto(numberBox(3), QStringLiteral("-42.5"));
    EXPECT_EQ(scene().LightX, -42.5f);
}

TEST_F(Panel3DTest, AMouseClickOnASliderChangesTheSceneAndTheFrame)
{
    open3DView();
    const int before = window->scene().framesDrawn();
    SliderWidget *rotation = slider(16);
    // A right click jumps the value to the pointer: the far right end is the maximum.
    QTest::mousePress(rotation, Qt::RightButton, {}, QPoint(rotation->width() - 1, rotation->height() / 2));
    QTest::qWait(30);
    QTest::mouseRelease(rotation, Qt::RightButton, {}, QPoint(rotation->width() - 1, rotation->height() / 2));
    EXPECT_GT(scene().ModelRotX, 150.0f);
    EXPECT_EQ(numberBox(16)->text(), QString::number(double(scene().ModelRotX), 'g', 7));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->scene().framesDrawn() > before; }, 5000));
}

TEST_F(Panel3DTest, ClosingAndReopeningKeepsEverySlider)
{
    open3DView();
    typeInto(numberBox(7), QStringLiteral("123"));
    typeInto(numberBox(13), QStringLiteral("200"));
    auto *subWindow = find<QMdiSubWindow>(QStringLiteral("frm3DPanelWindow"));
    subWindow->close();
    EXPECT_FALSE(subWindow->isVisible());
    EXPECT_EQ(find<QPushButton>(QStringLiteral("Cmd_3DView"))->text(), FacePanel::kView3DCaption);
    open3DView();
    EXPECT_EQ(slider(7)->value(), 123.0f);
    EXPECT_EQ(slider(13)->value(), 200.0f);
    EXPECT_EQ(scene().CameraX, 123.0f);
}

TEST_F(Panel3DTest, HidingTheFloorDisablesReflectAndKeepsItsCheck)
{
    open3DView();
    auto *visible = find<QCheckBox>(QStringLiteral("Chk_ViewFloor"));
    auto *reflect = find<QCheckBox>(QStringLiteral("Chk_Reflections"));
    ASSERT_TRUE(reflect->isChecked());
    visible->click();
    EXPECT_FALSE(scene().FloorVisible);
    EXPECT_FALSE(reflect->isEnabled());
    EXPECT_TRUE(reflect->isChecked());
    EXPECT_TRUE(scene().Reflect);
}

TEST_F(Panel3DTest, DefaultSettingsRestoreTheModelsTable)
{
    open3DView();
    typeInto(numberBox(9), QStringLiteral("-700"));
    typeInto(numberBox(13), QStringLiteral("100"));
    typeInto(numberBox(24), QStringLiteral("5"));
    find<QPushButton>(QStringLiteral("Cmd_Default"))->click();
    EXPECT_EQ(scene().CameraZoom, -250.0f);
    EXPECT_EQ(scene().CameraRotX, -15.0f);
    EXPECT_EQ(scene().ScaleX, 0.875f);
    EXPECT_EQ(scene().ShadowStrength, 0);
    EXPECT_EQ(scene().ShadowSmooth, 77);
    EXPECT_EQ(numberBox(9)->text(), QStringLiteral("-250"));
}

TEST_F(Panel3DTest, ModelsShowTheirOwnParameterSliders)
{
    open3DView();
    chooseModel(4); // "CD Cover"
    EXPECT_TRUE(slider(19)->isVisible());
    EXPECT_TRUE(slider(20)->isVisible());
    EXPECT_FALSE(slider(21)->isVisible());
    EXPECT_EQ(slider(19)->value(), -143.0f);
    EXPECT_EQ(slider(20)->value(), 47.0f);
    EXPECT_EQ(scene().ModelParams[0], -143.0f);

    chooseModel(8); // "Books in a box"
    const float expected[] = {4, 20, 30, 25, 40};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(slider(19 + i)->isVisible()) << i;
        EXPECT_EQ(slider(19 + i)->value(), expected[i]) << i;
        EXPECT_EQ(scene().ModelParams[i], expected[i]) << i;
    }
    chooseModel(0);
    EXPECT_FALSE(slider(19)->isVisible());
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Panel3DTest, SwitchingToFewerFacesLeavesTheNewModelsFaces)
{
    chooseModel(8);
    auto *faces = find<FaceManager>(QStringLiteral("FM_Faces"));
    EXPECT_EQ(faces->count(), 11);
    ASSERT_TRUE(window->faceSlots().setFace(1, solidPicture(40, 30, Qt::red), QStringLiteral("Face1.png")).ok());
    ASSERT_TRUE(window->faceSlots().setFace(11, solidPicture(40, 30, Qt::red), QStringLiteral("Face11.png")).ok());
    chooseModel(0);
    ASSERT_EQ(faces->count(), 2);
    EXPECT_EQ(faces->faceCaption(1), QStringLiteral("Front"));
    EXPECT_EQ(faces->faceCaption(2), QStringLiteral("Spine"));
    EXPECT_EQ(faces->GetFaceCaptionWidth(1), 350);
    EXPECT_EQ(faces->GetFaceCaptionHeight(1), 400);
    EXPECT_EQ(faces->GetFaceCaptionWidth(2), 100);
    EXPECT_EQ(faces->GetFaceCaptionHeight(2), 400);
    auto *front = find<QWidget>(QStringLiteral("Img_Face_1"));
    auto *spine = find<QWidget>(QStringLiteral("Img_Face_2"));
    EXPECT_EQ(front->size(), QSize(88, 100)); // 87.5 in whole pixels
    EXPECT_EQ(spine->size(), QSize(25, 100));
    EXPECT_FALSE(faces->GetFaceImage(1).isNull()); // pictures survive a model change
    EXPECT_EQ(window->faceSlots().pictureName(1), QStringLiteral("Face1.png"));
    EXPECT_FALSE(QFileInfo::exists(window->faceSlots().workTexture(11))); // a removed face takes its texture along
}

TEST_F(Panel3DTest, SavingWritesTheFormatOfTheChosenFilterAndTheSameStillTwice)
{
    open3DView();
    const QString typed = root.filePath(QStringLiteral("shot.jpg"));
    prompts.fileAnswers.push_back({true, typed, 2}); // PNG filter
    find<QPushButton>(QStringLiteral("Cmd_New"))->click();
    ASSERT_EQ(prompts.fileRequests.size(), 1);
    EXPECT_EQ(prompts.fileRequests[0].title, QStringLiteral("Save As"));
    EXPECT_EQ(prompts.fileRequests[0].filterIndex, 3);
    const QString png = root.filePath(QStringLiteral("shot.png"));
    QImageReader reader(png);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage first = reader.read();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(500, 500));
    EXPECT_FALSE(QFile::exists(typed));
    EXPECT_EQ(window->panel().windowTitle(), QStringLiteral("shot.png"));
    EXPECT_FALSE(QFile::exists(paths->workFile(QStringLiteral("Screen.bmp"))));

    prompts.fileAnswers.push_back({true, root.filePath(QStringLiteral("again")), 2});
    find<QPushButton>(QStringLiteral("Cmd_New"))->click();
    const QImage second = QImageReader(root.filePath(QStringLiteral("again.png"))).read();
    EXPECT_EQ(maxChannelDifference(first, second), 0);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(Panel3DTest, ReplacingIsAskedForTheFileActuallyWritten)
{
    open3DView();
    // "shot1.png" typed with the JPEG filter writes shot1.jpg: that is the file to ask about.
    const QString typed = root.filePath(QStringLiteral("shot1.png"));
    const QString written = root.filePath(QStringLiteral("shot1.jpg"));
    ASSERT_TRUE(writeFileAtomically(written, "old jpeg"));
    const auto save = [&](PromptAnswer answer) {
        prompts.messages.clear();
        prompts.fileAnswers.push_back({true, typed, 3});
        prompts.answers.push_back(answer);
        find<QPushButton>(QStringLiteral("Cmd_New"))->click();
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages[0].buttons, PromptButtons::YesNo);
        EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("shot1.jpg already exists.")))
            << prompts.messages[0].text.toStdString();
        EXPECT_EQ(prompts.messages[0].detail, written);
    };
    save(PromptAnswer::No);
    QFile kept(written);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old jpeg"));
    kept.close();
    EXPECT_FALSE(QFile::exists(typed));

    save(PromptAnswer::Yes);
    EXPECT_EQ(QImageReader(written).format(), QByteArray("jpeg"));
    EXPECT_FALSE(QFile::exists(typed));

    // A name nobody has used is written without a question.
    prompts.messages.clear();
    prompts.fileAnswers.push_back({true, root.filePath(QStringLiteral("fresh.png")), 3});
    find<QPushButton>(QStringLiteral("Cmd_New"))->click();
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("fresh.jpg"))));
}

TEST_F(Panel3DTest, EachDialogStartsInTheFolderLastUsedWithItKeptInTheSettings)
{
    open3DView();
    // Fresh settings: somewhere of the user's, not the process's working folder.
    prompts.fileAnswers.push_back({});
    find<QPushButton>(QStringLiteral("Cmd_New"))->click();
    ASSERT_EQ(prompts.fileRequests.size(), 1);
    const QString first = prompts.fileRequests[0].folder;
    EXPECT_TRUE(QFileInfo(first).isDir()) << first.toStdString();
    EXPECT_NE(QDir(first), QDir::current());

    const QString shots = root.filePath(QStringLiteral("shots"));
    ASSERT_TRUE(QDir().mkpath(shots));
    prompts.fileAnswers.push_back({true, shots + QStringLiteral("/a.jpg"), 3});
    find<QPushButton>(QStringLiteral("Cmd_New"))->click();
    prompts.fileAnswers.push_back({});
    find<QPushButton>(QStringLiteral("Cmd_New"))->click();
    ASSERT_EQ(prompts.fileRequests.size(), 3);
    EXPECT_EQ(prompts.fileRequests[2].folder, shots);
    // The next run finds it in the settings store.
    EXPECT_EQ(SettingsStore().readText(QStringLiteral("LastFolderSaveImage"), QString()), shots);

    // The floor texture's dialog is another kind: it keeps its own folder.
    prompts.fileAnswers.push_back({});
    find<QPushButton>(QStringLiteral("Cmd_FloorTexture"))->click();
    ASSERT_EQ(prompts.fileRequests.size(), 4);
    EXPECT_EQ(prompts.fileRequests[3].title, QStringLiteral("Open"));
    EXPECT_NE(prompts.fileRequests[3].folder, shots);
}

TEST_F(Panel3DTest, ASmoothThatCannotCaptureTheViewSaysWhy)
{
    open3DView();
    const QString screen = paths->workFile(QStringLiteral("Screen.bmp"));
    ASSERT_TRUE(QDir().mkpath(screen)); // a folder where the capture goes: nothing can be written
    find<QPushButton>(QStringLiteral("Cmd_2D"))->click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Critical);
    EXPECT_TRUE(prompts.messages[0].detail.contains(screen)) << prompts.messages[0].detail.toStdString();
}

TEST_F(Panel3DTest, AFailedSaveSaysWhyAndLeavesTheOldPictureOrFifo)
{
    open3DView();
    const UnwritableTargets targets(root.path(), QStringLiteral("shot.png"));
    for (const auto &target : targets.targets()) {
        prompts.messages.clear();
        prompts.fileAnswers.push_back({true, target.path, 2});
        prompts.answers.push_back(PromptAnswer::Yes); // replace what is there
        find<QPushButton>(QStringLiteral("Cmd_New"))->click();
        ASSERT_EQ(prompts.messages.size(), 2) << target.path.toStdString();
        EXPECT_EQ(prompts.messages[0].buttons, PromptButtons::YesNo);
        EXPECT_EQ(prompts.messages[1].text, QStringLiteral("An error has ocurred while trying to save the image."));
        EXPECT_TRUE(prompts.messages[1].detail.contains(target.reason)) << prompts.messages[1].detail.toStdString();
    }
    targets.expectUntouched();
    if (!targets.hasFullDisk())
        GTEST_SKIP() << "full disk case: " << targets.skipReason().toStdString();
}

TEST_F(Panel3DTest, AnIdleViewDrawsNoFrames)
{
    open3DView();
    const int settled = window->scene().framesDrawn();
    QTest::qWait(200);
    EXPECT_EQ(window->scene().framesDrawn(), settled);
    typeInto(numberBox(3), QStringLiteral("10"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->scene().framesDrawn() > settled; }, 5000));
}

TEST_F(Panel3DTest, FramesAreOpaqueEvenWhereAMaterialIsTransparent)
{
    open3DView();
    chooseModel(5); // "Special Report": its rings have a material alpha of 0
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->scene().needsFrame(); }, 10000));
    const QImage frame = window->scene().lastFrame();
    ASSERT_FALSE(frame.isNull());
    bool opaque = true;
    for (int y = 0; y < frame.height() && opaque; ++y)
        for (int x = 0; x < frame.width() && opaque; ++x)
            opaque = qAlpha(frame.pixel(x, y)) == 255;
    EXPECT_TRUE(opaque);
}

TEST_F(Panel3DTest, TheViewOpensWhollyInsideTheWindowAreaAtTheStartSizeAndMaximised)
{
    // Fresh settings: the main window has its small first-start size.
    open3DView();
    expectViewFullyInside();
    EXPECT_EQ(toggleCaption(), FacePanel::kBackTo2DCaption);

    // Back to 2D, maximise, 3D again: placed in the larger area, not left where it was.
    find<QPushButton>(QStringLiteral("Cmd_3DView"))->click();
    EXPECT_FALSE(viewWindow()->isVisible());
    maximiseMainWindow();
    open3DView();
    expectViewFullyInside();

    // And back to the normal size: the window fits again.
    find<QPushButton>(QStringLiteral("Cmd_3DView"))->click();
    window->showNormal();
    window->resize(window->minimumSizeHint().expandedTo(QSize(500, 400)));
    QTest::qWait(50);
    open3DView();
    expectViewFullyInside();
}

TEST_F(Panel3DTest, AMainWindowMaximisedBeforeTheFirstToggleShowsTheWholeView)
{
    maximiseMainWindow();
    open3DView();
    expectViewFullyInside();
}

TEST_F(Panel3DTest, TheToggleCaptionFollowsWhatIsOnScreen)
{
    auto *toggle = find<QPushButton>(QStringLiteral("Cmd_3DView"));
    open3DView();
    ASSERT_TRUE(viewWindow()->isVisible());
    EXPECT_EQ(toggle->text(), FacePanel::kBackTo2DCaption);

    // Maximising and restoring the view's own window keeps it open and the caption too.
    viewWindow()->showMaximized();
    QTest::qWait(20);
    EXPECT_TRUE(viewWindow()->isVisible());
    EXPECT_EQ(toggle->text(), FacePanel::kBackTo2DCaption);
    viewWindow()->showNormal();
    QTest::qWait(20);
    EXPECT_TRUE(viewWindow()->isVisible());
    EXPECT_EQ(toggle->text(), FacePanel::kBackTo2DCaption);

    // "Back to 2D mode" closes the view.
    toggle->click();
    EXPECT_FALSE(viewWindow()->isVisible());
    EXPECT_EQ(toggle->text(), FacePanel::kView3DCaption);
    QTest::qWait(20);
    EXPECT_FALSE(viewWindow()->isVisible());

    // Closed from its own button while maximised: the caption follows too, and the next
    // toggle opens it again.
    open3DView();
    viewWindow()->showMaximized();
    find<QPushButton>(QStringLiteral("Cmd_Close"))->click();
    EXPECT_FALSE(viewWindow()->isVisible());
    EXPECT_EQ(toggle->text(), FacePanel::kView3DCaption);
    toggle->click();
    EXPECT_TRUE(viewWindow()->isVisible());
    EXPECT_EQ(toggle->text(), FacePanel::kBackTo2DCaption);
}

TEST_F(Panel3DTest, TypedScaleValuesScaleUniformlyAndTheNextDragStartsFromThem)
{
    open3DView();
    for (int i : {0, 1, 2}) {
        slider(i)->setValue(1.0f);
        slider(i)->setLastValue(1.0f);
        window->panel().ApplySlider(i);
    }
    typeInto(numberBox(0), QStringLiteral("1.5"));
    EXPECT_FLOAT_EQ(scene().ScaleX, 1.5f);
    EXPECT_FLOAT_EQ(scene().ScaleY, 1.5f);
    EXPECT_FLOAT_EQ(scene().ScaleZ, 1.5f);
    EXPECT_EQ(numberBox(1)->text(), QStringLiteral("1.5"));

    // A right click on X's track jumps X; Y and Z follow from 1.5, not from 1.
    SliderWidget *x = slider(0);
    const QPoint at(int(x->slider().pixelOf(1.2f)), x->height() / 2);
    QTest::mouseClick(x, Qt::RightButton, {}, at);
    const float jumped = scene().ScaleX;
    EXPECT_NEAR(jumped, 1.2f, 0.02f);
    EXPECT_FLOAT_EQ(scene().ScaleY, jumped);
    EXPECT_FLOAT_EQ(scene().ScaleZ, jumped);

    // A typed value that would take another axis out of its range is refused whole.
    typeInto(numberBox(1), QStringLiteral("0.06")); // X and Z would need 0.06, below 0.1
    EXPECT_FLOAT_EQ(scene().ScaleY, jumped);
    EXPECT_EQ(numberBox(1)->text(), QString::number(double(jumped), 'g', 7));
    EXPECT_FLOAT_EQ(scene().ScaleX, jumped);
}

TEST_F(Panel3DTest, KeysAndTheWheelMoveAFocusedSliderAndItsNumberBox)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    open3DView();
    SliderWidget *light = slider(3); // steps 5 / 1
    light->setFocus();
    ASSERT_TRUE(light->hasFocus());
    const float start = scene().LightX;
    QTest::keyClick(light, Qt::Key_Right);
    EXPECT_EQ(scene().LightX, start + 1);
    QTest::keyClick(light, Qt::Key_PageDown);
    EXPECT_EQ(scene().LightX, start - 4);
    QWheelEvent notch(QPointF(5, 5), light->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(light, &notch);
    EXPECT_EQ(scene().LightX, start + 1);
    EXPECT_EQ(numberBox(3)->text(), QString::number(double(scene().LightX), 'g', 7));

    // With uniform scaling the keys move all three scale sliders.
    const float y = scene().ScaleY / scene().ScaleX;
    slider(0)->setFocus();
    QTest::keyClick(slider(0), Qt::Key_PageUp);
    QTest::keyClick(slider(0), Qt::Key_PageUp);
    EXPECT_NEAR(scene().ScaleY / scene().ScaleX, y, 1e-5);
    EXPECT_EQ(numberBox(1)->text(), QString::number(double(scene().ScaleY), 'g', 7));
}

TEST_F(Panel3DTest, ResetButtonsKeepTheirCaptionsAndModelActionsSayWhatTheyMove)
{
    auto reset = [&](int i) { return find<QPushButton>(QStringLiteral("Cmd_Center_%1").arg(i)); };
    EXPECT_EQ(reset(0)->text(), QStringLiteral("X Axis"));
    EXPECT_EQ(reset(0)->toolTip(), QStringLiteral("Reset the X scaling to its default value."));
    EXPECT_EQ(reset(9)->toolTip(), QStringLiteral("Reset the camera zoom to its default value."));
    QStringList tips;
    for (int i = 0; i < 25; ++i) {
        if (auto *button = window->findChild<QPushButton *>(QStringLiteral("Cmd_Center_%1").arg(i))) {
            EXPECT_TRUE(button->toolTip().startsWith(QStringLiteral("Reset the "))) << i;
            tips << button->toolTip();
        }
    }
    tips.removeDuplicates();
    EXPECT_EQ(tips.size(), 23); // every button says what it resets

    const struct {
        int model, slider;
        const char *caption, *resetNames, *tipNames;
    } actions[] = {
        {4, 19, "1", "lid angle", "lid"},
        {4, 20, "2", "disc", "disc"},
        {8, 19, "1", "number of books", "books"},
        {8, 20, "2", "book 1", "book 1"},
        {8, 23, "5", "book 4", "book 4"},
    };
    for (const auto &a : actions) {
        chooseModel(a.model);
        EXPECT_EQ(reset(a.slider)->text(), QString::fromLatin1(a.caption));
        EXPECT_TRUE(reset(a.slider)->toolTip().contains(QString::fromLatin1(a.resetNames)))
            << reset(a.slider)->toolTip().toStdString();
        EXPECT_TRUE(slider(a.slider)->toolTip().contains(QString::fromLatin1(a.tipNames)))
            << slider(a.slider)->toolTip().toStdString();
        EXPECT_EQ(numberBox(a.slider)->toolTip(), slider(a.slider)->toolTip());
    }
}

TEST_F(Panel3DTest, AMaximisedStateTheWindowSystemDidNotHonourStillMakesRoomForTheView)
{
    // As without a window manager: the window says it is maximised, but keeps the small
    // size of a first start.
    window->setWindowState(Qt::WindowMaximized);
    window->resize(433, 433);
    QTest::qWait(50);
    ASSERT_TRUE(window->windowState() & Qt::WindowMaximized);
    ASSERT_LT(window->width(), 500);
    open3DView();
    expectViewFullyInside();
    // The main window grew: the view has its own width, or all the screen leaves it.
    const QWidget *area = find<QMdiArea>(QStringLiteral("MDIArea"))->viewport();
    EXPECT_GT(window->width(), 433);
    EXPECT_GE(viewWindow()->width(), std::min(viewWindow()->sizeHint().width(), area->width()));
    EXPECT_GE(viewWindow()->height(), std::min(viewWindow()->sizeHint().height(), area->height()));
}

TEST_F(Panel3DTest, EnlargingTheViewEnlargesTheLivePicture)
{
    maximiseMainWindow();
    open3DView();
    auto *viewport = find<QOpenGLWidget>(QStringLiteral("Pic_Viewport"));
    // A low window first: the view is a square as high as the room it has.
    viewWindow()->resize(viewWindow()->width(), 360);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewport->height() < 360; }, 2000)) << viewport->height();
    const int before = viewport->width();
    EXPECT_EQ(viewport->height(), before);
    viewWindow()->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewport->width() > before + 100; }, 2000))
        << before << " -> " << viewport->width();
    EXPECT_EQ(viewport->width(), viewport->height());
    const QWidget *room = viewport->parentWidget()->parentWidget();
    EXPECT_EQ(viewport->width(), std::min(room->width(), room->height()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->scene().needsFrame(); }, 10000));
    QTest::qWait(50);

    // The whole square shows the frame, scaled: not a corner of it beside empty grey.
    const QImage frame = window->scene().lastFrame();
    const QImage shown = viewport->grabFramebuffer().scaled(frame.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    long long difference = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb a = frame.pixel(x, y), b = shown.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    }
    EXPECT_LT(double(difference) / (3.0 * frame.width() * frame.height()), 3.0);
}

TEST_F(Panel3DTest, TheCaptureEqualsTheCommandLinesRenderOfTheSameSettings)
{
    open3DView();
    chooseModel(4);
    find<QPushButton>(QStringLiteral("Cmd_2D"))->click();
    const QImage still = window->findChild<frm3DPanel *>()->stillPicture().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(still.size(), QSize(500, 500));

    const QString out = root.filePath(QStringLiteral("cli.png"));
    QProcessEnvironment environment = environmentWithoutDisplay();
    environment.insert(QStringLiteral("VANTREL_DATA_DIR"), paths->dataFolder());
    const CliRun run =
        runVantrelCli({QStringLiteral("render"), QStringLiteral("--model"), QStringLiteral("4"), out}, environment, 120000);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage rendered = QImage(out).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(rendered.size(), still.size());
    int worst = 0;
    for (int y = 0; y < still.height(); ++y) {
        for (int x = 0; x < still.width(); ++x) {
            const QRgb a = still.pixel(x, y), b = rendered.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    }
    EXPECT_LE(worst, 2);
}

TEST_F(Panel3DTest, ALargeTransparentSaveIsDrawnAtItsSizeWithAClearBackgroundAndAnOpaqueModel)
{
    open3DView();
    find<QSpinBox>(QStringLiteral("Spn_SaveSize"))->setValue(2000);
    find<QCheckBox>(QStringLiteral("Chk_SaveTransparent"))->setChecked(true);
    prompts.fileAnswers.push_back({true, root.filePath(QStringLiteral("big.png")), 2});
    find<QPushButton>(QStringLiteral("Cmd_New"))->click();
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();

    const QImage saved = QImage(root.filePath(QStringLiteral("big.png"))).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(saved.size(), QSize(2000, 2000));
    for (const QPoint corner : {QPoint(0, 0), QPoint(1999, 0), QPoint(0, 1999), QPoint(1999, 1999)})
        EXPECT_EQ(qAlpha(saved.pixel(corner)), 0) << corner.x() << "," << corner.y();
    // The box stands in the middle of the picture: its faces are wholly opaque.
    for (const QPoint inside : {QPoint(1000, 1000), QPoint(950, 900), QPoint(1050, 1100)})
        EXPECT_EQ(qAlpha(saved.pixel(inside)), 255) << inside.x() << "," << inside.y();
    // The still on screen keeps the live view's size.
    EXPECT_EQ(window->panel().stillPicture().size(), QSize(500, 500));

    // The drawing reported its steps, forward only, up to the last before writing.
    ASSERT_EQ(prompts.progress.size(), 1);
    const auto &progress = prompts.progress.first();
    EXPECT_TRUE(progress.label.contains(QStringLiteral("2000"))) << progress.label.toStdString();
    EXPECT_TRUE(progress.ended);
    ASSERT_GE(progress.steps.size(), 4); // two drawings, each at least one frame and a read-back
    for (qsizetype i = 1; i < progress.steps.size(); ++i) {
        EXPECT_GE(progress.steps[i].first, progress.steps[i - 1].first) << i;
        EXPECT_EQ(progress.steps[i].second, progress.steps[0].second) << i;
    }
    EXPECT_EQ(progress.steps.last().first, progress.steps.last().second - 1);
}

TEST_F(Panel3DTest, TransparentSavesAreRefusedWithoutAlphaAndNotedForGif)
{
    open3DView();
    find<QCheckBox>(QStringLiteral("Chk_SaveTransparent"))->setChecked(true);
    struct Case {
        const char *file;
        int filter;
        const char *why;
    };
    for (const Case &c : {Case{"shot.jpg", 3, "JPEG has no transparency: use PNG or GIF"},
                          Case{"shot.bmp", 1, "BMP has no transparency: use PNG or GIF"}}) {
        const QString target = root.filePath(QString::fromLatin1(c.file));
        ASSERT_TRUE(writeFileAtomically(target, "old"));
        prompts.messages.clear();
        prompts.fileAnswers.push_back({true, target, c.filter});
        find<QPushButton>(QStringLiteral("Cmd_New"))->click();
        // One warning, no question about replacing: nothing is going to be written.
        ASSERT_EQ(prompts.messages.size(), 1) << c.file;
        EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Warning);
        EXPECT_EQ(prompts.messages[0].text, QString::fromLatin1(c.why));
        EXPECT_EQ(prompts.messages[0].detail, target);
        QFile kept(target);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("old")) << c.file;
    }

    prompts.messages.clear();
    const QString gif = root.filePath(QStringLiteral("shot.gif"));
    prompts.fileAnswers.push_back({true, gif, 4});
    find<QPushButton>(QStringLiteral("Cmd_New"))->click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Information);
    EXPECT_TRUE(prompts.messages[0].detail.contains(QStringLiteral("1-bit"))) << prompts.messages[0].detail.toStdString();
    const QImage written = QImage(gif).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(written.size(), QSize(500, 500));
    EXPECT_EQ(qAlpha(written.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(written.pixel(250, 250)), 255);
}

TEST_F(Panel3DTest, TheSaveSizeAndTransparencyAreRememberedAcrossWindows)
{
    find<QSpinBox>(QStringLiteral("Spn_SaveSize"))->setValue(2000);
    find<QCheckBox>(QStringLiteral("Chk_SaveTransparent"))->setChecked(true);
    window->close();
    window.reset();
    openWindow();
    EXPECT_EQ(find<QSpinBox>(QStringLiteral("Spn_SaveSize"))->value(), 2000);
    EXPECT_TRUE(find<QCheckBox>(QStringLiteral("Chk_SaveTransparent"))->isChecked());
}

// From a camera far off to one side and far out, "Fit to picture" frames the saved
// picture: the camera sliders and their number boxes show the new placement, the
// model's proportions stay, and the saved file keeps 5 % free on every side while
// filling at least 85 % of its limiting side.
TEST_F(Panel3DTest, FitToPictureMovesTheCameraSlidersAndFramesTheSavedPicture)
{
    open3DView();
    slider(Slider::CameraX)->setValue(300);
    window->panel().ApplySlider(Slider::CameraX);
    slider(Slider::CameraZoom)->setValue(-1000);
    window->panel().ApplySlider(Slider::CameraZoom);
    const float proportion = scene().ScaleX / scene().ScaleY;
    find<QSpinBox>(QStringLiteral("Spn_SaveSize"))->setValue(500);
    find<QCheckBox>(QStringLiteral("Chk_SaveTransparent"))->setChecked(true);

    find<QPushButton>(QStringLiteral("Cmd_Fit"))->click();
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(slider(Slider::CameraX)->value(), 300.0f);
    EXPECT_NE(slider(Slider::CameraZoom)->value(), -1000.0f);
    for (int i : {Slider::CameraX, Slider::CameraY, Slider::CameraZoom, Slider::ScaleX, Slider::ScaleY, Slider::ScaleZ}) {
        EXPECT_EQ(sliderValue(scene(), i), slider(i)->value()) << i;
        // The box shows seven significant digits.
        EXPECT_NEAR(numberBox(i)->text().toFloat(), slider(i)->value(), 1e-5f * std::max(1.0f, std::abs(slider(i)->value())))
            << i;
    }
    EXPECT_NEAR(scene().ScaleX / scene().ScaleY, proportion, 1e-4);

    prompts.fileAnswers.push_back({true, root.filePath(QStringLiteral("fit.png")), 2});
    find<QPushButton>(QStringLiteral("Cmd_New"))->click();
    const QImage saved = QImage(root.filePath(QStringLiteral("fit.png"))).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(saved.size(), QSize(500, 500));
    QRect box;
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x)
            if (qAlpha(saved.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.left(), 25);
    EXPECT_GE(box.top(), 25);
    EXPECT_LE(box.right(), 474);
    EXPECT_LE(box.bottom(), 474);
    EXPECT_GE(std::max(box.width(), box.height()), 425);
}

TEST_F(Panel3DTest, AWideSaveHasItsOwnHeightWhichIsRemembered)
{
    open3DView();
    auto *height = find<QSpinBox>(QStringLiteral("Spn_SaveHeight"));
    EXPECT_EQ(height->text(), QStringLiteral("Square"));
    find<QSpinBox>(QStringLiteral("Spn_SaveSize"))->setValue(800);
    height->setValue(520);
    prompts.fileAnswers.push_back({true, root.filePath(QStringLiteral("wide.png")), 2});
    find<QPushButton>(QStringLiteral("Cmd_New"))->click();
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QImage(root.filePath(QStringLiteral("wide.png"))).size(), QSize(800, 520));
    ASSERT_EQ(prompts.progress.size(), 1);
    EXPECT_TRUE(prompts.progress.first().label.contains(QStringLiteral("800 × 520")));

    window->close();
    window.reset();
    openWindow();
    EXPECT_EQ(find<QSpinBox>(QStringLiteral("Spn_SaveHeight"))->value(), 520);
}

// The density chosen beside "Smooth and save image" goes into the file, and is kept for
// the next window; "None" records no density of its own in a JPEG.
TEST_F(Panel3DTest, TheChosenDensityIsRecordedAndRemembered)
{
    open3DView();
    auto *dpi = find<QSpinBox>(QStringLiteral("Spn_SaveDpi"));
    EXPECT_EQ(dpi->text(), QStringLiteral("None"));
    prompts.fileAnswers.push_back({true, root.filePath(QStringLiteral("plain.jpg")), 3});
    find<QPushButton>(QStringLiteral("Cmd_New"))->click();
    const JpegTags plain = readJpegTags(fileBytes(root.filePath(QStringLiteral("plain.jpg"))));
    ASSERT_TRUE(plain.read);
    EXPECT_EQ(plain.densityUnit, 0);

    dpi->setValue(300);
    prompts.fileAnswers.push_back({true, root.filePath(QStringLiteral("print.jpg")), 3});
    find<QPushButton>(QStringLiteral("Cmd_New"))->click();
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    const JpegTags print = readJpegTags(fileBytes(root.filePath(QStringLiteral("print.jpg"))));
    ASSERT_TRUE(print.read);
    EXPECT_EQ(print.densityUnit, 1);
    EXPECT_EQ(print.densityX, 300);
    EXPECT_EQ(print.densityY, 300);

    window->close();
    window.reset();
    openWindow();
    EXPECT_EQ(find<QSpinBox>(QStringLiteral("Spn_SaveDpi"))->value(), 300);
}
