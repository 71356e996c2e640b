// One frame of every cover model at its default settings on the OpenGL device (EGL
// surfaceless; Mesa's software renderer on a machine without a GPU), 500 x 500, each
// frame timed to its read-back. "reference" draws every pass; "faster" is the frame the
// program uses (shadow layers and the report's rings as instanced stacks among others).
// Shadow200 is the same with 200 shadow layers; Msaa4 the program's frame with 4 samples
// per pixel; At1000 at 1000 x 1000 pixels. Run from a Release build;
// the shipped meshes come from the build's data folder.
#include "base/AppPaths.h"
#include "base/Prompts.h"
#include "scene/Catalogue.h"
#include "scene/ModelGeometry.h"
#include "scene/SceneDevice.h"
#include "scene/SceneFrame.h"
#include "scene/gl/GlDevice.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void renderFrames(benchmark::State &state, bool faster, int shadowLayers, int samples = 1, int side = 500)
{
    const int model = static_cast<int>(state.range(0));
    SilentPrompts prompts;
    SceneDevice device(AppPaths::forUser(), prompts);
    if (!device.InitDevice([] { return createEglDevice(QSize(500, 500)); })) {
        state.SkipWithError("no render device");
        return;
    }
    if (!device.device()->setTarget(QSize(side, side), samples)) {
        state.SkipWithError("the device cannot make that target");
        return;
    }
    // Two plain face pictures, so the textured passes cost what they do in use.
    QImage front(350, 400, QImage::Format_ARGB32);
    front.fill(qRgb(200, 40, 40));
    QImage spine(100, 400, QImage::Format_ARGB32);
    spine.fill(qRgb(40, 60, 190));
    SceneTextures textures = device.textures();
    textures.faces[0] = device.device()->createTexture(front, true);
    textures.faces[1] = device.device()->createTexture(spine, true);

    SceneSettings settings;
    settings.BackColor = settings.FloorColor = kWhite;
    settings.CurrentModel = model;
    applyDefaultSettings(settings, *findCoverModel(model));
    if (shadowLayers > 0)
        settings.ShadowSmooth = static_cast<std::int16_t>(shadowLayers);
    {
        ModelGeometry geometry(device.device(), AppPaths::forUser().dataFolder(), &prompts);
        if (!geometry.BuildModelGeometry(model)) {
            state.SkipWithError("model files missing");
            return;
        }
        SceneFrame frame(*device.device(), settings, textures, geometry);
        frame.setFasterPaths(faster);
        for (int i = 0; i < 3; ++i)
            frame.RenderFrame(); // let the floor height settle
        for (auto _ : state) {
            frame.RenderFrame();
            benchmark::DoNotOptimize(device.device()->readBack());
        }
    }
    device.device()->releaseTexture(textures.faces[0]);
    device.device()->releaseTexture(textures.faces[1]);
}

void Reference(benchmark::State &state) { renderFrames(state, false, 0); }
void Faster(benchmark::State &state) { renderFrames(state, true, 0); }
// The live frame with 4 samples per pixel, resolved on read-back.
void FasterMsaa4(benchmark::State &state) { renderFrames(state, true, 0, 4); }
// The live frame drawn larger, as a viewport filling a big window would need it.
void FasterAt1000(benchmark::State &state) { renderFrames(state, true, 0, 1, 1000); }
void ReferenceShadow200(benchmark::State &state) { renderFrames(state, false, 200); }
void FasterShadow200(benchmark::State &state) { renderFrames(state, true, 200); }

BENCHMARK(Reference)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Faster)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(FasterMsaa4)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(FasterAt1000)->Arg(0)->Arg(4)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ReferenceShadow200)->Arg(0)->Arg(4)->Arg(5)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(FasterShadow200)->Arg(0)->Arg(4)->Arg(5)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
