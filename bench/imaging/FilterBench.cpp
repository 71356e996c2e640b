// Filters on a 3000 x 3000 picture next to a plain memcpy of the same 36 MB block, and
// the GIF writer on a 500 x 500 picture. After the runs a table gives each filter's
// median time as a multiple of the memcpy's, with the target it is held to.
#include "imaging/FilterParameters.h"
#include "imaging/ImageFiles.h"
#include "imaging/PixelBlock.h"
#include "imaging/UniformGenerator.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr int Side = 3000;

const PixelBlock &noiseBlock()
{
    static const PixelBlock block = [] {
        PixelBlock b(Side, Side);
        QRandomGenerator random(42);
        for (std::size_t i = 0; i < b.byteCount(); i += 4) {
            const quint32 v = random.generate();
            std::memcpy(b.data() + i, &v, 3);
        }
        return b;
    }();
    return block;
}

// A picture with smooth areas and edges: what a captured cover looks like to a GIF.
QImage coverLikePicture(int side)
{
    QImage picture(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / side, (x * y / 7) % 256, ((x / 50 + y / 50) % 2) ? 220 : y * 255 / side));
    return picture;
}

void memcpyBlock(benchmark::State &state)
{
    const PixelBlock &source = noiseBlock();
    PixelBlock target(Side, Side);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.byteCount());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(source.byteCount()));
}

void runOneFilter(benchmark::State &state, FilterKind kind, ModifierValues sliders)
{
    const FilterParameters parameters = deriveFilterParameters(kind, sliders);
    SeededUniformGenerator random;
    PixelBlock block(Side, Side);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(block.data(), noiseBlock().data(), block.byteCount()); // fresh input each run
        state.ResumeTiming();
        runFilter(block, parameters, random);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
}

void writeGif500(benchmark::State &state)
{
    const QImage picture = coverLikePicture(500);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.gif"));
    for (auto _ : state) {
        if (!SavePictureFile(picture, path, PictureFormat::Gif, 50))
            state.SkipWithError("GIF write failed");
    }
}

// Keeps each benchmark's median time (ns) for the ratio table.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            {
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
                cpuMedians[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;    // wall clock, ms
    std::map<std::string, double> cpuMedians; // CPU time of the process, ms
};

struct FilterCase {
    const char *name;
    FilterKind kind;
    ModifierValues sliders;
    double target; // largest allowed multiple of the memcpy time; 0 = no target
};

const FilterCase filterCases[] = {
    {"Sharpen", FilterKind::Sharpen, {20, 0, 0}, 20.0},
    {"Blur", FilterKind::Blur, {20, 0, 0}, 20.0},
    {"Diffuse", FilterKind::Diffuse, {30, 30, 0}, 0.0},
    {"Greyscale", FilterKind::Greyscale, {0, 0, 0}, 3.0},
    {"Invert", FilterKind::Invert, {0, 0, 0}, 3.0},
    {"Brighter", FilterKind::Brighter, {25, 0, 0}, 3.0},
    {"Darker", FilterKind::Darker, {25, 0, 0}, 3.0},
    {"Emboss", FilterKind::Emboss, {0, 0, 0}, 3.0},
    {"TV Scanlines", FilterKind::TvScanlines, {1, 0, 0}, 3.0},
    {"Wave", FilterKind::Wave, {300, 5, 20}, 0.0},
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // Qt's image writers want an application object
    benchmark::Initialize(&argc, argv);
    noiseBlock();

    benchmark::RegisterBenchmark("memcpy", memcpyBlock)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
    for (const FilterCase &c : filterCases) {
        benchmark::RegisterBenchmark(c.name, [c](benchmark::State &state) { runOneFilter(state, c.kind, c.sliders); })
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
    }
    benchmark::RegisterBenchmark("gif 500x500", writeGif500)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

    MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Ratios by wall clock and by CPU time: on a shared machine the wall clock also
    // counts time spent waiting for a core, CPU time only the work itself.
    auto median = [](const std::map<std::string, double> &table, const std::string &name) {
        const auto found = table.find(name);
        return found == table.end() ? 0.0 : found->second;
    };
    const double memcpyWall = median(reporter.medians, "memcpy");
    const double memcpyCpu = median(reporter.cpuMedians, "memcpy");
    if (memcpyWall <= 0 || memcpyCpu <= 0)
        return 0;
    std::printf("\n%-14s %9s %9s %9s %9s  %s\n", "filter", "wall ms", "x memcpy", "cpu ms", "x memcpy", "target");
    std::printf("%-14s %9.2f %9.2f %9.2f %9.2f\n", "memcpy", memcpyWall, 1.0, memcpyCpu, 1.0);
    for (const FilterCase &c : filterCases) {
        const double wall = median(reporter.medians, c.name);
        const double cpu = median(reporter.cpuMedians, c.name);
        if (wall <= 0)
            continue;
        char target[48] = "-";
        if (c.target > 0)
            std::snprintf(target, sizeof target, "<= %.0f x memcpy: %s", c.target,
                          cpu / memcpyCpu <= c.target ? "met" : "MISSED");
        std::printf("%-14s %9.2f %9.2f %9.2f %9.2f  %s\n", c.name, wall, wall / memcpyWall, cpu, cpu / memcpyCpu, target);
    }
    const double gifWall = median(reporter.medians, "gif 500x500");
    const double gifCpu = median(reporter.cpuMedians, "gif 500x500");
    if (gifWall > 0)
        std::printf("%-14s %9.2f %9s %9.2f %9s  <= 100 ms: %s\n", "gif 500x500", gifWall, "", gifCpu, "",
                    gifCpu <= 100.0 ? "met" : "MISSED");
    benchmark::Shutdown();
    return 0;
}
