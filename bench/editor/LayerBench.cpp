// Layer drawing during a drag: the image window redraws every layer on each mouse move,
// so these are per-move costs. Targets are premultiplied 3000 x 3000 pictures, as a
// window's composed canvas is. Bitmap layers: a 1000 x 1000 picture (straight ARGB32, as
// files load), plain, turned 30 degrees with a 2,000-point free-hand clip, and stretched
// to 1500 x 1500, each against drawing the straight picture the plain way (converted by
// the painter on every call). Targets 1 / 4 / 8 ms. Qt spreads large image draws over
// worker threads, so read the wall time, not the CPU time.
// Text layers: Render of 26 characters, 74 px, bold, raised, stroke 3, shadow, turned
// 15 degrees: the first time, and again with nothing or only the position (whole
// pixels) changed (target 2 ms). Text preview: what the text dialog does on every
// setting change, 40 characters at 74 points, shadow, bent along "Arch upper": the
// outline built and bent again and drawn afresh on an 800 x 400 preview, with stroke
// width 20 (target 20 ms) and 150 (the slider's end). Hit test: GetLocation on a 5,000-point clip (target
// 50 microseconds). Run from a Release build; read the medians.
#include "editor/RasterLayer.h"
#include "text/FontLayer.h"
#include "text/TextPath.h"
#include "text/TextShape.h"

#include <benchmark/benchmark.h>

#include <QPainter>
#include <QRandomGenerator>

#include <cmath>

