// The image window's canvas painting the bench document (see BenchDocumentSetup.h),
// offscreen. Targets (medians, Release build):
//  - a 64 x 64 background change recomposed and painted: 2 ms;
//  - a canvas of about 1200 x 800 repainted whole, at every zoom: 5 ms.
#include "BenchDocumentSetup.h"

#include "base/Settings.h"
#include "editor/ImageDocument.h"
#include "editor/widgets/frmImage.h"

#include <benchmark/benchmark.h>

#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

struct BenchWindow {
    QTemporaryDir work;
    SilentPrompts prompts;
    SettingsStore settings;
    frmImage window{{prompts, settings, work.path()}};

    explicit BenchWindow(int zoomSteps)
    {
        fillBenchDocument(window.document());
        window.setRulersShown(false);
        window.resize(1200 + window.verticalBar().sizeHint().width(), 800 + window.horizontalBar().sizeHint().height());
        window.show();
        // From 1:1, each step doubles (positive) or halves (negative) the zoom, about the
        // middle of the picture.
        for (int i = 0; i < std::abs(zoomSteps); ++i)
            window.ZoomImage(zoomSteps > 0, 1500, 1500);
    }

    // A message box would have stopped a user: what was measured is not the work.
    ~BenchWindow()
    {
        if (!prompts.lastMessage().isEmpty())
            qFatal("unexpected message: %s", qPrintable(prompts.lastMessage()));
    }
};

// range(0): zoom steps from 1:1 (-3 = 1:8, 3 = 8:1, the largest a 3000-pixel picture
// can take within the scroll range).
void BM_CanvasRepaint(benchmark::State &state)
{
    BenchWindow bench(int(state.range(0)));
    QWidget &canvas = bench.window.canvas();
    // The offscreen platform skips painting windows nobody sees: the canvas paints into
    // an image of its size, as it would into the window's backing store.
    QImage target(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::black);
    canvas.render(&target);
    // The canvas really painted: its middle shows one of the picture's pixels under it
    // (one of a block when the picture is shown smaller).
    const QPoint middle(canvas.width() / 2, canvas.height() / 2);
    const double f = bench.window.Factor();
    const QRect under(int((middle.x() + bench.window.horizontalBar().value()) / f),
                      int((middle.y() + bench.window.verticalBar().value()) / f), std::max(1, int(1 / f)),
                      std::max(1, int(1 / f)));
    bool shown = false;
    for (int y = under.top(); y <= under.bottom(); ++y)
        for (int x = under.left(); x <= under.right(); ++x)
            shown = shown || target.pixel(middle) == bench.window.document().display().pixel(x, y);
    if (!shown)
        state.SkipWithError("the canvas did not paint the picture");
    for (auto _ : state)
        canvas.render(&target);
    state.counters["canvas_width"] = canvas.width();
    state.counters["canvas_height"] = canvas.height();
}
BENCHMARK(BM_CanvasRepaint)->ArgName("zoom_steps")->Arg(-3)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// A 64 x 64 change under both layers' edges, at 1:1 and shown: recomposed and painted.
void BM_ChangeRecomposedAndPainted64(benchmark::State &state)
{
    BenchWindow bench(0);
    frmImage &window = bench.window;
    window.horizontalBar().setValue(900);
    window.verticalBar().setValue(900);
    ImageDocument &document = window.document();
    QWidget &canvas = window.canvas();
    QImage target(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        ++i;
        const QRect change(1150 + (i % 50) * 3, 1180 + (i % 37) * 2, 64, 64);
        QPainter(&document.editBackground()).fillRect(change, QColor::fromRgb(0xFF102030u + quint32(i)));
        document.backgroundChanged(change);
        const QRect shown = change.translated(-900, -900);
        canvas.render(&target, shown.topLeft(), QRegion(shown));
    }
}
BENCHMARK(BM_ChangeRecomposedAndPainted64)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
