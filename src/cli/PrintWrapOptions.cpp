#include "cli/PrintWrapOptions.h"

#include "imaging/ImageFiles.h"

#include <algorithm>

namespace {

const QStringList &wrapOptions()
{
    static const QStringList options = {QStringLiteral("--wrap"),  QStringLiteral("--trim"),
                                        QStringLiteral("--pages"), QStringLiteral("--paper"),
                                        QStringLiteral("--bleed"), QStringLiteral("--spine-text-pages")};
    return options;
}

std::optional<int> wholeNumber(const QString &text, int minimum, int maximum)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

QString paperKeys()
{
    QStringList keys;
    for (const PaperStock &paper : paperStocks())
        keys << paper.key;
    return keys.join(QStringLiteral(", "));
}

} // namespace

bool isPrintWrapOption(const QString &option)
{
    return wrapOptions().contains(option);
}

std::optional<QString> takePrintWrapOption(const QString &option, const QString &value, PrintWrapRequest &request)
{
    request.given << option;
    QString why;
    if (option == QLatin1String("--wrap")) {
        if (value.isEmpty())
            return QStringLiteral("--wrap needs a picture file");
        request.file = value;
    } else if (option == QLatin1String("--trim")) {
        request.trim = parseTrimSize(value, &why);
        if (!request.trim)
            return QStringLiteral("--trim: %1").arg(why);
    } else if (option == QLatin1String("--pages")) {
        const std::optional<int> pages = wholeNumber(value, 1, kMaximumPageCount);
        if (!pages)
            return QStringLiteral("--pages must be a whole number from 1 to %1, not \"%2\"").arg(kMaximumPageCount).arg(value);
        request.pages = *pages;
    } else if (option == QLatin1String("--paper")) {
        request.paper = findPaperStock(value);
        if (!request.paper)
            return QStringLiteral("unknown paper \"%1\" (%2)").arg(value, paperKeys());
    } else if (option == QLatin1String("--bleed")) {
        const std::optional<double> bleed = parseBleed(value, &why);
        if (!bleed)
            return QStringLiteral("--bleed: %1").arg(why);
        request.bleed = *bleed;
    } else {
        const std::optional<int> pages = wholeNumber(value, 0, kMaximumPageCount);
        if (!pages)
            return QStringLiteral("--spine-text-pages must be a whole number from 0 to %1, not \"%2\"")
                .arg(kMaximumPageCount).arg(value);
        request.minPagesForSpineText = *pages;
    }
    return std::nullopt;
}

std::optional<QString> checkPrintWrapRequest(const PrintWrapRequest &request, const CoverModel &model)
{
    if (!request.active()) {
        if (!request.given.isEmpty())
            return QStringLiteral("%1 goes with --wrap").arg(request.given.first());
        return std::nullopt;
    }
    if (!request.trim)
        return QStringLiteral("--wrap needs --trim (as 6x9in or 152x229mm)");
    if (request.pages == 0)
        return QStringLiteral("--wrap needs --pages");
    if (!request.paper)
        return QStringLiteral("--wrap needs --paper (%1)").arg(paperKeys());
    if (!bookFacesOf(model))
        return QStringLiteral("--wrap needs a book model (%1), not \"%2\"").arg(bookModelNames(), model.caption);
    return std::nullopt;
}

std::optional<QString> loadPrintWrap(const PrintWrapRequest &request, const CoverModel &model, QTextStream &err,
                                     BookFromWrap &book)
{
    QString why;
    const QImage wrap = LoadPictureFile(request.file, &why);
    if (wrap.isNull())
        return QStringLiteral("cannot read the wrap %1: %2").arg(request.file, why);

    PrintWrapSpec spec;
    spec.trim = *request.trim;
    spec.pages = request.pages;
    spec.paper = request.paper;
    spec.bleed = request.bleed;
    spec.minPagesForSpineText = request.minPagesForSpineText;
    std::optional<BookFromWrap> built = bookFromWrap(wrap, spec, model, &why);
    if (!built)
        return QStringLiteral("the wrap %1: %2").arg(request.file, why);
    for (const QString &warning : built->warnings)
        err << "vantrel-cli: warning: " << warning << Qt::endl;
    for (const QString &note : built->notes)
        err << "vantrel-cli: note: " << note << Qt::endl;
    book = std::move(*built);
    return std::nullopt;
}

void applyPrintWrapScale(const BookScale &scale, const std::vector<std::pair<QString, QString>> &sets,
                         SceneSettings &settings)
{
    const auto setByUser = [&sets](const char *key) {
        return std::any_of(sets.begin(), sets.end(), [key](const auto &set) { return set.first == QLatin1String(key); });
    };
    if (!setByUser("ScaleX"))
        settings.ScaleX = scale.x;
    if (!setByUser("ScaleY"))
        settings.ScaleY = scale.y;
    if (!setByUser("ScaleZ"))
        settings.ScaleZ = scale.z;
}
