#include "scene/AutoFrame.h"

#include "scene/Catalogue.h"
#include "scene/CoverScene.h"
#include "scene/SceneCapture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// The projection's scale: 1 / tan(fov / 2) for the 45° field of view. Only used to
// guess a step; each step is measured again, so a different projection costs steps,
// not correctness.
constexpr double kProjectionScale = 2.414;

// The fill aimed at, as a part of the room the margin leaves: a little below it, so
// that the final picture, drawn larger and anti-aliased, still keeps off the margin.
constexpr double kAimWithinRoom = 0.97;

// Where the camera stands and how much the model is scaled, against the scales on entry.
struct Placement {
    float x = 0, y = 0, zoom = 0;
    float scale = 1;
};

QSize probeSize(QSize output)
{
    const int longer = std::max(output.width(), output.height());
    if (longer <= kFitProbeSide)
        return output;
    const double scale = double(kFitProbeSide) / longer;
    return {std::max(1, int(std::lround(output.width() * scale))), std::max(1, int(std::lround(output.height() * scale)))};
}

bool touchesBorder(const QRect &box, QSize size)
{
    return box.left() <= 0 || box.top() <= 0 || box.right() >= size.width() - 1 || box.bottom() >= size.height() - 1;
}

QString percent(double fraction)
{
    return QStringLiteral("%1 %").arg(fraction * 100.0, 0, 'f', 0);
}

} // namespace

