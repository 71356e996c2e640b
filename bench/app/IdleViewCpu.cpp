// Measures how much CPU the program uses while the 3D view is open and nothing
// changes, while a slider is being moved, and while the left button is held still on a
// slider's thumb. Run under a display:
//   xvfb-run -a build/bin/bench_idle_view_cpu [seconds]
// Prints the time of a frame drawn directly, then cpu_percent for each phase (user +
// system time over wall time).
#include "app/FacePanel.h"
#include "app/frmMain.h"
#include "base/AppPaths.h"
#include "base/Prompts.h"
#include "base/Settings.h"
#include "scene/CoverScene.h"
#include "scene/panel/frm3DPanel.h"
#include "scene/widgets/SliderWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

// Times the process gave up the CPU to wait (each wake-up of the event loop is one).
long waits()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw;
}

struct Usage {
    double cpuPercent;
    double wakeupsPerSecond;
};

// Runs the event loop for the given time, calling step() every 10 ms when there is one.
// A real event loop, not QTest::qWait: qWait sleeps between its passes, so timers
// firing more often than every 10 ms would go unseen.
Usage measureUsage(double seconds, const std::function<void()> &step = {})
{
    QEventLoop loop;
    QTimer stepper;
    if (step) {
        QObject::connect(&stepper, &QTimer::timeout, step);
        stepper.start(10);
    }
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuSeconds();
    const long waits0 = waits();
    loop.exec();
    const double elapsed = wall.elapsed() / 1000.0;
    return {100.0 * (cpuSeconds() - cpu0) / elapsed, double(waits() - waits0) / elapsed};
}

double measure(double seconds, const std::function<void()> &step)
{
    return measureUsage(seconds, step).cpuPercent;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? QByteArray(argv[1]).toDouble() : 5.0;

    QTemporaryDir root;
    const AppPaths paths = AppPaths::underRoot(root.path()).withDataFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/data"));
    SettingsStore settings;
    SilentPrompts prompts;
    frmMain window(AppContext{paths, settings, prompts});
    window.resize(1200, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.findChild<QPushButton *>(QStringLiteral("Cmd_3DView"))->click();
    (void)QTest::qWaitFor([&] { return !window.scene().needsFrame(); }, 10000);

    const int framesBefore = window.scene().framesDrawn();
    const Usage idle = measureUsage(seconds);
    const int idleFrames = window.scene().framesDrawn() - framesBefore;

    float angle = 0;
    const int dragBefore = window.scene().framesDrawn();
    const double dragging = measure(seconds, [&] {
        angle = angle >= 180 ? -180 : angle + 1;
        window.scene().settings().ModelRotX = angle;
        window.scene().invalidate();
    });
    const int dragFrames = window.scene().framesDrawn() - dragBefore;

    // The left button pressed on the thumb of "Scaling" X (at the top of the column, so
    // the press reaches it) and held there.
    auto *slider = window.findChild<SliderWidget *>(QStringLiteral("Pic_Slider_0"));
    const QPoint thumb(int(slider->slider().pixelOf(slider->value())), slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, {}, thumb);
    if (slider->heldButton() != 1)
        std::printf("the press did not reach the slider\n");
    // Catching the thumb may move it a little: that frame is the press's, not the hold's.
    (void)QTest::qWaitFor([&] { return !window.scene().needsFrame(); }, 10000);
    const int heldBefore = window.scene().framesDrawn();
    const Usage held = measureUsage(seconds);
    const int heldFrames = window.scene().framesDrawn() - heldBefore;
    QTest::mouseRelease(slider, Qt::LeftButton, {}, thumb);

    QElapsedTimer direct;
    direct.start();
    for (int i = 0; i < 20; ++i) {
        window.scene().settings().ModelRotX = float(i);
        window.scene().invalidate();
        window.scene().renderIfNeeded();
    }
    std::printf("direct: %.1f ms per frame\n", direct.elapsed() / 20.0);
    std::printf("idle: cpu_percent=%.1f wakeups_per_s=%.0f frames=%d over %.1f s\n", idle.cpuPercent, idle.wakeupsPerSecond,
                idleFrames, seconds);
    std::printf("changing every 10 ms: cpu_percent=%.1f frames=%d over %.1f s\n", dragging, dragFrames, seconds);
    std::printf("slider button held still: cpu_percent=%.1f wakeups_per_s=%.0f frames=%d over %.1f s\n",
                held.cpuPercent, held.wakeupsPerSecond, heldFrames, seconds);
    window.close();
    return 0;
}