namespace {

QImage straightPicture()
{
    QImage picture(1000, 1000, QImage::Format_ARGB32);
    QRandomGenerator random(5);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    return picture;
}

// A free-hand outline as the free-hand selection makes one: a wobbly closed loop of the
// given number of points, filling most of (0, 0, size, size).
QPainterPath freeHandClip(int points, qreal size)
{
    QPolygonF polygon;
    QRandomGenerator random(11);
    for (int i = 0; i < points; ++i) {
        const qreal angle = 2 * M_PI * i / points;
        const qreal radius = size / 2 * (0.85 + 0.1 * std::sin(7 * angle) + 0.01 * random.generateDouble());
        polygon << QPointF(size / 2 + radius * std::cos(angle), size / 2 + radius * std::sin(angle));
    }
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

enum Case { Plain = 0, TurnedClipped = 1, Stretched = 2 };

std::shared_ptr<RasterLayer> bitmapLayer(int which)
{
    auto layer = std::make_shared<RasterLayer>();
    layer->setPicture(straightPicture());
    layer->setPosition(100, 100);
    layer->setDimensions(which == Stretched ? 1500 : 1000, which == Stretched ? 1500 : 1000);
    if (which == TurnedClipped) {
        layer->setTransform(QTransform().rotate(30));
        layer->setClipPath(freeHandClip(2000, 1000));
    }
    return layer;
}

void BM_RasterDraw(benchmark::State &state)
{
    const auto layer = bitmapLayer(int(state.range(0)));
    QImage target(3000, 3000, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter painter(&target);
    for (auto _ : state)
        layer->Draw(painter);
}
BENCHMARK(BM_RasterDraw)->Arg(Plain)->Arg(TurnedClipped)->Arg(Stretched)->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// The plain way: the straight picture handed to the painter each time.
void BM_RasterDrawStraight(benchmark::State &state)
{
    const auto layer = bitmapLayer(int(state.range(0)));
    const QImage straight = layer->getPicture();
    float width = 0, height = 0;
    layer->getDimensions(width, height);
    QImage target(3000, 3000, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter painter(&target);
    for (auto _ : state) {
        painter.save();
        painter.setTransform(layer->placement());
        if (const auto clip = layer->getClipPath())
            painter.setClipPath(*clip, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, width, height), straight);
        painter.restore();
    }
}
BENCHMARK(BM_RasterDrawStraight)->Arg(Plain)->Arg(TurnedClipped)->Arg(Stretched)->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

std::shared_ptr<FontLayer> textLayer(bool decorated)
{
    auto layer = std::make_shared<FontLayer>();
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(74);
    font.setBold(true);
    font.setUnderline(decorated);
    font.setStrikeOut(decorated);
    const QString text = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    layer->setFont(font);
    layer->setText(text);
    layer->TextPath = CreateTextPath(font, text, TextAlignCentre);
    const QSize size = measureText(font, text);
    layer->setDimensions(float(size.width()), float(size.height()));
    layer->setPosition(100, 400);
    layer->TextStyle = FontLayer::Raised;
    layer->setStrokeWidth(3);
    layer->setStrokeColor(0xFF202020);
    layer->setColorARGB(0xFFC04000);
    layer->setShowShadow(true);
    layer->setShadowStrength(120);
    layer->setShadowDirection(30);
    layer->setRotation(15);
    layer->setTransform(QTransform().rotate(15));
    return layer;
}

enum TextCase { First = 0, Again = 1, MovedWholePixels = 2 };

void BM_TextRender(benchmark::State &state)
{
    const auto which = TextCase(state.range(0));
    const auto original = textLayer(state.range(1) != 0);
    std::shared_ptr<Layer> layer = original->Clone();
    QImage target(3000, 3000, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter painter(&target);
    layer->Render(painter);
    float step = 1;
    for (auto _ : state) {
        if (which == First) {
            state.PauseTiming();
            layer = original->Clone(); // nothing drawn yet
            state.ResumeTiming();
        } else if (which == MovedWholePixels) {
            float x = 0, y = 0;
            layer->getPosition(x, y);
            layer->setPosition(x + step, y + step);
            step = -step;
        }
        layer->Render(painter);
    }
}
BENCHMARK(BM_TextRender)->ArgNames({"case", "decorated"})->ArgsProduct({{First, Again, MovedWholePixels}, {0, 1}})
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TextPreview(benchmark::State &state)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(74);
    font.setBold(true);
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy ");
    TextShape shape;
    shape.applyPreset(*shapePresetIndex(QStringLiteral("Arch upper")));
    shape.enabled = true;
    // The preview draws the outline it has just built and bent, so the layer standing in
    // for it bends nothing itself.
    FontLayer layer;
    layer.setFont(font);
    layer.setText(text);
    layer.setStrokeWidth(int(state.range(0)));
    layer.setStrokeColor(0xFF000080);
    layer.setShowShadow(true);
    layer.setShadowStrength(50);
    layer.setShadowOffset(5, 5);
    layer.setDimensions(800, 400);
    QImage preview(800, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&preview);
    QRgb fill = 0xFF000080;
    for (auto _ : state) {
        // A setting changed: a new fill colour (so nothing drawn before is reused), the
        // outline built and bent again, the preview cleared and drawn.
        fill ^= 0x00400000;
        layer.setColorARGB(fill);
        layer.TextPath = BuildTextPath(font, text, shape);
        preview.fill(Qt::white);
        layer.Draw(painter);
    }
}
// Building the outline alone: straight (shape off) and bent along "Arch upper".
void BM_TextBuild(benchmark::State &state)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(74);
    font.setBold(true);
    TextShape shape;
    shape.applyPreset(*shapePresetIndex(QStringLiteral("Arch upper")));
    shape.enabled = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildTextPath(font, QStringLiteral("The quick brown fox jumps over the lazy "), shape));
}
BENCHMARK(BM_TextBuild)->ArgName("bent")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_TextPreview)->ArgName("stroke")->Arg(20)->Arg(150)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_GetLocationOnClip(benchmark::State &state)
{
    RasterLayer layer;
    layer.setPosition(100, 100);
    layer.setDimensions(1000, 1000);
    layer.setTransform(QTransform().rotate(30));
    layer.setClipPath(freeHandClip(5000, 1000));
    float x = 300;
    for (auto _ : state) {
        benchmark::DoNotOptimize(layer.GetLocation(x, 500));
        x = x > 1000 ? 300 : x + 7;
    }
}
BENCHMARK(BM_GetLocationOnClip)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
