#pragma once
#include "scene/SceneSettings.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class CoverScene;

// Auto-framing: places the camera (CameraX, CameraY, CameraZoom) so that everything the
// scene draws, model, shadow and mirror image alike, lies inside a margin of the picture
// and fills most of its limiting side.

// Margin on each side as a fraction of that side, when none is asked for.
inline constexpr double kDefaultFitMargin = 0.05;
// Largest margin that leaves room for a picture (per side, fraction).
inline constexpr double kMaximumFitMargin = 0.40;
// The drawn box fills at least this much of the limiting side (fraction), unless the
// margin leaves less room than that.
inline constexpr double kMinimumFitFill = 0.85;
// Pictures drawn at most while fitting.
inline constexpr int kMaximumFitProbes = 12;
// Longer side of the pictures drawn while fitting: small enough to be quick, large
// enough that one pixel is half a percent.
inline constexpr int kFitProbeSide = 200;

// Draws the scene as its settings stand at `size` pixels, with background and floor
// transparent (everything drawn has alpha > 0). A null picture when it cannot.
using FramingProbe = std::function<QImage(QSize size)>;

struct FramingResult {
    float cameraX = 0, cameraY = 0, cameraZoom = 0; // also left in the settings
    // The factor ScaleX, ScaleY and ScaleZ were multiplied by (1 when the zoom range
    // sufficed); the settings hold the scaled values.
    float scale = 1;
    // Inside the margin and filling enough of the limiting side.
    bool reached = false;
    // Why not, for the user: empty when reached.
    QString note;
    int probes = 0;
};

// The bounding box of every pixel with alpha > 0; empty when there is none.
QRect drawnBox(const QImage &picture);

// Whether `box` (in a picture of `size`) keeps `margin` (fraction of each side) free at
// every edge.
bool insideMargin(const QRect &box, QSize size, double margin);

// How much of its side the box fills on the side that limits it (fraction, the larger
// of width / picture width and height / picture height).
double limitingFill(const QRect &box, QSize size);

// The fill asked for with this margin: kMinimumFitFill, or less when the margin leaves
// less room than that.
double requiredFill(double margin);

// Moves the camera of `settings` until the picture that `probe` draws (at the output's
// proportions, at most kFitProbeSide pixels on the longer side) keeps `margin` free on
// every side and fills requiredFill(margin) of its limiting side. Perspective makes one
// step inexact, so it measures again after each step, at most kMaximumFitProbes times.
// The camera stays within its slider ranges (zoom -1000 to -250, offsets -500 to 500).
// Where the zoom range ends, the model is scaled instead, its three scales by one factor
// (its proportions stay) within their ranges; when even that cannot reach the framing,
// the closest placement inside the margin is kept and the note says why. The settings
// hold the result on return.
FramingResult fitToPicture(SceneSettings &settings, QSize output, double margin, const FramingProbe &probe);

// fitToPicture on the scene itself, probing with transparent final pictures smoothed
// as the saved picture will be (smoothness 0..100).
FramingResult fitSceneToPicture(CoverScene &scene, QSize output, double margin, int smoothness);
