#include "scene/SceneCapture.h"

#include "imaging/FilterParameters.h"

#include <algorithm>
#include <cstddef>
#include <vector>

int renderSettled(SceneFrame &frame, SceneSettings &settings, int maxFrames, const std::function<void()> &stepDone)
{
    const float camera = settings.CameraY;
    int drawn = 0;
    for (int i = 0; i < std::max(maxFrames, 1); ++i) {
        const float floorBefore = settings.FloorY;
        settings.CameraY = camera;
        frame.RenderFrame();
        ++drawn;
        if (stepDone)
            stepDone();
        if (settings.FloorY == floorBefore)
            break;
    }
    return drawn;
}

SceneCapture captureSettledFrame(SceneFrame &frame, Device &device, SceneSettings &settings, int maxFrames,
                                 int downFactor, const std::function<void()> &stepDone)
{
    SceneCapture capture;
    capture.framesDrawn = renderSettled(frame, settings, maxFrames, stepDone);
    capture.picture = boxFilterDown(opaqueFrame(device.readBack()), downFactor);
    if (stepDone)
        stepDone();
    return capture;
}

QImage boxFilterDown(const QImage &picture, int factor)
{
    if (factor <= 1 || picture.isNull())
        return picture;
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = source.width() / factor, height = source.height() / factor;
    QImage out(width, height, QImage::Format_ARGB32);
    if (out.isNull())
        return out;
    const int area = factor * factor;
    std::vector<int> sums(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int dy = 0; dy < factor; ++dy) {
            const auto *bytes = source.constScanLine(y * factor + dy);
            for (int x = 0; x < width; ++x) {
                int *sum = &sums[static_cast<std::size_t>(x) * 4];
                const auto *block = bytes + static_cast<std::ptrdiff_t>(x) * factor * 4;
                for (int dx = 0; dx < factor * 4; dx += 4) {
                    sum[0] += block[dx];
                    sum[1] += block[dx + 1];
                    sum[2] += block[dx + 2];
                    sum[3] += block[dx + 3];
                }
            }
        }
        auto *row = out.scanLine(y);
        for (std::size_t i = 0; i < sums.size(); ++i)
            row[i] = static_cast<uchar>((sums[i] + area / 2) / area);
    }
    return out;
}

QImage opaqueFrame(QImage frame)
{
    // The frame is drawn on an opaque background; materials with alpha below 1 drawn
    // without blending (the report's rings) leave their alpha in the target, which is
    // not part of the picture.
    if (frame.isNull())
        return frame;
    frame.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < frame.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x)
            row[x] |= 0xff000000u;
    }
    return frame;
}

SceneCapture captureTransparentFrame(SceneFrame &frame, Device &device, SceneSettings &settings, int maxFrames,
                                     int downFactor, const std::function<void()> &stepDone)
{
    const std::uint32_t back = settings.BackColor, floor = settings.FloorColor;
    settings.BackColor = settings.FloorColor = kWhite;
    SceneCapture onWhite = captureSettledFrame(frame, device, settings, maxFrames, downFactor, stepDone);
    settings.BackColor = settings.FloorColor = 0;
    const SceneCapture onBlack = captureSettledFrame(frame, device, settings, maxFrames, downFactor, stepDone);
    settings.BackColor = back;
    settings.FloorColor = floor;

    SceneCapture result;
    result.framesDrawn = onWhite.framesDrawn + onBlack.framesDrawn;
    result.picture = transparentFromWhiteAndBlack(onWhite.picture, onBlack.picture);
    return result;
}

