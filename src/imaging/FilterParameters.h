#pragma once
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class PixelBlock;
class UniformGenerator;

// The ten filters in the filter browser's list order; the value is the list index.
enum class FilterKind { Sharpen = 0, Blur, Diffuse, Greyscale, Invert, Brighter, Darker, Emboss, TvScanlines, Wave };
inline constexpr int FilterKindCount = 10;

// The list entries, "Sharpen" .. "Wave", indexed by FilterKind.
const QStringList &filterNames();
// The filter whose list entry matches name, ignoring letter case.
std::optional<FilterKind> filterKindFromName(const QString &name);

// The three modifier sliders of the browser, top to bottom.
using ModifierValues = std::array<int, 3>;

struct ModifierRange {
    int minimum = 0;
    int maximum = 0;
};

// How many modifier sliders the browser shows for a filter (0, 1, 2 or 3).
int visibleModifierCount(FilterKind kind);
// The range of modifier slider 0..2 while the filter is selected: slider 0 is 0..50
// (Wave 0..1000), slider 1 is 0..50 (Wave -15..15), slider 2 is -100..100.
ModifierRange modifierRange(FilterKind kind, int slider);

// A filter with the parameters it runs with.
struct FilterParameters {
    FilterKind kind = FilterKind::Sharpen;
    int sharpenAmount = 0;    // Sharpen A, 0..250
    int blurRadius = 0;       // Blur R, 0..50 (smoothing of the final picture: 0..100)
    int diffuseX = 0;         // Diffuse X, 0..5
    int diffuseY = 0;         // Diffuse Y, 0..5
    bool invertRed = true;    // Invert: the browser always inverts all three
    bool invertGreen = true;
    bool invertBlue = true;
    float scaleFactor = 1.0f; // Brighter 1..2, Darker 0..1 (the same for all channels)
    int scanlineStrength = 0; // TV Scanlines S, 0..2500
    int ripple = 0;           // Wave: degrees added to every column's angle, 0..1000
    int waves = 0;            // Wave: degrees per column, -15..15
    int depth = 0;            // Wave: largest shift in pixels, -100..100
};

// The parameters the browser derives from its sliders. Each value is first brought into
// that slider's range for the filter, as the slider itself would.
FilterParameters deriveFilterParameters(FilterKind kind, const ModifierValues &sliders);

// Runs one filter on a block. Wave runs within the block (each column shifted within
// itself). random feeds Diffuse only.
void runFilter(PixelBlock &block, const FilterParameters &parameters, UniformGenerator &random);

// Reads the picture into a block, runs the filter, writes the result back.
void applyFilter(QImage &picture, const FilterParameters &parameters, UniformGenerator &random);

// Softens the captured 3D picture: Blur with R = smoothness (the smoothness slider,
// 0..100, clamped). Smoothness 0 still softens (centre weight 10); 100 replaces each
// interior pixel by the rounded mean of its four neighbours.
void SmoothPicture(QImage &picture, int smoothness);
