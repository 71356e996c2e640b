// The drawing tools through the canvas's mouse steps, on small documents made in the
// test with real snapshot files; a recording UI stands in for the window.
#include "editor/ColourBox.h"
#include "editor/ImageDocument.h"
#include "editor/RasterLayer.h"
#include "editor/tools/CanvasInput.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <set>

namespace {

struct RecordingUi : ToolUi {
    QStringList cursorNames;
    QList<Qt::CursorShape> cursorShapes;
    QList<QPoint> menus;
    int busy = 0;
    int busyCalls = 0;
    int editMenuUpdates = 0;
    QPoint scrolled;

    void setCursor(const QString &name) override { cursorNames << name; }
    void setCursor(Qt::CursorShape shape) override { cursorShapes << shape; }
    void showContextMenu(QPoint at) override { menus << at; }
    void setBusy(bool on) override
    {
        busy += on ? 1 : -1;
        busyCalls += on;
    }
    void updateEditMenus() override { ++editMenuUpdates; }
    void setRulerMarks(QPoint) override {}
    void scrollBy(int dx, int dy) override { scrolled += QPoint(dx, dy); }
};

constexpr int L = LeftButton;
constexpr int R = RightButton;

struct ToolsFixture : ::testing::Test {
    QTemporaryDir work;
    ScriptedPrompts prompts;
    ImageDocument document{work.path(), prompts};
    ToolSettings settings;
    ColourBox colours;
    RecordingUi ui;
    ToolView view{1.0, {0, 0}, {400, 300}};
    int tool = ToolId::Pen;
    struct Zoom {
        bool in;
        QPoint at;
    };
    std::vector<Zoom> zooms;
    std::unique_ptr<CanvasInput> input;

    void SetUp() override
    {
        document.newPicture({100, 80}, Qt::white);
        input = std::make_unique<CanvasInput>(ToolContext{
            document, settings, colours, ui, [this] { return view; },
            [this](bool in, int x, int y) { zooms.push_back({in, {x, y}}); }, [this] { return tool; }});
    }

    void press(int button, int x, int y) { input->press(button, QPointF(x, y)); }
    void move(int buttons, int x, int y) { input->move(buttons, QPointF(x, y)); }
    void release(int button, int x, int y) { input->release(button, QPointF(x, y)); }
    void stroke(int button, QPoint from, QPoint to)
    {
        press(button, from.x(), from.y());
        move(button, to.x(), to.y());
        release(button, to.x(), to.y());
    }

    // Pixels of the background that are not white.
    std::set<std::pair<int, int>> painted() const
    {
        std::set<std::pair<int, int>> result;
        const QImage &image = document.PicMerge();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    result.insert({x, y});
        return result;
    }
    static std::set<std::pair<int, int>> diagonal(QPoint from, int length)
    {
        std::set<std::pair<int, int>> result;
        for (int i = 0; i <= length; ++i)
            result.insert({from.x() + i, from.y() + i});
        return result;
    }

