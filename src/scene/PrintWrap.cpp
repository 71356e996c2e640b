#include "scene/PrintWrap.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// A boundary that lands on a whole pixel within this much belongs to neither side's
// rounding error.
constexpr double kPixelSlack = 1e-6;

QString number(double value)
{
    return QString::number(value, 'g', 10);
}

QString inches(double value)
{
    return QString::number(value, 'f', 4);
}

TrimSize trimInches(double width, double height)
{
    return {width, height, QStringLiteral("%1 x %2 in").arg(number(width), number(height))};
}

// Pixel columns (or rows) lying wholly between two fractional positions.
int firstWhole(double from)
{
    return static_cast<int>(std::ceil(from - kPixelSlack));
}
int endWhole(double to)
{
    return static_cast<int>(std::floor(to + kPixelSlack));
}

QRect wholePixels(double left, double right, double top, double bottom)
{
    const int x0 = firstWhole(left), x1 = endWhole(right);
    const int y0 = firstWhole(top), y1 = endWhole(bottom);
    return QRect(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// The unscaled thickness (z extent) of the book meshes; both are 100 x 100 in x (the
// cover's width, spine at -x) and y (its height). See tools/make_models.py.
std::optional<float> meshThickness(const CoverModel &model)
{
    if (model.meshFiles.isEmpty())
        return std::nullopt;
    const QString &mesh = model.meshFiles.first();
    if (mesh == QLatin1String("bookcover-1.x"))
        return 50.0f;
    if (mesh == QLatin1String("bookcover-2.x"))
        return 5.0f;
    return std::nullopt;
}
constexpr float kMeshSide = 100.0f;

} // namespace

const std::vector<TrimSize> &commonTrimSizes()
{
    static const std::vector<TrimSize> sizes = {
        trimInches(5, 8),       trimInches(5.06, 7.81), trimInches(5.25, 8),    trimInches(5.5, 8.5),
        trimInches(5.83, 8.27), trimInches(6, 9),       trimInches(6.14, 9.21), trimInches(6.69, 9.61),
        trimInches(7, 10),      trimInches(7.44, 9.69), trimInches(7.5, 9.25),  trimInches(8, 10),
        trimInches(8.5, 8.5),   trimInches(8.5, 11),
    };
    return sizes;
}

std::optional<TrimSize> parseTrimSize(const QString &text, QString *why)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*[xX]\\s*(\\d+(?:\\.\\d+)?)\\s*(in|mm)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        if (why)
            *why = QStringLiteral("the trim size is WIDTHxHEIGHT with in or mm, as 6x9in or 152x229mm, not \"%1\"").arg(text);
        return std::nullopt;
    }
    const bool millimetres = match.captured(3).compare(QLatin1String("mm"), Qt::CaseInsensitive) == 0;
    const double divisor = millimetres ? kMillimetresPerInch : 1.0;
    const double width = match.captured(1).toDouble() / divisor;
    const double height = match.captured(2).toDouble() / divisor;
    if (width < 1 || height < 1 || width > 50 || height > 50) {
        if (why)
            *why = QStringLiteral("the trim size \"%1\" is outside 1 to 50 inches a side").arg(text);
        return std::nullopt;
    }
    if (!millimetres)
        return trimInches(width, height);
    return TrimSize{width, height, QStringLiteral("%1 x %2 mm").arg(match.captured(1), match.captured(2))};
}

std::optional<double> parseBleed(const QString &text, QString *why)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*(in|mm)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    double bleed = -1;
    if (match.hasMatch()) {
        const bool millimetres = match.captured(2).compare(QLatin1String("mm"), Qt::CaseInsensitive) == 0;
        bleed = match.captured(1).toDouble() / (millimetres ? kMillimetresPerInch : 1.0);
    }
    if (bleed < 0 || bleed > 1) {
        if (why)
            *why = QStringLiteral("the bleed is a length from 0 to 1 in with in or mm, as 0.125in or 3mm, not \"%1\"").arg(text);
        return std::nullopt;
    }
    return bleed;
}