QRect drawnBox(const QImage &picture)
{
    if (picture.isNull() || !picture.hasAlphaChannel())
        return {};
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    int left = argb.width(), right = -1, top = argb.height(), bottom = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool insideMargin(const QRect &box, QSize size, double margin)
{
    if (box.isEmpty())
        return false;
    // Whole pixels kept free on each side: the margin rounded up.
    const int freeX = int(std::ceil(margin * size.width() - 1e-9));
    const int freeY = int(std::ceil(margin * size.height() - 1e-9));
    return box.left() >= freeX && box.top() >= freeY && size.width() - 1 - box.right() >= freeX
           && size.height() - 1 - box.bottom() >= freeY;
}

double limitingFill(const QRect &box, QSize size)
{
    if (box.isEmpty() || size.isEmpty())
        return 0;
    return std::max(double(box.width()) / size.width(), double(box.height()) / size.height());
}

double requiredFill(double margin)
{
    // The room left between the margins, less two pixels' worth of slack at the probe's
    // size, bounds what any placement can fill.
    return std::min(kMinimumFitFill, (1.0 - 2.0 * margin) * 0.94);
}

FramingResult fitToPicture(SceneSettings &settings, QSize output, double margin, const FramingProbe &probe)
{
    FramingResult result;
    const int model = settings.CurrentModel;
    const SceneSliderRange xRange = sliderRange(Slider::CameraX, model);
    const SceneSliderRange yRange = sliderRange(Slider::CameraY, model);
    const SceneSliderRange zoomRange = sliderRange(Slider::CameraZoom, model);
    // The factor the three scales may take together, each staying within its range.
    const std::array<float, 3> startScale{settings.ScaleX, settings.ScaleY, settings.ScaleZ};
    double smallestScale = 0, largestScale = 1e9;
    for (int axis = 0; axis < 3; ++axis) {
        const SceneSliderRange range = sliderRange(Slider::ScaleX + axis, model);
        if (startScale[axis] > 0) {
            smallestScale = std::max(smallestScale, double(range.minimum) / startScale[axis]);
            largestScale = std::min(largestScale, double(range.maximum) / startScale[axis]);
        }
    }
    smallestScale = std::min(smallestScale, 1.0);
    largestScale = std::max(largestScale, 1.0);

    margin = std::clamp(margin, 0.0, kMaximumFitMargin);
    const QSize size = probeSize(output);
    const double aim = (1.0 - 2.0 * margin) * kAimWithinRoom;
    const double needed = requiredFill(margin);
    // The probe is coarser than the output: a pixel or two of its edge may be smoothing
    // that the larger picture spreads less, so the probe asks for a little more than the
    // output must have (but stays below the aim, which it has to be able to reach).
    const double accepted =
        std::min(needed + 2.5 / std::max(size.width(), size.height()), (needed + aim) / 2.0);

    const auto apply = [&](const Placement &placement) {
        settings.CameraX = placement.x;
        settings.CameraY = placement.y;
        settings.CameraZoom = placement.zoom;
        settings.ScaleX = startScale[0] * placement.scale;
        settings.ScaleY = startScale[1] * placement.scale;
        settings.ScaleZ = startScale[2] * placement.scale;
    };

    const Placement start{settings.CameraX, settings.CameraY, settings.CameraZoom, 1.0f};
    Placement placement = start;
    std::optional<Placement> best; // inside the margin, filling the most
    double bestFill = 0;
    bool recentred = false;
    // The zoom and scale ranges stopped a step out or in.
    bool tooLarge = false, tooSmall = false;
    QString note; // a reason that ends the search

    for (int probeIndex = 0; probeIndex < kMaximumFitProbes; ++probeIndex) {
        // The frame may lift CameraY above the floor while it draws: every probe starts
        // from the placement under test.
        apply(placement);
        const QImage picture = probe(size);
        ++result.probes;
        if (picture.isNull()) {
            note = QStringLiteral("the scene could not be drawn");
            break;
        }
        const QSize drawn = picture.size();
        const QRect box = drawnBox(picture);
        if (box.isEmpty()) {
            // Nothing in view: the model stands at the origin, so look there from afar.
            if (recentred) {
                note = QStringLiteral("nothing is drawn");
                break;
            }
            recentred = true;
            placement = {0, 0, zoomRange.minimum, 1.0f};
            continue;
        }
        const double fill = limitingFill(box, drawn);
        const bool inside = insideMargin(box, drawn, margin);
        if (inside && fill > bestFill) {
            best = placement;
            bestFill = fill;
        }
        if (inside && fill >= accepted) {
            result.reached = true;
            break;
        }

        // Camera offsets are in scene units in the view's plane; at distance d a unit
        // spans this many pixels.
        const double distance = std::max(1.0, -double(placement.zoom));
        const double pixelsPerUnit = std::max(drawn.width(), drawn.height()) / 2.0 * kProjectionScale / distance;
        const double centreX = placement.x + ((box.left() + box.right() + 1) / 2.0 - drawn.width() / 2.0) / pixelsPerUnit;
        const double centreY = placement.y + (drawn.height() / 2.0 - (box.top() + box.bottom() + 1) / 2.0) / pixelsPerUnit;
        // A box cut off by the border is larger than it looks: never come closer then.
        double ratio = fill / aim;
        if (touchesBorder(box, drawn))
            ratio = std::max(ratio * 1.5, 1.5);

        // The distance that would frame it; beyond the zoom range the model is scaled
        // instead, all three sides alike, which keeps its proportions and looks the same
        // as a camera that moved by that much.
        const double wanted = distance * ratio;
        const double zoomDistance = std::clamp(wanted, -double(zoomRange.maximum), -double(zoomRange.minimum));
        const double wantedScale = placement.scale * zoomDistance / wanted;
        const double scale = std::clamp(wantedScale, smallestScale, largestScale);
        const double grown = scale / placement.scale;

        Placement next;
        next.scale = float(scale);
        next.zoom = float(-zoomDistance);
        // What stood at the centre moves with the model's scale.
        next.x = std::clamp(float(centreX * grown), xRange.minimum, xRange.maximum);
        next.y = std::clamp(float(centreY * grown), yRange.minimum, yRange.maximum);

        tooLarge = tooLarge || wantedScale < smallestScale - 1e-6;
        tooSmall = tooSmall || wantedScale > largestScale + 1e-6;
        if (std::abs(next.x - placement.x) < 1e-3f && std::abs(next.y - placement.y) < 1e-3f
            && std::abs(next.zoom - placement.zoom) < 1e-3f && std::abs(next.scale - placement.scale) < 1e-5f)
            break; // the ranges hold it where it is
        placement = next;
    }

    // A placement that filled enough, if not with the probe's extra, is better than none.
    if (!result.reached && note.isEmpty() && best && bestFill >= needed) {
        result.reached = true;
        placement = *best;
    }
    if (!note.isEmpty() || (!result.reached && !best)) {
        // Nothing better was found than where the user stood: leave it there.
        placement = start;
        if (note.isEmpty())
            note = tooLarge ? QStringLiteral("the scene does not fit inside the margin even at the farthest zoom (%1) "
                                             "and the smallest scale")
                                  .arg(double(zoomRange.minimum))
                            : QStringLiteral("the scene does not fit inside the margin within %1 pictures")
                                  .arg(kMaximumFitProbes);
    } else if (!result.reached) {
        placement = *best;
        note = tooSmall ? QStringLiteral("at the nearest zoom (%1) and the largest scale the scene fills only %2 of "
                                         "the picture, not %3")
                              .arg(double(zoomRange.maximum))
                              .arg(percent(bestFill), percent(needed))
                        : QStringLiteral("the framing did not settle within %1 pictures; the closest one fills %2 "
                                         "of the picture, not %3")
                              .arg(kMaximumFitProbes)
                              .arg(percent(bestFill), percent(needed));
    }
    apply(placement);
    result.cameraX = placement.x;
    result.cameraY = placement.y;
    result.cameraZoom = placement.zoom;
    result.scale = placement.scale;
    result.note = note;
    return result;
}

FramingResult fitSceneToPicture(CoverScene &scene, QSize output, double margin, int smoothness)
{
    return fitToPicture(scene.settings(), output, margin, [&scene, smoothness](QSize size) {
        FinalPictureOptions options;
        // Probes keep the output's proportions.
        options.width = size.width();
        options.height = size.height();
        options.antiAliasing = 2;
        options.transparent = true;
        QImage picture = scene.renderFinalPicture(options);
        // Smoothing spreads the edges by a pixel or two, even at 0.
        if (!picture.isNull())
            smoothCapturedPicture(picture, smoothness);
        return picture;
    });
}
