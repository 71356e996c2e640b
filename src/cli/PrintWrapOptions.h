#pragma once
#include "scene/PrintWrap.h"
#include "scene/SceneSettings.h"

#include <QString>
#include <QTextStream>

#include <optional>
#include <utility>
#include <vector>

// render's options for a book made from its print wrap: --wrap FILE --trim WxH(in|mm)
// --pages N --paper NAME [--bleed LENGTH] [--spine-text-pages N]. Parsed here so the
// render command only hands them over.
struct PrintWrapRequest {
    QString file;
    std::optional<TrimSize> trim;
    int pages = 0;
    const PaperStock *paper = nullptr;
    double bleed = kDefaultBleedInches;
    int minPagesForSpineText = kDefaultMinPagesForSpineText;
    QStringList given; // the options seen, for the check that they come with --wrap

    bool active() const { return !file.isEmpty(); }
};

bool isPrintWrapOption(const QString &option);
// Takes one option's value; the one-line reason when the value is not valid.
std::optional<QString> takePrintWrapOption(const QString &option, const QString &value, PrintWrapRequest &request);
// After all options: the wrap needs its trim, pages and paper and a book model; the
// other options need the wrap.
std::optional<QString> checkPrintWrapRequest(const PrintWrapRequest &request, const CoverModel &model);

// Reads the wrap and cuts it for the model, writing its warnings and notes to err.
// The one-line reason when the wrap cannot be read or cannot hold a book.
std::optional<QString> loadPrintWrap(const PrintWrapRequest &request, const CoverModel &model, QTextStream &err,
                                     BookFromWrap &book);
// Sets the book's proportions, except for a scale the command line set itself.
void applyPrintWrapScale(const BookScale &scale, const std::vector<std::pair<QString, QString>> &sets,
                         SceneSettings &settings);
