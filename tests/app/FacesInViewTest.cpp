// The 3D view and the faces together: what the view shows, and what "Smooth and save
// &image" writes, after the faces change. Real main window, real OpenGL under Xvfb.
#include "MainWindowFixture.h"
#include "app/FaceCommands.h"
#include "app/FacePanel.h"
#include "app/frmMain.h"
#include "faces/FaceHistory.h"
#include "faces/FaceSlots.h"
#include "faces/widgets/FaceManager.h"
#include "faces/widgets/frmTemplates.h"
#include "scene/CoverScene.h"
#include "scene/panel/frm3DPanel.h"
#include "support/ScriptedPrompts.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string_view>

namespace {

class FacesInViewTest : public FaceWindowFixture {
protected:
    QString writePicture(const QString &name, QColor colour)
    {
        const QString path = root.filePath(name);
        EXPECT_TRUE(solidPicture(64, 64, colour).save(path));
        return path;
    }

    void loadIntoSelectedFace(const QString &path)
    {
        prompts.fileAnswers.push_back({true, path, 1});
        window->faceCommands().LoadFaceFromDisk();
    }

    void click(const char *name) { QTest::mouseClick(find<QWidget>(QString::fromLatin1(name)), Qt::LeftButton); }

    // Runs the templates dialog from its face panel button: names a new template, or
    // selects the first one listed, then confirms.
    void runTemplates(const char *button, const QString &name = {})
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        click(button);
        auto *dialog = window->findChild<frmTemplates *>();
        ASSERT_NE(dialog, nullptr);
        if (!name.isEmpty()) {
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("Txt_Name")), name);
        } else {
            auto *list = dialog->findChild<QListWidget *>(QStringLiteral("Lst_Templates"));
            ASSERT_GT(list->count(), 0);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Cmd_Save")), Qt::LeftButton);
        ASSERT_FALSE(dialog->isVisible());
    }

    QImage saveFinalPicture(const QString &name)
    {
        const QString path = root.filePath(name + QStringLiteral(".png"));
        prompts.fileAnswers.push_back({true, path, 2}); // PNG
        click("Cmd_New");
        return QImageReader(path).read();
    }
};

} // namespace

TEST_F(FacesInViewTest, EveryFaceChangeLeavesTheStillForTheLiveView)
{
    loadIntoSelectedFace(writePicture(QStringLiteral("red.png"), Qt::red));
    runTemplates("Cmd_Generate", QStringLiteral("Red"));
    open3DView();
    const QString blue = writePicture(QStringLiteral("blue.png"), Qt::blue);

    const std::pair<const char *, std::function<void()>> changes[] = {
        {"load", [&] { loadIntoSelectedFace(blue); }},
        {"clear", [&] { click("Cmd_ClearFace"); }},
        {"undo", [&] { click("Cmd_TemplateUndo"); }},
        {"redo", [&] { click("Cmd_TemplateRedo"); }},
        {"drop", [&] { Q_EMIT faces->FaceCopyRequested(2, 1); }},
        {"template", [&] { runTemplates("Cmd_LoadTemplate"); }},
        {"model", [&] { chooseModel(1); }},
    };
    for (const auto &[name, change] : changes) {
        SCOPED_TRACE(name);
        const int history = window->history().HistoryPosition();
        click("Cmd_2D");
        ASSERT_TRUE(window->panel().isShowingStill());
        change();
        EXPECT_FALSE(window->panel().isShowingStill());
        EXPECT_TRUE(window->panel().stillPicture().isNull());
        if (std::string_view(name) != "model") {
            EXPECT_NE(window->history().HistoryPosition(), history); // the change was made
        }
    }
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(FacesInViewTest, SmoothAndSaveAfterAFaceChangeWritesTheNewPicture)
{
    open3DView();
    loadIntoSelectedFace(writePicture(QStringLiteral("red.png"), Qt::red));
    const QImage red = saveFinalPicture(QStringLiteral("red-shot"));
    ASSERT_FALSE(red.isNull());
    ASSERT_TRUE(window->panel().isShowingStill());

    loadIntoSelectedFace(writePicture(QStringLiteral("blue.png"), Qt::blue));
    const QImage blue = saveFinalPicture(QStringLiteral("blue-shot"));
    ASSERT_FALSE(blue.isNull());
    EXPECT_GT(maxChannelDifference(red, blue), 100); // the front is blue now, not red

    // Back to red by undo: the picture follows again, equal to the first save.
    click("Cmd_TemplateUndo");
    EXPECT_EQ(maxChannelDifference(saveFinalPicture(QStringLiteral("undone")), red), 0);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
}

namespace {

// Pixels of a frame that are plainly red (a red face picture, lit).
int redPixels(const QImage &frame)
{
    int count = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            count += qRed(p) > 120 && qGreen(p) < qRed(p) / 3 && qBlue(p) < qRed(p) / 3;
        }
    }
    return count;
}

} // namespace

TEST_F(FacesInViewTest, TheModelsTexturesEqualTheTilesAcrossModelsWithFewerFaces)
{
    open3DView();
    const auto settledFrame = [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->scene().needsFrame(); }, 10000));
        return window->scene().lastFrame();
    };
    chooseModel(1); // "Three sided box": Front, Spine, Top
    QTest::mouseClick(find<QWidget>(QStringLiteral("Img_Face_3")), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(faces->GetSelFace(), 3);
    loadIntoSelectedFace(writePicture(QStringLiteral("top.png"), Qt::red));
    ASSERT_NE(faceTexture(3), 0u);
    ASSERT_GT(redPixels(settledFrame()), 100) << "the box's top is in view";

    chooseModel(0); // two faces: the Top goes
    chooseModel(8); // "Books in a box": face 3 is "Box-Top"
    ASSERT_EQ(faces->faceCaption(3), QStringLiteral("Box-Top"));
    EXPECT_TRUE(faces->GetFaceImage(3).isNull());
    EXPECT_FALSE(workTexture(3));
    EXPECT_EQ(faceTexture(3), 0u);
    EXPECT_EQ(redPixels(settledFrame()), 0);

    // The same picture put on the box's top does show: the frame above could have shown it.
    QTest::mouseClick(find<QWidget>(QStringLiteral("Img_Face_3")), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(faces->GetSelFace(), 3);
    loadIntoSelectedFace(root.filePath(QStringLiteral("top.png")));
    EXPECT_NE(faceTexture(3), 0u);
    EXPECT_GT(redPixels(settledFrame()), 100);
}
