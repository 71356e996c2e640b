// The drawing tools in the main window: the image tool bar chooses the tool that every
// document window's canvas uses, with the palettes' values the main window keeps.
#include "MainWindowFixture.h"

#include "app/DocumentWorkspace.h"
#include "app/frame/MainToolbars.h"
#include "app/frame/ToolSelection.h"
#include "editor/ColourBox.h"
#include "editor/ImageDocument.h"
#include "editor/tools/CanvasInput.h"
#include "editor/widgets/frmImage.h"

#include <QAction>

namespace {

class DrawingToolsFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        openWindow();
    }
    void pressTool(int tool) { window->toolbars().toolButton(tool - 3)->trigger(); }
};

TEST_F(DrawingToolsFixture, TheChosenToolDrawsWithTheMainWindowsColoursAndWidths)
{
    frmImage *image = window->documents().newImage({60, 40}, Qt::white);
    window->colourBox().setColour(ColourBox::Foreground, Qt::blue);
    window->toolSettings().Slider2 = 3;
    pressTool(ToolId::Pen);
    ASSERT_EQ(window->tools().CurrentTool(), ToolId::Pen);
    image->canvasInput().press(LeftButton, QPointF(20, 20));
    image->canvasInput().release(LeftButton, QPointF(20, 20));
    const QImage &picture = image->document().PicMerge();
    EXPECT_EQ(picture.pixel(21, 21), qRgb(0, 0, 255)) << "3 wide";
    EXPECT_EQ(picture.pixel(22, 20), qRgb(255, 255, 255));
}

TEST_F(DrawingToolsFixture, ChoosingPolyLineStartsANewPolylineInTheActiveDocument)
{
    frmImage *image = window->documents().newImage({60, 40}, Qt::white);
    CanvasState &state = image->canvasInput().state();
    EXPECT_TRUE(state.CurPoly) << "new windows start a new polyline";
    pressTool(ToolId::PolyLine);
    image->canvasInput().press(LeftButton, QPointF(5, 5));
    image->canvasInput().release(LeftButton, QPointF(30, 5));
    EXPECT_FALSE(state.CurPoly);
    pressTool(ToolId::Pen);
    pressTool(ToolId::PolyLine);
    EXPECT_TRUE(state.CurPoly);
}

} // namespace