    std::shared_ptr<RasterLayer> addLayer(QRect at)
    {
        auto layer = std::make_shared<RasterLayer>();
        layer->setPosition(float(at.x()), float(at.y()));
        layer->setDimensions(float(at.width()), float(at.height()));
        layer->setOrder(1);
        QImage picture(at.size(), QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        layer->setPicture(picture);
        document.layers().AddLayer(layer);
        return layer;
    }
};

using PenAndEraser = ToolsFixture;

TEST_F(PenAndEraser, APressAtFactorTwoSetsTheFlooredImagePixelInTheForeground)
{
    view.factor = 2.0;
    colours.setColour(ColourBox::Foreground, QColor(10, 20, 30));
    press(L, 40, 60);
    EXPECT_EQ(painted(), (std::set<std::pair<int, int>>{{20, 30}}));
    EXPECT_EQ(document.PicMerge().pixel(20, 30), qRgb(10, 20, 30));
    press(L, 43, 61); // 21.5, 30.5 floors to (21, 30)
    EXPECT_EQ(document.PicMerge().pixel(21, 30), qRgb(10, 20, 30));
    EXPECT_TRUE(document.FaceChanged());
}

TEST_F(PenAndEraser, ARightButtonStrokePaintsInTheBackgroundColourAndRecordsOneStep)
{
    colours.setColour(ColourBox::Background, Qt::red);
    const int steps = document.historyCount();
    stroke(R, {10, 10}, {30, 10});
    EXPECT_EQ(painted().size(), 21u);
    EXPECT_EQ(document.PicMerge().pixel(20, 10), qRgb(255, 0, 0));
    EXPECT_EQ(document.historyCount(), steps + 1);
    EXPECT_EQ(ui.busy, 0);
    EXPECT_EQ(ui.busyCalls, 2);
}

TEST_F(PenAndEraser, ALeftSlashNibIsDrawnAtThePressAndStretchedByAMove)
{
    settings.penTip = PenTip::LeftSlash;
    settings.Slider1 = 3;
    press(L, 40, 60);
    EXPECT_EQ(painted(), diagonal({37, 57}, 6));
    move(L, 50, 60);
    // From (37, 57) to (53, 63): the nib's start at the last point to its end at the new one.
    const auto after = painted();
    EXPECT_TRUE(after.count({37, 57}) && after.count({53, 63}) && after.count({45, 60}));
    EXPECT_FALSE(after.count({54, 63}) || after.count({36, 57}));
}

TEST_F(PenAndEraser, AThickPenDrawsDiscsAndReportsOnlyTheSegmentGrownByHalfItsWidth)
{
    settings.Slider2 = 5;
    press(L, 20, 20);
    const auto dot = painted();
    EXPECT_TRUE(dot.count({20, 20}) && dot.count({22, 20}) && dot.count({20, 18}));
    EXPECT_FALSE(dot.count({23, 20}) || dot.count({22, 22})) << "a disc, not a square";
    QSignalSpy changes(&document, &ImageDocument::changed);
    move(L, 40, 25);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].toRect(), QRect(QPoint(17, 17), QPoint(43, 28)));
    for (const auto &[x, y] : painted())
        EXPECT_TRUE(QRect(QPoint(17, 17), QPoint(43, 28)).contains(x, y)) << x << "," << y;
}

TEST_F(PenAndEraser, TheEraserPaintsTheDocumentsOwnColourWithTheLeftButtonOnly)
{
    document.newPicture({50, 50}, QColor(0, 128, 0));
    tool = ToolId::Eraser;
    const QImage before = document.PicMerge().copy();
    stroke(R, {5, 5}, {20, 5});
    EXPECT_EQ(document.PicMerge(), before);
    // Paint something, then erase across it.
    QPainter(&document.editBackground()).fillRect(0, 10, 50, 3, Qt::black);
    stroke(L, {10, 11}, {30, 11});
    EXPECT_EQ(document.PicMerge().pixel(20, 11), qRgb(0, 128, 0));
    EXPECT_EQ(document.PicMerge().pixel(31, 11), qRgb(0, 0, 0));
}

using EffectBrushTool = ToolsFixture;

TEST_F(EffectBrushTool, ALeftPressAndEachMoveDabTheBackground)
{
    document.newPicture({60, 60}, QColor(100, 100, 100));
    tool = ToolId::ColorWand;
    settings.Slider4 = 10;
    settings.Slider5 = 4;
    settings.Slider6 = 2;
    press(L, 10, 10);
    EXPECT_EQ(document.PicMerge().pixel(10, 10), qRgb(110, 110, 110));
    move(L, 40, 40);
    EXPECT_EQ(document.PicMerge().pixel(40, 40), qRgb(110, 110, 110));
    press(R, 25, 25);
    EXPECT_EQ(document.PicMerge().pixel(25, 25), qRgb(100, 100, 100));
}

using Selections = ToolsFixture;

