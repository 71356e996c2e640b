#include "editor/LayersSystem.h"
#include "editor/RasterLayer.h"
#include "imaging/RotateFlip.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

std::shared_ptr<RasterLayer> rasterLayer(float x, float y, float width, float height)
{
    auto layer = std::make_shared<RasterLayer>();
    layer->setPosition(x, y);
    layer->setDimensions(width, height);
    layer->setOrder(1);
    return layer;
}

QPainterPath polygonPath(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

struct Geometry {
    float x, y, width, height;
};

void expectGeometry(const Layer &layer, Geometry expected, const char *what)
{
    Geometry actual{};
    layer.getPosition(actual.x, actual.y);
    layer.getDimensions(actual.width, actual.height);
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

// A picture with a different colour in each quadrant and gradients across, so that any
// turn, mirror or shift shows.
QImage quadrantPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            picture.setPixel(x, y, qRgb(right ? 220 : 30, bottom ? 200 : 50, 40));
        }
    return picture;
}

QImage drawn(const QImage &background, const Layer &layer, bool render = false)
{
    QImage target = background.convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&target);
    if (render)
        layer.Render(painter);
    else
        layer.Draw(painter);
    painter.end();
    return target;
}

QImage withPictureAt(const QImage &background, const QImage &picture, QPoint at)
{
    QImage target = background.convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&target);
    painter.drawImage(at, picture);
    painter.end();
    return target;
}

} // namespace

TEST(RasterLayer, LocationCodes)
{
    const QPainterPath triangle = polygonPath({{0, 0}, {100, 0}, {0, 100}});
    const struct {
        Geometry geometry;
        int quarterTurns;
        bool clipped;
        float x, y;
        int code;
    } cases[] = {
        {{10, 10, 100, 50}, 0, false, 108, 12, 4},
        {{10, 10, 100, 50}, 0, false, 113, 12, 0},
        {{10, 10, 100, 50}, 0, false, 10, 60, 8},
        {{10, 10, 100, 50}, 0, false, 50, 30, 1},
        {{10, 10, 100, 50}, 0, false, 12, 12, 2},
        {{10, 10, 100, 50}, 0, false, 111, 61, 6},
        {{10, 10, 100, 50}, 0, false, 50, 65, 0},
        {{0, 0, 3, 3}, 0, false, 1, 1, 4},
        {{0, 0, 3, 3}, 0, false, 1, 3, 6},
        {{0, 0, 3, 3}, 0, false, 0, 3, 8},
        // Turned: handles stay on the unturned corners, the body turns.
        {{100, 100, 100, 50}, 1, false, 200, 100, 4},
        {{100, 100, 100, 50}, 1, false, 126, 77, 1},
        {{10, 10, 100, 50}, 1, false, 60, 80, 1},
        {{10, 10, 100, 50}, 1, false, 100, 20, 0},
        // Clipped to a triangle: corners regardless of the clip, body by the clip.
        {{10, 10, 100, 100}, 0, true, 110, 110, 6},
        {{10, 10, 100, 100}, 0, true, 90, 90, 0},
        {{10, 10, 100, 100}, 0, true, 30, 30, 1},
        {{10, 10, 100, 100}, 2, true, 100, 100, 1},
        {{10, 10, 100, 100}, 2, true, 20, 20, 0},
    };
    for (const auto &c : cases) {
        const auto layer = rasterLayer(c.geometry.x, c.geometry.y, c.geometry.width, c.geometry.height);
        for (int i = 0; i < c.quarterTurns; ++i)
            turnLayer(*layer, LayerTurn::Clockwise);
        if (c.clipped)
            layer->setClipPath(triangle);
        EXPECT_EQ(layer->GetLocation(c.x, c.y), c.code)
            << c.geometry.x << "," << c.geometry.y << " " << c.geometry.width << "x" << c.geometry.height << " turns "
            << c.quarterTurns << (c.clipped ? " clipped" : "") << " at " << c.x << "," << c.y;
    }
}

TEST(RasterLayer, DragsMoveAndResize)
{
    const struct {
        const char *what;
        int button;
        float pressX, pressY, toX, toY;
        Geometry expected;
    } cases[] = {
        {"top-left +99.5 refused", LeftButton, 0, 0, 99.5f, 0, {0, 0, 100, 50}},
        {"top-left +99 to width 1", LeftButton, 0, 0, 99, 0, {99, 0, 1, 50}},
        {"float subtraction gives 99", LeftButton, 0.3f, 0, 99.3f, 0, {99, 0, 1, 50}},
        {"top-left up and left", LeftButton, 0, 0, -10, -5, {-10, -5, 110, 55}},
        {"top-right", LeftButton, 100, 0, 120, -10, {0, -10, 120, 60}},
        {"bottom-right", LeftButton, 100, 50, 150, 75, {0, 0, 150, 75}},
        {"bottom-right to height 0 refused", LeftButton, 100, 50, 150, 0, {0, 0, 100, 50}},
        {"bottom-left", LeftButton, 0, 50, -5, 40, {-5, 0, 105, 40}},
        {"inside moves", LeftButton, 50, 25, 60, 30.5f, {10, 5.5f, 100, 50}},
        {"right button on a handle moves", RightButton, 0, 0, 5, 5, {5, 5, 100, 50}},
        {"middle button on a handle moves", MiddleButton, 100, 50, 90, 40, {-10, -10, 100, 50}},
        {"outside does nothing", LeftButton, 300, 300, 320, 320, {0, 0, 100, 50}},
    };
    for (const auto &c : cases) {
        const auto layer = rasterLayer(0, 0, 100, 50);
        layer->MouseDown(c.button, c.pressX, c.pressY);
        layer->MouseMove(c.button, c.toX, c.toY);
        layer->MouseUp(c.button, c.toX, c.toY);
        expectGeometry(*layer, c.expected, c.what);
        EXPECT_EQ(layer->MouseClick, 0) << c.what;
    }
}

