#pragma once
#include "scene/ModelGeometry.h"
#include "scene/SceneDevice.h"
#include "scene/SceneSettings.h"

#include <QImage>
#include <memory>

class AppPaths;
class Prompts;

// The live 3D scene: the settings record, the render device with its textures, the
// current model's geometry and the last frame drawn. Frames are drawn on demand: only
// after something they show changed (invalidate()), and again while the floor height
// is still settling after such a change.
class CoverScene {
public:
    CoverScene(const AppPaths &paths, Prompts &prompts);
    ~CoverScene();
    CoverScene(const CoverScene &) = delete;
    CoverScene &operator=(const CoverScene &) = delete;

    // Creates the device (reports a failure, see SceneDevice) and an empty geometry.
    bool InitDevice(const DeviceFactory &factory);
    // Geometry first, then textures and device. Safe to call twice.
    void ReleaseDevice();

    SceneSettings &settings() { return m_settings; }
    const SceneSettings &settings() const { return m_settings; }
    SceneDevice &sceneDevice() { return m_device; }
    ModelGeometry *geometry() { return m_geometry.get(); }

    // Builds settings().CurrentModel's geometry unless it is already built (errors shown
    // once per build by the geometry).
    bool BuildModelGeometry();

    // Something the frame shows has changed; the next renderIfNeeded() draws.
    void invalidate() { m_dirty = true; }
    bool needsFrame() const { return m_dirty; }
    // Draws one frame when needed and keeps its picture; true when a frame was drawn.
    bool renderIfNeeded();
    // The last frame drawn, top row first; null before the first frame.
    const QImage &lastFrame() const { return m_lastFrame; }
    int framesDrawn() const { return m_framesDrawn; }

private:
    Prompts &m_prompts;
    QString m_dataFolder;
    SceneSettings m_settings;
    SceneDevice m_device;
    std::unique_ptr<ModelGeometry> m_geometry;
    QImage m_lastFrame;
    bool m_dirty = true;
    int m_framesDrawn = 0;
};
