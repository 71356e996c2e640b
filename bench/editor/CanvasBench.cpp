// The image window's canvas painting the bench document (see BenchDocumentSetup.h),
// offscreen. Targets (medians, Release build):
//  - a 64 x 64 background change recomposed and painted: 2 ms;
//  - a canvas of about 1200 x 800 repainted whole, at every zoom: 5 ms;
//  - a pen move of width 5 through the window's tool input, with the part it changed
//    recomposed and painted: within that 5 ms, and at most 1.5 times the same move
//    under the same layer on a 500 x 500 picture.
#include "BenchDocumentSetup.h"

#include "base/Settings.h"
#include "editor/ImageDocument.h"
#include "editor/tools/CanvasInput.h"
#include "editor/tools/ToolSettings.h"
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
    ToolSettings tools;
    frmImage window{{prompts, settings, work.path(), &tools, nullptr, [] { return int(ToolId::Pen); }}};

    // zoomSteps from 1:1; smallSide > 0 gives a white picture of that side with the
    // bench document's turned, clipped layer at layerAt instead of the bench document.
    explicit BenchWindow(int zoomSteps, int smallSide = 0, QPointF layerAt = {})
    {
        if (smallSide > 0) {
            window.newPicture(QSize(smallSide, smallSide), Qt::white);
            addTurnedClippedLayer(window.document(), layerAt);
        } else {
            fillBenchDocument(window.document());
        }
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

// range(0): 0 for the bench document (3000 x 3000), else the side of a small picture
// with the same turned, clipped layer in the same place relative to the strokes: they
// start just outside its outline (a press on it would drag it) and run over its box, so
// every step recomposes it. The pen is the current tool; each move goes through the
// window's own tool input, and what the document reports changed is recomposed and
// painted as the window's paint event would.
void BM_PenMoveRepainted(benchmark::State &state)
{
    const int smallSide = int(state.range(0));
    // The strokes cover 400 x 400 pixels from origin; the layer's centre lies at
    // origin + (-450, 450), as in the bench document.
    const QPoint origin = smallSide > 0 ? QPoint(50, 50) : QPoint(2150, 1250);
    const QPointF layerAt = QPointF(origin) + QPointF(-450 - 500, 450 - 500);
    BenchWindow bench(0, smallSide, layerAt);
    frmImage &window = bench.window;
    const QPoint scroll = smallSide > 0 ? QPoint(0, 0) : QPoint(1800, 1100);
    window.horizontalBar().setValue(scroll.x());
    window.verticalBar().setValue(scroll.y());
    ImageDocument &document = window.document();
    document.layers().clearSelection();
    QWidget &canvas = window.canvas();
    QImage target(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.render(&target);
    QRegion changed;
    QObject::connect(&document, &ImageDocument::changed, &canvas,
                     [&](const QRect &rect) { changed += rect.translated(-scroll); });
    bench.tools.Slider2 = 5;
    CanvasInput &input = window.canvasInput();
    constexpr int kSpan = 400;
    const QRgb underOrigin = document.PicMerge().pixel(origin);
    input.press(LeftButton, QPointF(origin - scroll));
    int i = 0;
    for (auto _ : state) {
        ++i;
        changed = {};
        const QPoint at = origin - scroll + QPoint((i * 3) % kSpan, (i / (kSpan / 3)) * 7 % kSpan);
        input.move(LeftButton, QPointF(at));
        document.display();
        canvas.render(&target, changed.boundingRect().topLeft(), changed);
    }
    input.release(LeftButton, QPointF(origin - scroll));
    if (document.PicMerge().pixel(origin) == underOrigin)
        state.SkipWithError("the pen drew nothing");
}
BENCHMARK(BM_PenMoveRepainted)->ArgName("small_side")->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond)
    ->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