TEST_F(Selections, AFreeHandSelectionMakesALayerOfItsBoxClippedToALocalOutline)
{
    tool = ToolId::FreeSelect;
    press(L, 10, 15);
    for (const QPoint p : {QPoint(30, 5), QPoint(60, 10), QPoint(40, 25), QPoint(20, 20)})
        move(L, p.x(), p.y());
    release(L, 20, 20);
    ASSERT_EQ(document.layers().count(), 1);
    const auto layer = document.layers().selLayer();
    ASSERT_TRUE(layer);
    float x = 0, y = 0, w = 0, h = 0;
    layer->getPosition(x, y);
    layer->getDimensions(w, h);
    EXPECT_EQ(QRectF(x, y, w, h), QRectF(10, 5, 50, 20));
    ASSERT_TRUE(layer->getClipPath());
    // Through all points but the last: (10,15) (30,5) (60,10) (40,25), moved to the layer.
    EXPECT_EQ(layer->getClipPath()->boundingRect(), QRectF(0, 0, 50, 20));
    EXPECT_TRUE(layer->Selected);
    EXPECT_FALSE(input->state().Selecting);
    EXPECT_EQ(ui.editMenuUpdates, 2); // the release and the new selection
}

TEST_F(Selections, ARectangleDraggedUpAndLeftIsNormalisedAndCopyLeavesTheBackground)
{
    tool = ToolId::Select;
    QPainter(&document.editBackground()).fillRect(20, 50, 30, 30, Qt::green);
    const QImage before = document.PicMerge().copy();
    const int steps = document.historyCount();
    press(L, 50, 50);
    move(L, 35, 60);
    move(L, 20, 80);
    release(L, 20, 80);
    ASSERT_EQ(document.layers().count(), 1);
    float x = 0, y = 0, w = 0, h = 0;
    document.layers().selLayer()->getPosition(x, y);
    document.layers().selLayer()->getDimensions(w, h);
    EXPECT_EQ(QRectF(x, y, w, h), QRectF(20, 50, 30, 30));
    EXPECT_FALSE(document.layers().selLayer()->getClipPath());
    EXPECT_EQ(document.layers().selLayer()->getPicture().pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(document.PicMerge(), before);
    EXPECT_EQ(document.historyCount(), steps) << "a copied selection is no history step";
}

TEST_F(Selections, CutFillsTheBoxWithTheColourBoxBackgroundAndIsOneUndoableStep)
{
    tool = ToolId::Select;
    settings.cutAndDrag = true;
    colours.setColour(ColourBox::Background, Qt::yellow);
    QPainter(&document.editBackground()).fillRect(0, 0, 100, 80, Qt::black);
    document.backgroundChanged(document.PicMerge().rect());
    ASSERT_TRUE(document.Backup());
    const QImage black = document.PicMerge().copy();
    // Dragged past the right and bottom edges: the last column and row are taken in.
    stroke(L, {90, 70}, {150, 120});
    float w = 0, h = 0;
    document.layers().selLayer()->getDimensions(w, h);
    EXPECT_EQ(QSizeF(w, h), QSizeF(10, 10));
    EXPECT_EQ(document.PicMerge().pixel(99, 79), qRgb(255, 255, 0));
    EXPECT_EQ(document.PicMerge().pixel(89, 79), qRgb(0, 0, 0));
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.PicMerge(), black);
}

TEST_F(Selections, ThinSelectionsMakeNoLayerAndCutNothing)
{
    tool = ToolId::FreeSelect;
    settings.cutAndDrag = true;
    colours.setColour(ColourBox::Background, Qt::red);
    const QImage before = document.PicMerge().copy();
    stroke(L, {10, 10}, {40, 11});
    stroke(L, {10, 10}, {10, 10});
    EXPECT_EQ(document.layers().count(), 0);
    EXPECT_EQ(document.PicMerge(), before);
}

TEST_F(Selections, DraggingNearTheEdgeScrollsAndARightReleaseOpensTheMenu)
{
    tool = ToolId::Select;
    press(L, 100, 100);
    move(L, 400 - 10, 100);
    EXPECT_EQ(ui.scrolled, QPoint(1, 0));
    move(L, 5, 300 - 5);
    EXPECT_EQ(ui.scrolled, QPoint(0, 1));
    release(R, 7, 8);
    EXPECT_EQ(ui.menus, QList<QPoint>{QPoint(7, 8)});
    EXPECT_EQ(document.layers().count(), 0);
}

