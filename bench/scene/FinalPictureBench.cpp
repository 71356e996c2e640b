// The final picture as "&Smooth" and vantrel-cli render draw it: the "Wide Box" at its
// default settings through CoverScene, settled, read back and (with anti-aliasing)
// box-filtered or resolved, at 500, 2000 and 4000 px, anti-aliasing off against 4x.
// Run from a Release build; the shipped meshes come from the build's data folder.
// Peak memory is a process's, so it is measured on the command line instead:
//   /usr/bin/time -v build-rel/bin/vantrel-cli render --model 7 --size 2000 --aa 4 out.png
// and so are all shipped presets from one scene in one command:
//   /usr/bin/time -v build-rel/bin/vantrel-cli render --model "Book Cover" --face 1=front.png
//       --preset square,portrait,story,feed,opengraph,ad,retailer,audiobook shot.png
//   (one command line).
#include "base/AppPaths.h"
#include "base/Prompts.h"
#include "scene/Catalogue.h"
#include "scene/CoverScene.h"
#include "scene/gl/GlDevice.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

void finalPicture(benchmark::State &state)
{
    constexpr int kModel = 7;
    SilentPrompts prompts;
    CoverScene scene(AppPaths::forUser(), prompts);
    if (!scene.InitDevice([] { return createEglDevice(QSize(kFinalPictureSize, kFinalPictureSize)); })) {
        state.SkipWithError("no render device");
        return;
    }
    SceneSettings &settings = scene.settings();
    settings.BackColor = settings.FloorColor = kWhite;
    settings.CurrentModel = kModel;
    applyDefaultSettings(settings, *findCoverModel(kModel));
    QImage front(350, 400, QImage::Format_ARGB32);
    front.fill(qRgb(200, 40, 40));
    scene.setFacePicture(1, front);
    if (!scene.BuildModelGeometry()) {
        state.SkipWithError("model files missing");
        return;
    }
    FinalPictureOptions options;
    options.size = static_cast<int>(state.range(0));
    options.antiAliasing = static_cast<int>(state.range(1));
    for (auto _ : state) {
        const QImage picture = scene.renderFinalPicture(options);
        if (picture.isNull()) {
            state.SkipWithError("no picture");
            return;
        }
        benchmark::DoNotOptimize(picture.constBits());
    }
}

BENCHMARK(finalPicture)
    ->ArgNames({"size", "aa"})
    ->ArgsProduct({{500, 2000, 4000}, {1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

} // namespace
