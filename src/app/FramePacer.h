#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// Drives the 3D view: while running, asks for one frame about every 10 ms (at most
// about 100 frames a second) from inside Qt's event loop, so every click, key and
// timer is handled between frames. Stopped while the 3D view panel is hidden: then
// nothing is drawn and no CPU is spent. The frame callback decides itself whether
// anything changed and a redraw is needed, and says whether more frames are wanted;
// when not, the pacer sleeps until wake() (the scene changed) instead of waking the
// program a hundred times a second for nothing.
class FramePacer : public QObject {
    Q_OBJECT
public:
    // Draws a frame if one is needed; false when the view is at rest.
    using FrameFunction = std::function<bool()>;

    explicit FramePacer(FrameFunction frame, QObject *parent = nullptr);

    // Interval between the starts of two frames, milliseconds.
    int interval() const { return m_timer.interval(); }

    // Follows the 3D view panel's visibility.
    void setViewVisible(bool visible);
    // Something the view shows changed: frames are asked for again (while visible).
    void wake();
    bool isRunning() const { return m_timer.isActive(); }

    // Stops for good: no frame is asked for after this (the device is about to go).
    void shutDown();

private:
    void tick();

    FrameFunction m_frame;
    QTimer m_timer;
    bool m_visible = false;
    bool m_shutDown = false;
};