TEST(RasterLayer, RefusedStepStillUpdatesTheLastPoint)
{
    const auto layer = rasterLayer(0, 0, 100, 50);
    layer->MouseDown(LeftButton, 0, 0);
    EXPECT_EQ(layer->MouseClick, LocationTopLeft);
    layer->MouseMove(LeftButton, 99.5f, 0); // refused
    layer->MouseMove(LeftButton, 99, 0);    // 0.5 back from the refused point
    expectGeometry(*layer, {-0.5f, 0, 100.5f, 50}, "after a refused step");
    layer->MouseUp(LeftButton, 99, 0);
    layer->MouseMove(LeftButton, 50, 50); // no drag any more
    expectGeometry(*layer, {-0.5f, 0, 100.5f, 50}, "after the release");
}

TEST(RasterLayer, ResizeScalesTheClipPath)
{
    const auto layer = rasterLayer(0, 0, 100, 100);
    QPainterPath square;
    square.addRect(0, 0, 100, 100);
    layer->setClipPath(square);
    layer->MouseDown(LeftButton, 100, 100);
    layer->MouseMove(LeftButton, 200, 50);
    expectGeometry(*layer, {0, 0, 200, 50}, "resized");
    ASSERT_TRUE(layer->getClipPath());
    EXPECT_EQ(layer->getClipPath()->boundingRect(), QRectF(0, 0, 200, 50));
    EXPECT_EQ(layer->getClipPath()->fillRule(), Qt::OddEvenFill);

    // From the top-left handle the clip is scaled about the local origin too.
    layer->MouseUp(LeftButton, 200, 50);
    layer->MouseDown(LeftButton, 0, 0);
    layer->MouseMove(LeftButton, 100, 25);
    EXPECT_EQ(layer->getClipPath()->boundingRect(), QRectF(0, 0, 100, 25));
}

TEST(RasterLayer, CloneIsIndependent)
{
    const auto layer = rasterLayer(5, 6, 40, 30);
    layer->setPicture(quadrantPicture(8, 6));
    layer->setClipPath(polygonPath({{0, 0}, {40, 0}, {0, 30}}));
    turnLayer(*layer, LayerTurn::FlipVertical);
    layer->setOrder(3);
    layer->Selected = true;

    const auto copy = std::dynamic_pointer_cast<RasterLayer>(layer->Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getOrder(), 3);
    EXPECT_TRUE(copy->Selected);
    EXPECT_EQ(copy->getTransform(), layer->getTransform());
    EXPECT_EQ(copy->getClipPath(), layer->getClipPath());
    EXPECT_EQ(copy->getPicture(), layer->getPicture());
    expectGeometry(*copy, {5, 6, 40, 30}, "clone");
    EXPECT_EQ(drawn(solidPicture(60, 60, Qt::gray), *copy), drawn(solidPicture(60, 60, Qt::gray), *layer));

    copy->MouseDown(LeftButton, 10, 8);
    copy->MouseMove(LeftButton, 20, 18);
    turnLayer(*copy, LayerTurn::Clockwise);
    copy->setClipPath(std::nullopt);
    expectGeometry(*layer, {5, 6, 40, 30}, "original after moving the clone");
    EXPECT_TRUE(layer->getClipPath());
    EXPECT_EQ(*layer->getTransform(), QTransform::fromScale(1, -1));

    // A layer without transform or clip path clones to one without.
    const auto bare = rasterLayer(0, 0, 1, 1)->Clone();
    EXPECT_FALSE(bare->getTransform());
    EXPECT_FALSE(bare->getClipPath());
}

