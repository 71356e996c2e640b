#include "editor/FilterBrowserModel.h"

#include "editor/ImageDocument.h"
#include "imaging/DisplacementFilters.h"
#include "imaging/UniformGenerator.h"

#include <algorithm>
#include <cstring>

FilterBrowserModel::FilterBrowserModel(std::uint32_t diffuseSeed) : m_seed(diffuseSeed) {}

void FilterBrowserModel::setSource(const QImage &background)
{
    m_source = background;
    m_sourceBlockReady = false;
    m_sourceBlock.release();

    const int width = std::min(background.width(), kSampleLimit.width());
    const int height = std::min(background.height(), kSampleLimit.height());
    // Only the corner is copied: the background may be 5000 pixels wide.
    const QImage corner = background.isNull() ? QImage() : background.copy(0, 0, width, height);
    m_unfiltered = PixelBlock::fromPicture(corner);
}

QImage FilterBrowserModel::unfilteredSample() const
{
    return m_unfiltered.toPicture();
}

QImage FilterBrowserModel::sample(FilterKind kind, const ModifierValues &sliders) const
{
    PixelBlock block = m_unfiltered;
    const FilterParameters parameters = deriveFilterParameters(kind, sliders);
    if (kind == FilterKind::Wave) {
        if (!m_sourceBlockReady) {
            m_sourceBlock = PixelBlock::fromPicture(m_source);
            m_sourceBlockReady = true;
        }
        WaveFilter(m_sourceBlock, block, m_source.width(), m_source.height(), parameters.depth, parameters.waves,
                   parameters.ripple);
    } else {
        runOn(block, parameters);
    }
    return block.toPicture();
}

QImage FilterBrowserModel::filtered(const QImage &picture, FilterKind kind, const ModifierValues &sliders) const
{
    PixelBlock block = PixelBlock::fromPicture(picture);
    runOn(block, deriveFilterParameters(kind, sliders));
    QImage result = picture;
    block.writeTo(result);
    return result;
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
    SeededUniformGenerator random(m_seed);
    runFilter(block, parameters, random);
}