const std::vector<PaperStock> &paperStocks()
{
    // Per-page thickness as Amazon KDP publishes it in its paperback cover-size help
    // (spine width = page count x the paper's figure, in inches). Other printers publish
    // spine tables or online calculators rather than one figure per page, so they have
    // no entry here.
    static const std::vector<PaperStock> stocks = {
        // Amazon KDP: black-and-white interior on white paper.
        {QStringLiteral("white"), QStringLiteral("White"), 0.002252},
        // Amazon KDP: black-and-white interior on cream paper.
        {QStringLiteral("cream"), QStringLiteral("Cream"), 0.0025},
        // Amazon KDP: standard colour interior (printed on the same white paper).
        {QStringLiteral("standard-colour"), QStringLiteral("Standard colour"), 0.002252},
        // Amazon KDP: premium colour interior.
        {QStringLiteral("premium-colour"), QStringLiteral("Premium colour"), 0.002347},
    };
    return stocks;
}

const PaperStock *findPaperStock(const QString &key)
{
    QString wanted = key.trimmed().toLower();
    wanted.replace(QLatin1String("color"), QLatin1String("colour"));
    wanted.replace(QLatin1Char(' '), QLatin1Char('-'));
    for (const PaperStock &paper : paperStocks()) {
        if (paper.key == wanted)
            return &paper;
    }
    return nullptr;
}

double spineWidthInches(const PaperStock &paper, int pages)
{
    return paper.inchesPerPage * pages;
}

std::optional<WrapLayout> planWrap(QSize wrapSize, const PrintWrapSpec &spec, QString *why)
{
    const auto fail = [why](const QString &reason) -> std::optional<WrapLayout> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (!spec.paper)
        return fail(QStringLiteral("no paper stock given"));
    if (spec.pages < 1 || spec.pages > kMaximumPageCount)
        return fail(QStringLiteral("the page count must be from 1 to %1, not %2").arg(kMaximumPageCount).arg(spec.pages));
    if (spec.trim.width <= 0 || spec.trim.height <= 0 || spec.bleed < 0)
        return fail(QStringLiteral("the trim size or the bleed is not a size"));
    if (wrapSize.isEmpty())
        return fail(QStringLiteral("the wrap picture is empty"));

    WrapLayout layout;
    layout.spineWidth = spineWidthInches(*spec.paper, spec.pages);
    layout.dpi = wrapSize.height() / (spec.trim.height + 2 * spec.bleed);
    const double bleed = spec.bleed * layout.dpi;
    const double cover = spec.trim.width * layout.dpi;
    const double expected = (2 * spec.trim.width + layout.spineWidth + 2 * spec.bleed) * layout.dpi;
    layout.expectedWidth = static_cast<int>(std::lround(expected));

    const double width = wrapSize.width(), height = wrapSize.height();
    const double backEnd = bleed + cover;
    const double frontStart = width - bleed - cover;
    layout.back = wholePixels(bleed, backEnd, bleed, height - bleed);
    layout.spine = wholePixels(backEnd, frontStart, bleed, height - bleed);
    layout.front = wholePixels(frontStart, width - bleed, bleed, height - bleed);
    if (layout.spine.isEmpty() || layout.front.isEmpty() || layout.back.isEmpty()) {
        return fail(QStringLiteral("the wrap is %1 x %2 px: too narrow for two %3 in covers, a spine and the bleed at "
                                   "%4 DPI (expected %5 px wide)")
                        .arg(wrapSize.width()).arg(wrapSize.height()).arg(number(spec.trim.width))
                        .arg(std::lround(layout.dpi)).arg(layout.expectedWidth));
    }

    if (std::abs(width - expected) > kWrapWidthToleranceInches * layout.dpi) {
        layout.warnings << QStringLiteral("the wrap is %1 px wide, expected %2 px (2 x %3 in trim + %4 in spine + "
                                          "2 x %5 in bleed at %6 DPI)")
                               .arg(wrapSize.width()).arg(layout.expectedWidth).arg(number(spec.trim.width))
                               .arg(inches(layout.spineWidth), number(spec.bleed))
                               .arg(layout.dpi, 0, 'f', 1);
    }
    if (layout.dpi < kMinimumPrintDpi - kPixelSlack) {
        layout.warnings << QStringLiteral("the wrap's resolution is %1 DPI, under %2 DPI: the print may look soft")
                               .arg(layout.dpi, 0, 'f', 1).arg(kMinimumPrintDpi);
    }
    if (spec.pages < spec.minPagesForSpineText) {
        layout.warnings << QStringLiteral("a spine of %1 pages (%2 in) is too thin for text: printers want at least %3 pages")
                               .arg(spec.pages).arg(inches(layout.spineWidth)).arg(spec.minPagesForSpineText);
    }
    return layout;
}