TEST(RasterLayer, TurnsAndFlipsDrawAsRotateFlipPictures)
{
    const QImage picture = quadrantPicture(100, 50);
    const QImage background = solidPicture(200, 200, QColor(128, 128, 128));
    const QImage cw = RotateFlipPicture(picture, RotateFlipRotate90);
    const QImage cwThenMirror = RotateFlipPicture(cw, RotateFlipMirrorLeftRight);
    const struct {
        const char *what;
        std::vector<LayerTurn> turns;
        QImage expected;
        QPoint at;
    } cases[] = {
        {"clockwise", {LayerTurn::Clockwise}, cw, {75, 25}},
        {"anticlockwise", {LayerTurn::Anticlockwise}, RotateFlipPicture(picture, RotateFlipRotate270), {75, 25}},
        {"clockwise then flip horizontal", {LayerTurn::Clockwise, LayerTurn::FlipHorizontal}, cwThenMirror, {75, 25}},
        {"flip vertical", {LayerTurn::FlipVertical}, RotateFlipPicture(picture, RotateFlipMirrorTopBottom), {50, 50}},
        {"two flips", {LayerTurn::FlipHorizontal, LayerTurn::FlipHorizontal}, picture, {50, 50}},
        {"none", {}, picture, {50, 50}},
    };
    for (const auto &c : cases) {
        const auto layer = rasterLayer(50, 50, 100, 50);
        layer->setPicture(picture);
        for (const LayerTurn turn : c.turns)
            turnLayer(*layer, turn);
        EXPECT_LE(maxChannelDifference(drawn(background, *layer), withPictureAt(background, c.expected, c.at)), 2) << c.what;
    }
    // Two mirrorings: the transform is their product, not nothing.
    const auto flipped = rasterLayer(0, 0, 10, 10);
    turnLayer(*flipped, LayerTurn::FlipHorizontal);
    turnLayer(*flipped, LayerTurn::FlipHorizontal);
    EXPECT_TRUE(flipped->getTransform());
}

TEST(RasterLayer, DrawKeepsToTheClipsAndDrawsNoFrame)
{
    const QImage background = solidPicture(200, 200, QColor(128, 128, 128));
    const auto layer = rasterLayer(50, 50, 100, 100);
    layer->setPicture(solidPicture(10, 10, QColor(255, 0, 0)));
    layer->setClipPath(polygonPath({{0, 0}, {100, 0}, {0, 100}}));
    layer->Selected = true;

    // The caller's own clip (a window repainting its left half) stays in force.
    QImage target = background;
    {
        QPainter painter(&target);
        painter.setClipRect(QRect(0, 0, 80, 200));
        layer->Draw(painter);
        EXPECT_TRUE(painter.hasClipping());
        EXPECT_EQ(painter.clipBoundingRect(), QRectF(0, 0, 80, 200));
    }
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const float lx = float(x) + 0.5f - 50, ly = float(y) + 0.5f - 50;
            const bool inTriangle = lx > 0.5f && ly > 0.5f && lx + ly < 99.5f;
            const bool onEdge = lx > -0.5f && ly > -0.5f && lx + ly < 100.5f && !inTriangle;
            if (onEdge)
                continue;
            const QRgb expected = inTriangle && x < 80 ? qRgb(255, 0, 0) : qRgb(128, 128, 128);
            ASSERT_EQ(target.pixel(x, y), expected) << x << "," << y;
        }
}

TEST(RasterLayer, RenderDrawsTheChequeredFrameAndHandlesWhenSelected)
{
    const QImage background = solidPicture(200, 200, QColor(128, 128, 128));
    const auto layer = rasterLayer(50, 50, 100, 50);
    layer->setPicture(solidPicture(4, 4, QColor(128, 128, 128)));

    const QImage plain = drawn(background, *layer, true);
    // Along the top edge every run of 16 pixels has both a dark and a light pixel.
    const auto grey = [](QRgb pixel) { return qGray(pixel); };
    for (int start = 50; start + 16 <= 150; ++start) {
        int darkest = 255, lightest = 0;
        for (int x = start; x < start + 16; ++x)
            for (int y = 49; y <= 50; ++y) {
                darkest = std::min(darkest, grey(plain.pixel(x, y)));
                lightest = std::max(lightest, grey(plain.pixel(x, y)));
            }
        EXPECT_LE(darkest, 40) << start;
        EXPECT_GE(lightest, 215) << start;
    }
    EXPECT_EQ(maxChannelDifference(drawn(background, *layer, false), background), 0) << "Draw must draw no frame";
    EXPECT_EQ(plain.pixel(48, 48), background.pixel(48, 48));

    layer->Selected = true;
    const QImage selected = drawn(background, *layer, true);
    EXPECT_NE(selected.pixel(48, 48), background.pixel(48, 48));
    EXPECT_EQ(maxChannelDifference(drawn(background, *layer, false), background), 0) << "Draw must draw no handles";
}

TEST(RasterLayer, PressOnOverlapLeavesTheBackLayerAlone)
{
    LayersSystem stack;
    const auto back = rasterLayer(0, 0, 100, 100);
    const auto front = rasterLayer(50, 50, 100, 100);
    stack.AddLayer(back);
    stack.AddLayer(front);
    EXPECT_EQ(stack.pressAt(LeftButton, 75, 75), front);
    EXPECT_EQ(front->MouseClick, LocationInside);
    EXPECT_EQ(back->MouseClick, 0);
    EXPECT_FALSE(back->Selected);
}
