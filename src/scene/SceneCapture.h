#pragma once
#include "scene/SceneFrame.h"

#include <QImage>

// Still pictures of the scene, as the final image and the command line take them.
//
// The floor height is found by drawing the model, and the camera lift that keeps the
// camera above the floor reads the height of the frame before: so the first frames
// after a change may differ. Frames are drawn until FloorY and CameraY stop changing
// (at most maxFrames), then the target is read back (Format_ARGB32, top row first).
struct SceneCapture {
    QImage picture;
    int framesDrawn = 0;
};

// The frame with every pixel opaque, as it is shown and saved (Format_ARGB32). Taken by
// value: a frame just read back is made opaque in place, without a copy.
QImage opaqueFrame(QImage frame);

SceneCapture captureSettledFrame(SceneFrame &frame, Device &device, const SceneSettings &settings,
                                 int maxFrames = 8);

// A picture whose background and floor are transparent: the model stays opaque, the
// mirror image and the shadow keep the coverage they have over the floor. The scene is
// drawn twice, with background and floor white and then black; where the two differ
// the floor or background showed through, by exactly that much (every pass blends
// linearly over what is below). The colours in settings are restored afterwards.
SceneCapture captureTransparentFrame(SceneFrame &frame, Device &device, SceneSettings &settings,
                                     int maxFrames = 8);

// Smooths a captured picture with the final image's Blur (smoothness 0..100). A picture
// with transparent areas is smoothed with its colours weighted by their coverage and its
// coverage smoothed alike, so edges soften into transparency instead of into the black
// that transparent pixels hold.
void smoothCapturedPicture(QImage &picture, int smoothness);