using RubberBand = ToolsFixture;

TEST_F(RubberBand, ALineDragLeavesTheBackgroundAloneAndInvertsThePictureShown)
{
    tool = ToolId::Line;
    QPainter(&document.editBackground()).fillRect(0, 0, 100, 80, QColor(100, 150, 200));
    const QImage before = document.PicMerge().copy();
    press(L, 10, 10);
    for (int x = 20; x <= 80; x += 7) {
        move(L, x, 60);
        ASSERT_EQ(document.PicMerge(), before) << "while dragging to x " << x;
    }
    const QImage shown = document.display().copy();
    EXPECT_EQ(shown, document.composeAll()) << "the recomposed parts equal a full composition";
    int inverted = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
            const QRgb pixel = shown.pixel(x, y);
            if (pixel == qRgb(155, 105, 55))
                ++inverted;
            else
                ASSERT_EQ(pixel, qRgb(100, 150, 200)) << x << "," << y;
        }
    EXPECT_GT(inverted, 30);
    EXPECT_LT(inverted, 70) << "dash-dot, not solid";
    // Drawn twice, the band restores what was under it.
    QImage twice = before.copy();
    QPainter painter(&twice);
    input->overlay().paintOverlay(painter);
    input->overlay().paintOverlay(painter);
    painter.end();
    EXPECT_EQ(twice, before);

    release(L, 80, 60);
    EXPECT_EQ(input->overlay().band(), ToolOverlay::Band::None);
    EXPECT_EQ(document.PicMerge().pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(document.PicMerge().pixel(80, 60), qRgb(0, 0, 0));
    EXPECT_EQ(document.display(), document.composeAll());
}

TEST_F(RubberBand, ShapePreviewsComeAndGoAndTheFinalShapeIsRightAndBottomExclusive)
{
    tool = ToolId::Shapes;
    settings.shapeKind = ShapeKind::Rectangle;
    settings.filled = true;
    colours.setColour(ColourBox::Foreground, Qt::black);
    colours.setColour(ColourBox::Background, Qt::red);
    press(L, 10, 10);
    move(L, 50, 40);
    move(L, 30, 25);
    EXPECT_EQ(document.display(), document.composeAll());
    EXPECT_EQ(painted().size(), 0u);
    release(L, 20, 15);
    const QImage &image = document.PicMerge();
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(19, 14), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(15, 12), qRgb(255, 0, 0));
    EXPECT_EQ(painted().size(), 50u);
    // A square takes its height from its width; a right drag draws nothing.
    settings.shapeKind = ShapeKind::Square;
    settings.filled = false;
    stroke(L, {40, 10}, {50, 70});
    EXPECT_EQ(image.pixel(49, 19), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(49, 20), qRgb(255, 255, 255));
    const auto before = painted();
    stroke(R, {60, 10}, {80, 30});
    EXPECT_EQ(painted(), before);
}

TEST_F(RubberBand, ACirclesBottomOnReleaseRoundsTheUnflooredWidth)
{
    tool = ToolId::Shapes;
    settings.shapeKind = ShapeKind::Circle;
    view.factor = 2.0;
    press(L, 20, 20);   // (10, 10)
    move(L, 43, 30);
    release(L, 43, 30); // x 21.5: right 21 (floored), bottom 10 + 22 - 10 = 22 (rounded)
    int lowest = -1, rightmost = -1;
    for (const auto &[x, y] : painted()) {
        lowest = std::max(lowest, y);
        rightmost = std::max(rightmost, x);
    }
    EXPECT_EQ(rightmost, 20);
    EXPECT_EQ(lowest, 21);
}

