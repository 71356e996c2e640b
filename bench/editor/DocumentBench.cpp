// An image document of 3000 x 3000 pixels with two bitmap layers of 1000 x 1000, one
// plain and one turned 30 degrees and clipped to a free-hand outline, both partly over
// the changes measured. Targets (medians, Release build):
//  - a 64 x 64 background change recomposed: 2 ms;
//  - the whole picture recomposed: 20 ms;
//  - MergeAllLayers: 40 ms;
//  - Backup of a 200 x 200 change: 15 ms and at most 1 MB of snapshot files; of a
//    change of the whole picture: 100 ms;
//  - Undo of a step of the whole picture: 100 ms, the first time (which also keeps the
//    step's own picture for redo) and again.
// Snapshots go to the system temporary folder, as the work folder sits on the same kind
// of disk. Qt spreads large image draws over worker threads: read the wall time.
#include "BenchDocumentSetup.h"

#include "editor/ImageDocument.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

namespace {

struct BenchDocument : FilledBenchDocument {
    void paint(const QRect &rect, QRgb colour)
    {
        QPainter(&document.editBackground()).fillRect(rect, QColor::fromRgb(colour));
        document.backgroundChanged(rect);
    }

    qint64 snapshotBytes() const
    {
        qint64 total = 0;
        for (const QFileInfo &file : QDir(work.path()).entryInfoList({QStringLiteral("BI*")}, QDir::Files))
            total += file.size();
        return total;
    }
};

// A place under both layers' edges, moving a little each time.
QRect changeAt(int i, int size)
{
    return {1150 + (i % 50) * 3, 1180 + (i % 37) * 2, size, size};
}

void BM_RecomposeChange64(benchmark::State &state)
{
    BenchDocument bench;
    int i = 0;
    for (auto _ : state) {
        ++i;
        bench.paint(changeAt(i, 64), 0xFF102030u + quint32(i));
        benchmark::DoNotOptimize(bench.document.display().constBits());
    }
}
BENCHMARK(BM_RecomposeChange64)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RecomposeAll(benchmark::State &state)
{
    BenchDocument bench;
    for (auto _ : state) {
        bench.document.overlayChanged(bench.document.PicMerge().rect());
        benchmark::DoNotOptimize(bench.document.display().constBits());
    }
}
BENCHMARK(BM_RecomposeAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MergeAllLayers(benchmark::State &state)
{
    BenchDocument bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.document.MergeAllLayers().constBits());
}
BENCHMARK(BM_MergeAllLayers)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BackupChange200(benchmark::State &state)
{
    BenchDocument bench;
    const qint64 bytesBefore = bench.snapshotBytes();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++i;
        bench.paint(changeAt(i, 200), 0xFF405060u + quint32(i));
        state.ResumeTiming();
        bench.document.Backup();
    }
    state.counters["bytes_per_step"] = double(bench.snapshotBytes() - bytesBefore) / double(i);
}
BENCHMARK(BM_BackupChange200)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BackupWhole(benchmark::State &state)
{
    BenchDocument bench;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Step back first, so that this Backup drops the step before and the folder keeps
        // only a few 27 MB files.
        if (bench.document.canUndo())
            bench.document.Undo();
        bench.paint(bench.document.PicMerge().rect(), 0xFF000000u + quint32(++i));
        state.ResumeTiming();
        bench.document.Backup();
    }
}
BENCHMARK(BM_BackupWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15)->Repetitions(5)->ReportAggregatesOnly(true);

// range(0): 1 = the first undo of a step (keeps its picture for redo), 0 = again.
void BM_UndoWhole(benchmark::State &state)
{
    BenchDocument bench;
    bench.paint(bench.document.PicMerge().rect(), 0xFF808080u);
    bench.document.Backup();
    if (state.range(0) == 0) {
        bench.document.Undo();
        bench.document.Redo();
    }
    for (auto _ : state) {
        bench.document.Undo();
        state.PauseTiming();
        if (state.range(0) == 1) {
            bench.paint(bench.document.PicMerge().rect(), 0xFF808080u);
            bench.document.Backup(); // a new step whose picture is not kept yet
        } else {
            bench.document.Redo();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoWhole)->ArgName("first")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15)
    ->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
