#pragma once
#include "scene/ModelGeometry.h"
#include "scene/SceneDevice.h"
#include "scene/SceneSettings.h"

#include "base/SafeFiles.h"

#include <QImage>
#include <functional>
#include <memory>

class AppPaths;
class Prompts;

// The final picture's side in pixels when nothing else is asked for: the size of the
// live view's frame.
inline constexpr int kFinalPictureSize = 500;

// How a final picture is drawn.
struct FinalPictureOptions {
    int size = kFinalPictureSize; // pixels per side
    // A picture of width x height pixels instead of the square, when both are set. It
    // shows what the square picture of its longer side shows, cropped around the centre.
    int width = 0;
    int height = 0;
    // Pixels kept free at the top and at the bottom (for a platform's own overlays): the
    // model is framed in the band between, as in a picture of that band's size.
    int keepFreeVertically = 0;
    // Anti-aliasing: 1 (off: exactly the live view's plain frame), 2 or 4 samples per
    // pixel side.
    int antiAliasing = 4;
    // Background and floor transparent (see captureTransparentFrame).
    bool transparent = false;

    QSize pictureSize() const { return width > 0 && height > 0 ? QSize(width, height) : QSize(size, size); }
    // The side of the square picture whose framing this picture keeps.
    int framedSide() const;
};

// How the device draws a final picture: a target of `side` pixels with `samples`
// samples per pixel, brought down by a box filter of `factor` per side.
struct FinalPicturePlan {
    int side = 0;
    int samples = 1;
    int factor = 1;
    friend bool operator==(const FinalPicturePlan &, const FinalPicturePlan &) = default;
};

// Supersampling (k times the size per side, box-filtered down) where that target stays
// within the device's side limit and kMaxSupersampledSide, which keeps the time and
// memory of large pictures bounded; beyond that the picture is drawn at its own size
// with 4 samples per pixel (fewer when the device offers fewer, or when the samples
// would take more than kMaxMultisampleBytes).
inline constexpr int kMaxSupersampledSide = 4096;
inline constexpr double kMaxMultisampleBytes = 1024.0 * 1024.0 * 1024.0;
FinalPicturePlan planFinalPicture(int size, int antiAliasing, int maxSide, int maxSamples);

// The same for a picture of any width and height: the limits hold for its longer side,
// and the sample memory for its area.
struct FinalPictureTarget {
    QSize size;
    int samples = 1;
    int factor = 1;
    friend bool operator==(const FinalPictureTarget &, const FinalPictureTarget &) = default;
};
FinalPictureTarget planFinalPicture(QSize size, int antiAliasing, int maxSide, int maxSamples);

// The 3D scene that the 3D view and vantrel-cli draw through: the settings record, the
// render device with its textures, the current model's geometry and the last frame
// drawn. Live frames are drawn on demand: only after something they show changed
// (invalidate()), and each is brought to rest (renderSettled) before it is shown. Final
// pictures are drawn on request at any size, anti-aliased, on the same device.
class CoverScene {
public:
    CoverScene(const AppPaths &paths, Prompts &prompts);
    ~CoverScene();
    CoverScene(const CoverScene &) = delete;
    CoverScene &operator=(const CoverScene &) = delete;

    // Creates the device (reports a failure, see SceneDevice) and an empty geometry. The
    // device's target size is the live frame's size.
    bool InitDevice(const DeviceFactory &factory);
    // Geometry first, then textures and device. Safe to call twice.
    void ReleaseDevice();
    // Why InitDevice failed, in the device maker's words (empty after a success).
    const QString &deviceFailureReason() const { return m_device.failureReason(); }

    SceneSettings &settings() { return m_settings; }
    const SceneSettings &settings() const { return m_settings; }
    SceneDevice &sceneDevice() { return m_device; }
    ModelGeometry *geometry() { return m_geometry.get(); }

    // Builds settings().CurrentModel's geometry unless it is already built (errors shown
    // once per build by the geometry).
    bool BuildModelGeometry();
    // Face n's (1..15) picture straight from memory (a null picture empties the face).
    // False when the device could not take it.
    bool setFacePicture(int faceNumber, const QImage &picture);

    // Something the frame shows has changed; the next renderIfNeeded() draws.
    void invalidate() { markDirty(); }
    bool needsFrame() const { return m_dirty; }
    // Called whenever the scene goes from drawn to needing a frame, so that whoever
    // draws it can sleep in between.
    void setFrameWanted(std::function<void()> wanted) { m_frameWanted = std::move(wanted); }
    // Draws the live frame, settled, when needed and keeps its picture; true when a
    // frame was drawn.
    bool renderIfNeeded();
    // The last live frame drawn, top row first; null before the first frame.
    const QImage &lastFrame() const { return m_lastFrame; }
    int framesDrawn() const { return m_framesDrawn; }

    // One frame on the current target, not settled and not read back: for timing.
    void drawFrame();

    // The final picture: settled, anti-aliased as asked, not yet smoothed. Null when
    // there is no device or it cannot draw that size. The live frame is drawn again on
    // the next renderIfNeeded (the device's target was another). progress, when given,
    // is told (done, total) after each frame and read-back; it may let the event loop
    // run, and live frames wait until the picture is done.
    QImage renderFinalPicture(const FinalPictureOptions &options,
                              const std::function<void(int done, int total)> &progress = {});
    // renderFinalPicture written as a 24-bit BMP, atomically. False when there is no
    // picture or the file cannot be written.
    bool SaveViewToFile(const QString &fileName, const FinalPictureOptions &options,
                        Durability durability = Durability::Kept);

private:
    // Settled frame on the current target, read back (opaque, or transparent over white
    // and black) and box-filtered down by downFactor.
    QImage settledPicture(bool transparent, int downFactor, const std::function<void()> &stepDone);
    bool useTarget(QSize size, int samples);

    Prompts &m_prompts;
    QString m_dataFolder;
    SceneSettings m_settings;
    SceneDevice m_device;
    std::unique_ptr<ModelGeometry> m_geometry;
    QImage m_lastFrame;
    // The live frame's target: the device's size at creation, one sample per pixel.
    // Multisampling it costs 2.6 to 3.1 times the frame on llvmpipe (the frame bench's
    // FasterMsaa4 against Faster), beyond the live view's 10 ms; the final picture is
    // anti-aliased instead.
    QSize m_liveSize;
    void markDirty();

    bool m_dirty = true;
    // A final picture is being drawn: its target is the device's until it is read back.
    bool m_drawingFinalPicture = false;
    std::function<void()> m_frameWanted;
    int m_framesDrawn = 0;
};
