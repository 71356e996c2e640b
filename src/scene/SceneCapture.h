#pragma once
#include "scene/SceneFrame.h"

#include <QImage>
#include <functional>

// Still pictures of the scene, as the final image and the command line take them.
//
// The floor height is found by drawing the model, and the camera lift that keeps the
// camera above the floor reads the height of the frame before: so the first frames
// after a change may differ. Frames are drawn until FloorY stops changing (at most
// maxFrames); then the target is read back (Format_ARGB32, top row first).
struct SceneCapture {
    QImage picture;
    int framesDrawn = 0;
};

// The one way the scene is brought to rest: frames until FloorY stops changing, each
// starting from the CameraY the settings held on entry, so a lift for a floor height
// that was not yet settled (the first frame of a fresh scene has FloorY 0) does not
// stay; only the lift of the last frame, for the settled floor, is kept. Returns the
// number of frames drawn.
// stepDone, when given, is called after each frame.
int renderSettled(SceneFrame &frame, SceneSettings &settings, int maxFrames = 8,
                  const std::function<void()> &stepDone = {});

// A picture drawn at `factor` times the size per side, brought down by averaging each
// factor x factor block (all four channels, as stored). Factor 1 gives the picture back.
QImage boxFilterDown(const QImage &picture, int factor);

// The transparent picture from one drawing over white and one over black (see
// captureTransparentFrame); null when the two do not match in size.
QImage transparentFromWhiteAndBlack(const QImage &onWhite, const QImage &onBlack);

// The frame with every pixel opaque, as it is shown and saved (Format_ARGB32). Taken by
// value: a frame just read back is made opaque in place, without a copy.
QImage opaqueFrame(QImage frame);

// downFactor: the target is that many times the picture's size per side; the picture
// read back is box-filtered down by it (boxFilterDown). stepDone is called after each
// frame and after the read-back: at most maxFrames + 1 times.
SceneCapture captureSettledFrame(SceneFrame &frame, Device &device, SceneSettings &settings, int maxFrames = 8,
                                 int downFactor = 1, const std::function<void()> &stepDone = {});

// A picture whose background and floor are transparent: the model stays opaque, the
// mirror image and the shadow keep the coverage they have over the floor. The scene is
// drawn twice, with background and floor white and then black; where the two differ
// the floor or background showed through, by exactly that much (every pass blends
// linearly over what is below); the colour comes from the drawing over white, so the
// picture laid over white is the opaque one on white (see transparentFromWhiteAndBlack).
// The colours in settings are restored afterwards.
// Both drawings are box-filtered down before they are compared, so edges get the
// coverage of their samples. stepDone as captureSettledFrame's, for both drawings.
SceneCapture captureTransparentFrame(SceneFrame &frame, Device &device, SceneSettings &settings,
                                     int maxFrames = 8, int downFactor = 1,
                                     const std::function<void()> &stepDone = {});

// Smooths a captured picture with the final image's Blur (smoothness 0..100). A picture
// with transparent areas is smoothed with its colours weighted by their coverage and its
// coverage smoothed alike, so edges soften into transparency instead of into the black
// that transparent pixels hold.
void smoothCapturedPicture(QImage &picture, int smoothness);
