// The drawing tools reached through real mouse events on an image window's canvas.
#include "base/Settings.h"
#include "editor/ColourBox.h"
#include "editor/ImageDocument.h"
#include "editor/tools/CanvasInput.h"
#include "editor/tools/ToolSettings.h"
#include "editor/widgets/frmImage.h"
#include "support/MouseSteps.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

struct ImageWindowTools : ::testing::Test {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<SettingsStore> settings;
    ToolSettings toolSettings;
    ColourBox colours;
    int tool = ToolId::Pen;
    std::unique_ptr<frmImage> image;

    void SetUp() override
    {
        QSettings(QStringLiteral("Vantrel"), QStringLiteral("Vantrel")).clear();
        settings = std::make_unique<SettingsStore>();
        image = std::make_unique<frmImage>(
            frmImage::Services{prompts, *settings, dir.path(), &toolSettings, &colours, [this] { return tool; }});
        image->newPicture(QSize(120, 90), Qt::white);
        image->show();
        image->FitImageWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(image.get()));
    }
};

TEST_F(ImageWindowTools, APenClickOnTheCanvasPaintsThePixelAndRecordsAStep)
{
    colours.setColour(ColourBox::Foreground, Qt::red);
    const int steps = image->document().historyCount();
    moveMouse(image->canvas(), QPoint(30, 40));
    EXPECT_EQ(image->canvas().cursor().shape(), Qt::BitmapCursor) << "the Pen cursor";
    QTest::mouseClick(&image->canvas(), Qt::LeftButton, {}, QPoint(30, 40));
    EXPECT_EQ(image->document().PicMerge().pixel(30, 40), qRgb(255, 0, 0));
    EXPECT_EQ(image->document().PicMerge().pixel(31, 40), qRgb(255, 255, 255));
    EXPECT_EQ(image->document().historyCount(), steps + 1);
    EXPECT_EQ(image->canvas().cursor().shape(), Qt::BitmapCursor) << "the busy pointer ended";
}

TEST_F(ImageWindowTools, ARightReleaseWithSelectAsksForTheContextMenuAtTheScreenPosition)
{
    tool = ToolId::Select;
    QSignalSpy menus(image.get(), &frmImage::contextMenuRequested);
    QSignalSpy editMenus(image.get(), &frmImage::updateEditMenusRequested);
    QTest::mouseClick(&image->canvas(), Qt::RightButton, {}, QPoint(10, 12));
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0][0].toPoint(), image->canvas().mapToGlobal(QPoint(10, 12)));
    EXPECT_EQ(editMenus.size(), 1);
}

TEST_F(ImageWindowTools, ASelectionDraggedNearTheRightEdgeScrollsOneStep)
{
    image->newPicture(QSize(2000, 1500), Qt::white);
    tool = ToolId::Select;
    QWidget &canvas = image->canvas();
    ASSERT_FALSE(image->horizontalBar().isHidden());
    ASSERT_EQ(image->horizontalBar().value(), 0);
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(100, 100));
    const QPointF near(canvas.width() - 10, 100);
    QMouseEvent drag(QEvent::MouseMove, near, canvas.mapToGlobal(near), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &drag);
    EXPECT_EQ(image->horizontalBar().value(), 1);
    EXPECT_EQ(image->verticalBar().value(), 0);
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, near.toPoint());
}

} // namespace