TEST_F(RubberBand, APolyLineContinuedAfterUndoAndRedoKeepsTheEarlierSegment)
{
    tool = ToolId::PolyLine;
    input->startPolyline();
    stroke(L, {10, 10}, {50, 10});
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(painted().size(), 0u);
    ASSERT_TRUE(document.Redo());
    // A change made meanwhile (a filter, say) is kept as well.
    QPainter(&document.editBackground()).fillRect(80, 70, 5, 5, Qt::blue);
    document.backgroundChanged({80, 70, 5, 5});
    // CurPoly is now false: the press starts nothing, the next segment starts at (50, 10).
    stroke(L, {0, 0}, {50, 40});
    const auto pixels = painted();
    EXPECT_TRUE(pixels.count({10, 10}) && pixels.count({30, 10}) && pixels.count({50, 25}) && pixels.count({82, 72}));
    EXPECT_FALSE(pixels.count({0, 0}));
}

using OtherTools = ToolsFixture;

TEST_F(OtherTools, FloodFillsTheSurfaceWithTheButtonsColour)
{
    tool = ToolId::Flood;
    QPainter(&document.editBackground()).fillRect(0, 40, 100, 1, Qt::black);
    colours.setColour(ColourBox::Background, Qt::green);
    const int steps = document.historyCount();
    stroke(R, {5, 5}, {5, 5});
    EXPECT_EQ(document.PicMerge().pixel(99, 39), qRgb(0, 255, 0));
    EXPECT_EQ(document.PicMerge().pixel(99, 41), qRgb(255, 255, 255));
    EXPECT_EQ(document.historyCount(), steps + 1);
}

TEST_F(OtherTools, ColourPickTakesTheFlooredPixelOnHoverAndPress)
{
    tool = ToolId::ColorPick;
    view.factor = 4.0;
    document.editBackground().setPixel(2, 2, qRgb(1, 2, 3));
    document.editBackground().setPixel(3, 3, qRgb(4, 5, 6));
    move(0, 11, 11); // 2.75 -> 2
    EXPECT_EQ(colours.colour(ColourBox::Current), QColor(1, 2, 3));
    EXPECT_EQ(ui.cursorNames.back(), QStringLiteral("ColorPick"));
    move(0, 1000, 1000); // off the picture: nothing picked
    EXPECT_EQ(colours.colour(ColourBox::Current), QColor(1, 2, 3));
    press(R, 15, 14);
    EXPECT_EQ(colours.colour(ColourBox::Background), QColor(4, 5, 6));
    EXPECT_EQ(colours.colour(ColourBox::Foreground), QColor(Qt::black));
    release(R, 15, 14);
    press(L, 9, 9);
    EXPECT_EQ(colours.colour(ColourBox::Foreground), QColor(1, 2, 3));
}

TEST_F(OtherTools, ZoomGoesInWithTheLeftButtonAndOutWithTheRightWithoutHistory)
{
    tool = ToolId::Zoom;
    view.scroll = {30, 40};
    const int steps = document.historyCount();
    stroke(L, {5, 6}, {5, 6});
    stroke(R, {7, 8}, {7, 8});
    ASSERT_EQ(zooms.size(), 2u);
    EXPECT_TRUE(zooms[0].in);
    EXPECT_EQ(zooms[0].at, QPoint(35, 46));
    EXPECT_FALSE(zooms[1].in);
    EXPECT_EQ(zooms[1].at, QPoint(37, 48));
    EXPECT_EQ(document.historyCount(), steps);
}

TEST_F(OtherTools, CursorsFollowTheToolAndTheSelectedLayersHandles)
{
    const struct {
        int tool;
        const char *name;
    } named[] = {{ToolId::Pen, "Pen"}, {ToolId::Eraser, "Eraser"}, {ToolId::Flood, "Fill"}, {ToolId::Zoom, "Zoom"}};
    for (const auto &c : named) {
        tool = c.tool;
        move(0, 1, 1);
        EXPECT_EQ(ui.cursorNames.back(), QString::fromLatin1(c.name));
    }
    tool = ToolId::Line;
    move(0, 1, 1);
    EXPECT_EQ(ui.cursorShapes.back(), Qt::CrossCursor);
    tool = ToolId::Pointer;
    move(0, 1, 1);
    EXPECT_EQ(ui.cursorShapes.back(), Qt::ArrowCursor);
    document.layers().SelectLayer(addLayer({20, 20, 30, 30}));
    move(0, 35, 35);
    EXPECT_EQ(ui.cursorShapes.back(), Qt::SizeAllCursor);
}

