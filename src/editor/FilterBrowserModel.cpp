/*
 * Previews filters on a small corner of the background and applies them to the whole of it.
 * setSource keeps two top-left corners: one of kSampleLimit for ordinary samples, and one
 * kMaxWaveShift rows taller that Wave reads from. sample filters a copy of the unfiltered corner.
 * apply filters the whole merged background, writes it back in place and records one history step.
 * Both go through runOn, which builds a new generator from the same seed on each call, so the
 * preview and the applied result draw the same random sequence.
 */
#include "editor/FilterBrowserModel.h"

#include "editor/ImageDocument.h"
#include "imaging/DisplacementFilters.h"
#include "imaging/UniformGenerator.h"

#include <algorithm>

FilterBrowserModel::FilterBrowserModel(std::uint32_t diffuseSeed) : m_seed(diffuseSeed) {}

void FilterBrowserModel::setSource(const QImage &background)
{
    // The full size is kept because WaveFilter is given the whole background's dimensions, not
    // just the sample's.
    m_sourceSize = background.size();
    // Only the corner is copied: the background may be 5000 pixels wide.
    const auto topLeft = [&background](int width, int height) {
        return background.isNull() ? QImage()
                                   : background.copy(0, 0, std::min(background.width(), width),
                                                     std::min(background.height(), height));
    };
    m_unfiltered = PixelBlock::fromPicture(topLeft(kSampleLimit.width(), kSampleLimit.height()));
    m_waveSource = PixelBlock::fromPicture(topLeft(kSampleLimit.width(), kSampleLimit.height() + kMaxWaveShift));
}

QImage FilterBrowserModel::unfilteredSample() const
{
    return m_unfiltered.toPicture();
}

QImage FilterBrowserModel::sample(FilterKind kind, const ModifierValues &sliders) const
{
    // The block is a copy, so the stored unfiltered corner stays unchanged for later samples.
    PixelBlock block = m_unfiltered;
    const FilterParameters parameters = deriveFilterParameters(kind, sliders);
    if (kind == FilterKind::Wave)
        WaveFilter(m_waveSource, block, m_sourceSize.width(), m_sourceSize.height(), parameters.depth, parameters.waves,
                   parameters.ripple);
    else
        runOn(block, parameters);
    return block.toPicture();
}

void FilterBrowserModel::apply(ImageDocument &document, FilterKind kind, const ModifierValues &sliders) const
{
    PixelBlock block = PixelBlock::fromPicture(document.PicMerge());
    runOn(block, deriveFilterParameters(kind, sliders));
    // Written back in place: same size and format, so no second whole-picture copy.
    block.writeTo(document.editBackground());
    block.release();
    document.backgroundChanged(document.PicMerge().rect());
    document.Backup();
}

void FilterBrowserModel::runOn(PixelBlock &block, const FilterParameters &parameters) const
{
    // Reseeding on every call makes repeated runs with the same sliders give the same output.
    SeededUniformGenerator random(m_seed);
    runFilter(block, parameters, random);
}
