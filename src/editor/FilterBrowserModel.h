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
// the filters treat as edges, are never reached. A smaller surround would not do. Wave takes its columns from the whole background,
// as a shift may bring rows from below the sample into view.
//
// Diffuse draws from a generator seeded once per browser opening and restarted with that
// seed for every sample and for Apply, so moving a slider back and forth gives the same
// look again, and Apply gives what `vantrel-cli filter` gives without --seed.
class FilterBrowserModel {
public:
    static constexpr QSize kSampleLimit{600, 302};
    static constexpr int kShownSide = 300;

    explicit FilterBrowserModel(std::uint32_t diffuseSeed = std::mt19937::default_seed);

    // Takes the picture the samples come from (the document's background, at opening and
    // whenever the browser becomes active again).
    void setSource(const QImage &background);

    // The unfiltered sample (Format_ARGB32), shown at opening and at each activation.
    QImage unfilteredSample() const;
    // The sample filtered with the filter the sliders give (Format_ARGB32).
    QImage sample(FilterKind kind, const ModifierValues &sliders) const;

    // The whole picture filtered exactly as Apply filters a document's background.
    QImage filtered(const QImage &picture, FilterKind kind, const ModifierValues &sliders) const;
    // Apply: filters the document's background in place and records one history step;
    // the document becomes unsaved and changed for its face.
    void apply(ImageDocument &document, FilterKind kind, const ModifierValues &sliders) const;

private:
    void runOn(PixelBlock &block, const FilterParameters &parameters) const;

    std::uint32_t m_seed;
    QImage m_source;
    PixelBlock m_unfiltered;
    // The whole background as a block, made at the first Wave sample after setSource.
    mutable PixelBlock m_sourceBlock;
    mutable bool m_sourceBlockReady = false;
};