using LayerPresses = ToolsFixture;

TEST_F(LayerPresses, APressOnALayerDragsItAndItsReleaseOnlyEndsTheDrag)
{
    tool = ToolId::Line;
    const auto layer = addLayer({20, 20, 30, 30});
    document.layersChanged(document.PicMerge().rect());
    const int steps = document.historyCount();
    press(L, 30, 30);
    EXPECT_EQ(document.layers().selLayer(), layer);
    EXPECT_EQ(painted().size(), 0u);
    move(L, 40, 35);
    release(L, 40, 35);
    float x = 0, y = 0;
    layer->getPosition(x, y);
    EXPECT_EQ(QPointF(x, y), QPointF(30, 25));
    EXPECT_EQ(painted().size(), 0u) << "the release draws no line";
    EXPECT_EQ(document.historyCount(), steps);
    EXPECT_FALSE(input->state().DragLayer);
    EXPECT_TRUE(document.FaceChanged());
    EXPECT_EQ(document.display(), document.composeAll());
}

TEST_F(LayerPresses, ARightReleaseDuringADragShowsTheMenuAndEndsTheDrag)
{
    tool = ToolId::Pen;
    const auto layer = addLayer({20, 20, 30, 30});
    press(R, 30, 30);
    release(R, 31, 31);
    EXPECT_EQ(ui.menus.size(), 1);
    EXPECT_FALSE(input->state().DragLayer);
    move(L, 60, 60);
    float x = 0, y = 0;
    layer->getPosition(x, y);
    EXPECT_EQ(QPointF(x, y), QPointF(20, 20)) << "the layer no longer follows the mouse";
}

} // namespace

TEST_F(RubberBand, BandsAcrossALargePictureRecomposeOnlyAStripAlongThem)
{
    // Over a textured background with a layer on top, every band shape dragged across
    // the picture: what is recomposed piecewise equals a full composition after every
    // move, while the parts reported changed stay well under the band's box.
    document.newPicture({1600, 1200}, Qt::white);
    {
        QPainter painter(&document.editBackground());
        for (int y = 0; y < 1200; y += 10)
            painter.fillRect(0, y, 1600, 5, QColor(30 + y % 200, 90, 160));
    }
    QImage picture(200, 150, QImage::Format_ARGB32);
    picture.fill(QColor(0, 200, 0, 128));
    auto layer = std::make_shared<RasterLayer>();
    layer->setPicture(picture);
    layer->setDimensions(200, 150);
    layer->setPosition(650, 450);
    layer->setOrder(1);
    document.layers().AddLayer(layer);
    document.layers().clearSelection();
    document.display();
    QSignalSpy spy(&document, &ImageDocument::changed);

    const struct {
        int tool;
        ShapeKind shape;
        const char *name;
    } cases[] = {{ToolId::Line, ShapeKind::Rectangle, "line"},
                 {ToolId::Shapes, ShapeKind::Rectangle, "rectangle"},
                 {ToolId::Shapes, ShapeKind::Oval, "oval"},
                 {ToolId::Select, ShapeKind::Rectangle, "selection"}};
    for (const auto &c : cases) {
        tool = c.tool;
        settings.shapeKind = c.shape;
        press(L, 3, 4);
        for (int step = 0; step < 4; ++step) {
            spy.clear();
            move(L, 1590 - 37 * step, 1190 - 29 * step);
            qint64 area = 0;
            for (const QList<QVariant> &signal : spy) {
                const QRect rect = signal.at(0).toRect();
                area += qint64(rect.width()) * rect.height();
            }
            ASSERT_EQ(document.display(), document.composeAll()) << c.name << " step " << step;
            EXPECT_LT(area, 1600 * 1200 / 2) << c.name << " step " << step;
        }
        release(R, 500, 400); // a right release ends the drag without drawing
        document.display();
    }
}
