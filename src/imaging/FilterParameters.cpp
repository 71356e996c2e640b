#include "imaging/FilterParameters.h"

#include "imaging/DisplacementFilters.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelBlock.h"
#include "imaging/RoundHalfEven.h"
#include "imaging/ToneFilters.h"

#include <algorithm>

const QStringList &filterNames()
{
    static const QStringList names = {
        QStringLiteral("Sharpen"), QStringLiteral("Blur"),    QStringLiteral("Diffuse"),
        QStringLiteral("Greyscale"), QStringLiteral("Invert"), QStringLiteral("Brighter"),
        QStringLiteral("Darker"),  QStringLiteral("Emboss"),  QStringLiteral("TV Scanlines"),
        QStringLiteral("Wave"),
    };
    return names;
}

std::optional<FilterKind> filterKindFromName(const QString &name)
{
    const QStringList &names = filterNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return FilterKind(i);
    }
    return std::nullopt;
}

int visibleModifierCount(FilterKind kind)
{
    switch (kind) {
    case FilterKind::Greyscale:
    case FilterKind::Invert:
    case FilterKind::Emboss:
        return 0;
    case FilterKind::Diffuse:
        return 2;
    case FilterKind::Wave:
        return 3;
    default:
        return 1;
    }
}

ModifierRange modifierRange(FilterKind kind, int slider)
{
    switch (slider) {
    case 0:
        return kind == FilterKind::Wave ? ModifierRange{0, 1000} : ModifierRange{0, 50};
    case 1:
        return kind == FilterKind::Wave ? ModifierRange{-15, 15} : ModifierRange{0, 50};
    default:
        return ModifierRange{-100, 100};
    }
}

FilterParameters deriveFilterParameters(FilterKind kind, const ModifierValues &sliders)
{
    ModifierValues v{};
    for (int i = 0; i < 3; ++i) {
        const ModifierRange range = modifierRange(kind, i);
        v[std::size_t(i)] = std::clamp(sliders[std::size_t(i)], range.minimum, range.maximum);
    }
    const int maximum0 = modifierRange(kind, 0).maximum;

    FilterParameters p;
    p.kind = kind;
    switch (kind) {
    case FilterKind::Sharpen:
        p.sharpenAmount = 5 * v[0];
        break;
    case FilterKind::Blur:
        p.blurRadius = v[0];
        break;
    case FilterKind::Diffuse:
        p.diffuseX = roundHalfEven(double(v[0]) / 10.0);
        p.diffuseY = roundHalfEven(double(v[1]) / 10.0);
        break;
    case FilterKind::Brighter:
        p.scaleFactor = float(1.0 + double(v[0]) / double(maximum0));
        break;
    case FilterKind::Darker:
        p.scaleFactor = float(1.0 - double(v[0]) / double(maximum0));
        break;
    case FilterKind::TvScanlines:
        p.scanlineStrength = 50 * v[0];
        break;
    case FilterKind::Wave:
        p.ripple = v[0];
        p.waves = v[1];
        p.depth = v[2];
        break;
    case FilterKind::Greyscale:
    case FilterKind::Invert:
    case FilterKind::Emboss:
        break;
    }
    return p;
}

void runFilter(PixelBlock &block, const FilterParameters &p, UniformGenerator &random)
{
    switch (p.kind) {
    case FilterKind::Sharpen:
        SharpenFilter(block, p.sharpenAmount);
        break;
    case FilterKind::Blur:
        BlurFilter(block, p.blurRadius);
        break;
    case FilterKind::Diffuse:
        DiffuseFilter(block, p.diffuseX, p.diffuseY, random);
        break;
    case FilterKind::Greyscale:
        GreyscaleFilter(block);
        break;
    case FilterKind::Invert:
        InvertFilter(block, p.invertRed, p.invertGreen, p.invertBlue);
        break;
    case FilterKind::Brighter:
    case FilterKind::Darker:
        ScaleChannelsFilter(block, p.scaleFactor, p.scaleFactor, p.scaleFactor);
        break;
    case FilterKind::Emboss:
        EmbossFilter(block);
        break;
    case FilterKind::TvScanlines:
        ScanlinesFilter(block, p.scanlineStrength);
        break;
    case FilterKind::Wave:
        WaveFilter(block, p.depth, p.waves, p.ripple);
        break;
    }
}

void applyFilter(QImage &picture, const FilterParameters &parameters, UniformGenerator &random)
{
    PixelBlock block;
    TransferPixels(picture, block, 1);
    runFilter(block, parameters, random);
    TransferPixels(picture, block, 2);
    TransferPixels(picture, block, 3);
}

void SmoothPicture(QImage &picture, int smoothness)
{
    PixelBlock block;
    TransferPixels(picture, block, 1);
    BlurFilter(block, std::clamp(smoothness, 0, 100));
    TransferPixels(picture, block, 2);
    TransferPixels(picture, block, 3);
}