std::optional<BookFaces> bookFacesOf(const CoverModel &model)
{
    if (!meshThickness(model))
        return std::nullopt;
    BookFaces faces;
    for (std::size_t i = 0; i < model.faces.size(); ++i) {
        const QString &caption = model.faces[i].caption;
        const int number = static_cast<int>(i) + 1;
        if (caption == QLatin1String("Front"))
            faces.front = number;
        else if (caption == QLatin1String("Spine"))
            faces.spine = number;
        else if (caption == QLatin1String("Back"))
            faces.back = number;
    }
    if (faces.front == 0 || faces.spine == 0)
        return std::nullopt;
    return faces;
}

QString bookModelNames()
{
    QStringList names;
    for (const CoverModel &model : coverModels()) {
        if (bookFacesOf(model))
            names << model.caption;
    }
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

BookScale bookScaleFor(const CoverModel &model, const TrimSize &trim, double spineWidth)
{
    BookScale scale;
    const std::optional<float> thickness = meshThickness(model);
    if (!thickness || trim.height <= 0)
        return scale;
    // The height stays at the model's 100 units, which the cameras are set up to frame;
    // width and thickness follow the book's proportions to it.
    scale.y = 1.0f;
    scale.x = static_cast<float>(trim.width / trim.height);
    scale.z = static_cast<float>(spineWidth / trim.height) * kMeshSide / *thickness;

    const SceneSliderRange xRange = sliderRange(Slider::ScaleX, model.id);
    if (scale.x < xRange.minimum || scale.x > xRange.maximum) {
        scale.x = std::clamp(scale.x, xRange.minimum, xRange.maximum);
        scale.warnings << QStringLiteral("the %1 model cannot take a %2 trim's proportions; its width is held at %3 "
                                         "of its height")
                              .arg(model.caption, trim.caption).arg(static_cast<double>(scale.x));
    }
    const SceneSliderRange zRange = sliderRange(Slider::ScaleZ, model.id);
    if (scale.z < zRange.minimum || scale.z > zRange.maximum) {
        const float wanted = scale.z;
        scale.z = std::clamp(scale.z, zRange.minimum, zRange.maximum);
        const double shown = spineWidth * static_cast<double>(scale.z / wanted);
        const bool tooThin = wanted < zRange.minimum;
        scale.warnings << QStringLiteral("the %1 model cannot be made %2 enough: its spine is drawn %3 in instead of "
                                         "%4 in (try %5)")
                              .arg(model.caption, tooThin ? QStringLiteral("thin") : QStringLiteral("thick"),
                                   inches(shown), inches(spineWidth),
                                   tooThin ? QStringLiteral("Thin Book") : QStringLiteral("Book Cover"));
    }
    return scale;
}

std::optional<BookFromWrap> bookFromWrap(const QImage &wrap, const PrintWrapSpec &spec, const CoverModel &model,
                                         QString *why)
{
    const std::optional<BookFaces> faces = bookFacesOf(model);
    if (!faces) {
        if (why)
            *why = QStringLiteral("\"%1\" is not a book model; a wrap goes on %2").arg(model.caption, bookModelNames());
        return std::nullopt;
    }
    std::optional<WrapLayout> layout = planWrap(wrap.size(), spec, why);
    if (!layout)
        return std::nullopt;

    BookFromWrap book;
    book.layout = std::move(*layout);
    book.faces[faces->front] = wrap.copy(book.layout.front);
    book.faces[faces->spine] = wrap.copy(book.layout.spine);
    book.scale = bookScaleFor(model, spec.trim, book.layout.spineWidth);
    book.warnings = book.layout.warnings + book.scale.warnings;
    if (faces->back) {
        book.faces[*faces->back] = wrap.copy(book.layout.back);
    } else {
        book.notes << QStringLiteral("the back cover is left out: the %1 model shows its front picture on the back too")
                          .arg(model.caption);
    }
    return book;
}