QImage transparentFromWhiteAndBlack(const QImage &onWhite, const QImage &onBlack)
{
    if (onWhite.isNull() || onBlack.size() != onWhite.size())
        return {};
    QImage picture(onWhite.size(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        const auto *white = reinterpret_cast<const QRgb *>(onWhite.constScanLine(y));
        const auto *black = reinterpret_cast<const QRgb *>(onBlack.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // white = c·a + 255·(1 - a), black = c·a: the difference is 255·(1 - a).
            const int seen = (qRed(white[x]) - qRed(black[x]) + qGreen(white[x]) - qGreen(black[x])
                              + qBlue(white[x]) - qBlue(black[x]) + 1) / 3;
            const int alpha = std::clamp(255 - seen, 0, 255);
            if (alpha == 0) {
                out[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            // The colour is taken from the drawing over white: c·a = white - 255·(1 - a).
            // Where the shadow's and the floor's many faint layers are blended, each
            // rounded to 8 bits, the two drawings differ by a little more in one channel
            // than in another, which no single coverage explains; taking the colour from
            // the black drawing then put the error on white pages, a reflection up to 7
            // levels off the opaque picture. Anchored on white, the picture laid over
            // white is the opaque picture drawn on white; over black it is off by that
            // difference between channels instead.
            const int background = 255 - alpha;
            auto unmultiply = [alpha, background](int level) {
                const int premultiplied = std::clamp(level - background, 0, alpha);
                return std::clamp((premultiplied * 255 + alpha / 2) / alpha, 0, 255);
            };
            out[x] = qRgba(unmultiply(qRed(white[x])), unmultiply(qGreen(white[x])), unmultiply(qBlue(white[x])), alpha);
        }
    }
    return picture;
}

namespace {

bool hasTransparency(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return false;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) != 255)
                return true;
        }
    }
    return false;
}

// Per pixel, row by row: its alpha and that of its neighbours left, right, above and
// below (those inside the picture) are all 255.
std::vector<bool> fullyCoveredInside(const QImage &picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width(), h = argb.height();
    auto opaque = [&argb, w, h](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h
            || qAlpha(reinterpret_cast<const QRgb *>(argb.constScanLine(y))[x]) == 255;
    };
    std::vector<bool> inner(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            inner[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                opaque(x, y) && opaque(x - 1, y) && opaque(x + 1, y) && opaque(x, y - 1) && opaque(x, y + 1);
    return inner;
}

} // namespace

void smoothCapturedPicture(QImage &picture, int smoothness)
{
    if (picture.isNull())
        return;
    if (!hasTransparency(picture)) {
        SmoothPicture(picture, smoothness);
        return;
    }
    // The blur works in place, reading neighbours to the left and above already
    // smoothed, and rounds halves to even: inside a fully covered area a deficit that
    // starts at the silhouette settles at 254.5 and rounds to 254 all the way across.
    // So the model would come out a shade see-through; coverage that was full at a
    // pixel and at its four neighbours stays full.
    const std::vector<bool> inner = fullyCoveredInside(picture);
    // Colours weighted by coverage: the blur sees the premultiplied values as plain ones.
    QImage colours = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    colours.reinterpretAsFormat(QImage::Format_ARGB32);
    QImage coverage(picture.size(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(colours.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(coverage.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            out[x] = qRgb(qAlpha(in[x]), qAlpha(in[x]), qAlpha(in[x]));
    }
    SmoothPicture(colours, smoothness);
    SmoothPicture(coverage, smoothness);
    for (int y = 0; y < picture.height(); ++y) {
        auto *out = reinterpret_cast<QRgb *>(colours.scanLine(y));
        const auto *alpha = reinterpret_cast<const QRgb *>(coverage.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const bool covered = inner[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width())
                                       + static_cast<std::size_t>(x)];
            if (covered) {
                // What the blur let through of the background comes in as white, as in
                // the picture drawn and smoothed on white (the colours come from that
                // drawing, see transparentFromWhiteAndBlack).
                const int through = 255 - qRed(alpha[x]);
                out[x] = qRgba(std::min(qRed(out[x]) + through, 255), std::min(qGreen(out[x]) + through, 255),
                               std::min(qBlue(out[x]) + through, 255), 255);
                continue;
            }
            const int a = qRed(alpha[x]);
            out[x] = qRgba(std::min(qRed(out[x]), a), std::min(qGreen(out[x]), a), std::min(qBlue(out[x]), a), a);
        }
    }
    colours.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    picture = colours.convertToFormat(QImage::Format_ARGB32);
}
