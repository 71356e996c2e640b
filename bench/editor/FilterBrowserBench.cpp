// The filter browser and the resize dialog on a 3000 x 3000 document (the document
// benchmark's). Targets (medians, Release build):
//  - a sample refresh, for every filter: 10 ms (Wave's first sample after the browser
//    opens also reads the whole background once: measured on its own);
//  - Apply of a filter to the whole picture, with its history step: 0.5 s;
//  - resizing, rotating or flipping the background, with its history step: 0.5 s.
// Each is timed to the picture recomposed for the window (display()).
// Each Apply or resize is undone outside the timing, so the history stays one step deep.
#include "BenchDocumentSetup.h"

#include "editor/BackgroundResize.h"
#include "editor/EditCommands.h"
#include "editor/LayerClipboard.h"
#include "editor/FilterBrowserModel.h"
#include "editor/ImageDocument.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

using BenchDocument = FilledBenchDocument;

// Middle-of-the-range modifiers, so that every filter does real work.
ModifierValues slidersFor(FilterKind kind)
{
    return kind == FilterKind::Wave ? ModifierValues{300, 7, -60} : ModifierValues{25, 25, 0};
}

void BM_SampleRefresh(benchmark::State &state)
{
    const auto kind = FilterKind(state.range(0));
    BenchDocument bench;
    FilterBrowserModel model;
    model.setSource(bench.document.PicMerge());
    model.sample(kind, slidersFor(kind)); // Wave reads the whole background here, once
    for (auto _ : state)
        benchmark::DoNotOptimize(model.sample(kind, slidersFor(kind)).constBits());
    state.SetLabel(filterNames().at(int(kind)).toStdString());
}
BENCHMARK(BM_SampleRefresh)->DenseRange(0, FilterKindCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(3)->ReportAggregatesOnly(true);

void BM_OpenAndFirstWaveSample(benchmark::State &state)
{
    BenchDocument bench;
    for (auto _ : state) {
        FilterBrowserModel model;
        model.setSource(bench.document.PicMerge());
        benchmark::DoNotOptimize(model.unfilteredSample().constBits());
        benchmark::DoNotOptimize(model.sample(FilterKind::Wave, slidersFor(FilterKind::Wave)).constBits());
    }
}
BENCHMARK(BM_OpenAndFirstWaveSample)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_ApplyWholePicture(benchmark::State &state)
{
    const auto kind = FilterKind(state.range(0));
    BenchDocument bench;
    FilterBrowserModel model;
    for (auto _ : state) {
        model.apply(bench.document, kind, slidersFor(kind));
        benchmark::DoNotOptimize(bench.document.display().constBits());
        state.PauseTiming();
        bench.document.Undo();
        state.ResumeTiming();
    }
    state.SetLabel(filterNames().at(int(kind)).toStdString());
}
BENCHMARK(BM_ApplyWholePicture)->Arg(int(FilterKind::Sharpen))->Arg(int(FilterKind::Blur))->Arg(int(FilterKind::Wave))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_ResizeBackground(benchmark::State &state)
{
    const QSize size(int(state.range(0)), int(state.range(0)));
    BenchDocument bench;
    for (auto _ : state) {
        resizeBackground(bench.document, size);
        benchmark::DoNotOptimize(bench.document.display().constBits());
        state.PauseTiming();
        bench.document.Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResizeBackground)->Arg(1500)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4)
    ->Repetitions(3)->ReportAggregatesOnly(true);

// The background turned (no layer selected): range(0) is the ImageTurn.
void BM_TurnBackground(benchmark::State &state)
{
    BenchDocument bench;
    bench.document.layers().clearSelection();
    LayerClipboard clipboard;
    EditCommands commands({bench.document, {}, 1.0, clipboard, bench.prompts});
    for (auto _ : state) {
        commands.turn(ImageTurn(state.range(0)));
        benchmark::DoNotOptimize(bench.document.display().constBits());
        state.PauseTiming();
        bench.document.Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TurnBackground)->Arg(int(ImageTurn::FlipVertical))->Arg(int(ImageTurn::Rotate90Cw))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
