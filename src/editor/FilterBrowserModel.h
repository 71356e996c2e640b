#pragma once
#include "imaging/FilterParameters.h"
#include "imaging/PixelBlock.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <random>

class ImageDocument;

// What the filter browser runs: samples of a filter on the document's background and
// the filter applied to the whole background. The browser dialog and the tests share it,
// so what the user previews is what Apply does.
//
// The sample is the background's top-left min(W, 600) x min(H, 302) pixels, filtered as
// Apply filters the whole picture. The browser shows its top-left 300 x 300, and there it
// equals Apply's result byte for byte for every filter but Diffuse. Sharpen reads its
// upper-right neighbour already sharpened, so a shown pixel (x, y) depends on columns up
// to x + y (598 at most) and on row y + 1; the sample's own edge column and row, which
// the filters treat as edges, are never reached. A smaller surround would not do.
//
// Wave fills the sample with the two-picture WaveFilter, column count and strip height
// the background's, so rows from below the sample shift into view as Apply shifts them.
// Its source is the background's top 302 + 100 rows (the deepest shift is 100): rows
// further down cannot land in the sample, and copying them would cost a 3000 x 3000
// picture's worth of memory traffic for nothing.
//
// Diffuse draws from a generator seeded once per browser opening and restarted with that
// seed for every sample and for Apply, so moving a slider back and forth gives the same
// look again, and Apply gives what `vantrel-cli filter` gives without --seed.
class FilterBrowserModel {
public:
    static constexpr QSize kSampleLimit{600, 302};
    static constexpr int kShownSide = 300;
    // The largest Wave shift, in rows (the depth slider's range).
    static constexpr int kMaxWaveShift = 100;

    explicit FilterBrowserModel(std::uint32_t diffuseSeed = std::mt19937::default_seed);

    // Takes the picture the samples come from: the document's background, when the
    // browser opens (it is modal, so the background stays as it is meanwhile).
    void setSource(const QImage &background);

    // The unfiltered sample (Format_ARGB32), shown at opening and at each activation.
    QImage unfilteredSample() const;
    // The sample filtered with the filter the sliders give (Format_ARGB32).
    QImage sample(FilterKind kind, const ModifierValues &sliders) const;

    // Apply: filters the document's background in place and records one history step;
    // the document becomes unsaved and changed for its face.
    void apply(ImageDocument &document, FilterKind kind, const ModifierValues &sliders) const;

private:
    void runOn(PixelBlock &block, const FilterParameters &parameters) const;

    std::uint32_t m_seed;
    QSize m_sourceSize;      // the background's W x H
    PixelBlock m_unfiltered; // the sample's pixels before any filter
    PixelBlock m_waveSource; // the background's top rows that a shift can bring into the sample
};
