// The drawing tools' own work, without the window. Targets (medians, Release build;
// a mouse reports every 8 ms at 125 Hz, 1 ms at 1000 Hz):
//  - surface fill of a uniform 3000 x 3000 picture: at most 3 times a memcpy of its
//    36 MB (BM_CopyPicture); of a serpentine of 1-pixel corridors: at most 20 times;
//    of 65 % noise: reported;
//  - a pen move of width 5 (tool step, no repaint): 0.1 ms;
//  - the rubber band moved across the image and recomposed: 5 ms;
//  - a free-hand selection move with 10,000 points recorded: 1 ms;
//  - an effect brush dab of radius 100 in 50 steps: 1 ms.
#include "BenchDocumentSetup.h"

#include "editor/ColourBox.h"
#include "editor/ImageDocument.h"
#include "editor/Layer.h"
#include "editor/paint/EffectBrush.h"
#include "editor/paint/SurfaceFill.h"
#include "editor/tools/CanvasInput.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstring>

namespace {

constexpr int kSide = 3000;

QImage uniform()
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void BM_CopyPicture(benchmark::State &state)
{
    const QImage source = uniform();
    QImage target(source.size(), source.format());
    for (auto _ : state) {
        std::memcpy(target.bits(), source.constBits(), size_t(source.sizeInBytes()));
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_CopyPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FillUniform(benchmark::State &state)
{
    const QImage start = uniform();
    for (auto _ : state) {
        state.PauseTiming();
        QImage image = start.copy();
        state.ResumeTiming();
        benchmark::DoNotOptimize(surfaceFill(image, {1500, 1500}, qRgb(255, 0, 0)));
    }
}
BENCHMARK(BM_FillUniform)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FillSerpentine(benchmark::State &state)
{
    // White rows joined alternately at the right and left ends, black rows between.
    QImage start = uniform();
    for (int y = 1; y < kSide; y += 2) {
        auto *row = reinterpret_cast<QRgb *>(start.scanLine(y));
        std::fill(row, row + kSide, qRgb(0, 0, 0));
        row[(y / 2) % 2 == 0 ? kSide - 1 : 0] = qRgb(255, 255, 255);
    }
    for (auto _ : state) {
        state.PauseTiming();
        QImage image = start.copy();
        state.ResumeTiming();
        benchmark::DoNotOptimize(surfaceFill(image, {0, 0}, qRgb(255, 0, 0)));
    }
}
BENCHMARK(BM_FillSerpentine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FillNoise65(benchmark::State &state)
{
    QImage start = uniform();
    QRandomGenerator random(7);
    for (int y = 0; y < kSide; ++y) {
        auto *row = reinterpret_cast<QRgb *>(start.scanLine(y));
        for (int x = 0; x < kSide; ++x)
            if (random.bounded(100) >= 65)
                row[x] = qRgb(0, 0, 0);
    }
    start.setPixel(1500, 1500, qRgb(255, 255, 255));
    for (auto _ : state) {
        state.PauseTiming();
        QImage image = start.copy();
        state.ResumeTiming();
        benchmark::DoNotOptimize(surfaceFill(image, {1500, 1500}, qRgb(255, 0, 0)));
    }
}
BENCHMARK(BM_FillNoise65)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EffectDab(benchmark::State &state)
{
    QImage image = uniform();
    image.fill(qRgb(100, 100, 100));
    for (auto _ : state)
        benchmark::DoNotOptimize(applyEffectBrush(image, {1500, 1500}, EffectKind::Brighten, 1, 100, 50));
}
BENCHMARK(BM_EffectDab)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bench document (3000 x 3000 with two layers) and a canvas input on it.
struct ToolBench : FilledBenchDocument {
    ToolSettings settings;
    ColourBox colours;
    NoToolUi ui;
    int tool = ToolId::Pen;
    CanvasInput input{ToolContext{document, settings, colours, ui, [] { return ToolView{1.0, {0, 0}, {1200, 800}}; },
                                  [](bool, int, int) {}, [this] { return tool; }}};

    ToolBench()
    {
        document.layers().clearSelection();
        document.display();
    }
};

void BM_PenMoveWidth5(benchmark::State &state)
{
    ToolBench bench;
    bench.settings.Slider2 = 5;
    bench.input.press(LeftButton, {100, 100});
    int i = 0;
    for (auto _ : state) {
        ++i;
        bench.input.move(LeftButton, {double(100 + i % 800), double(100 + (i / 800) % 800)});
    }
}
BENCHMARK(BM_PenMoveWidth5)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RubberBandAcross(benchmark::State &state)
{
    ToolBench bench;
    bench.tool = ToolId::Line;
    bench.input.press(LeftButton, {0, 0});
    int i = 0;
    for (auto _ : state) {
        ++i;
        bench.input.move(LeftButton, {double(2999 - i % 2), double(2999 - i % 3)});
        benchmark::DoNotOptimize(bench.document.display().constBits());
    }
}
BENCHMARK(BM_RubberBandAcross)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FreeSelectMoveAt10000Points(benchmark::State &state)
{
    ToolBench bench;
    bench.tool = ToolId::FreeSelect;
    bench.input.press(LeftButton, {10, 10});
    for (int i = 0; i < 10000; ++i)
        bench.input.move(LeftButton, {double(10 + i % 600), double(10 + (i / 600) * 5)});
    int i = 0;
    for (auto _ : state) {
        ++i;
        bench.input.move(LeftButton, {double(700 + i % 100), double(700 + i % 57)});
    }
}
BENCHMARK(BM_FreeSelectMoveAt10000Points)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
