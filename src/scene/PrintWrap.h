#pragma once
#include "scene/Catalogue.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

// A paperback's print-ready full wrap (back, spine and front side by side, with bleed
// all round) turned into a book model: the spine width from the page count and paper,
// a check of the wrap's pixel size, the three pictures cut out without their bleed, and
// the model's scale set to the book's real proportions.
//
// Lengths are inches unless a name says otherwise; picture positions are pixels of the
// wrap. Problems a user can still print with are warnings, never refusals.

inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kDefaultBleedInches = 0.125;
// Printers accept a wrap this far off its computed width.
inline constexpr double kWrapWidthToleranceInches = 1.0 / 16.0;
inline constexpr double kMinimumPrintDpi = 300.0;
// Below this many pages printers will not put text on the spine. They disagree (79 to
// 100 pages); the stricter figure is the default, the caller may pass another.
inline constexpr int kDefaultMinPagesForSpineText = 100;
inline constexpr int kMaximumPageCount = 3000;

struct TrimSize {
    double width = 0, height = 0; // inches
    // "6 x 9 in"; for sizes typed in millimetres "152 x 229 mm".
    QString caption;
};

// The trims the book printers offer most, smallest first (all in inches).
const std::vector<TrimSize> &commonTrimSizes();
// "6x9in", "6 x 9 in", "152x229mm", "5.06X7.81in": width by height with a unit, any size
// from 1 to 50 inches a side. nullopt (and the reason in *why) for anything else.
std::optional<TrimSize> parseTrimSize(const QString &text, QString *why = nullptr);
// A length with its unit, "0.125in" or "3.2mm"; 0 to 2 inches (a bleed).
std::optional<double> parseBleed(const QString &text, QString *why = nullptr);

struct PaperStock {
    QString key;     // as the command line takes it: "white"
    QString caption; // for lists: "White"
    double inchesPerPage = 0;
};

// Paper stocks with their published thickness per page.
const std::vector<PaperStock> &paperStocks();
// By key, case-insensitive; "color" spellings are taken too. nullptr when unknown.
const PaperStock *findPaperStock(const QString &key);
double spineWidthInches(const PaperStock &paper, int pages);

struct PrintWrapSpec {
    TrimSize trim;
    int pages = 0;
    const PaperStock *paper = nullptr;
    double bleed = kDefaultBleedInches;
    int minPagesForSpineText = kDefaultMinPagesForSpineText;
};

// Where back, spine and front lie in a wrap of a given pixel size. The resolution comes
// from the height (trim height + 2 bleeds); back and front are measured in from the outer
// bleed at the trim width, so a spine of the wrong width (the usual mistake: the page
// count changed) still leaves both covers whole and the spine is what lies between.
// The rectangles take only the pixels wholly inside each part: no bleed and no colour of
// a neighbouring part can bleed into a face at a fractional edge.
struct WrapLayout {
    double dpi = 0;
    double spineWidth = 0; // inches, from the paper table
    int expectedWidth = 0; // pixels
    QRect back, spine, front;
    QStringList warnings;
};
// nullopt with the reason when the wrap cannot hold the three parts at all.
std::optional<WrapLayout> planWrap(QSize wrapSize, const PrintWrapSpec &spec, QString *why = nullptr);

// The book models and which of their faces take the wrap's parts (1-based face numbers).
struct BookFaces {
    int front = 0, spine = 0;
    std::optional<int> back; // none of the current book models has a face for the back
};
// nullopt for a model that is not a book (boxes, the CD, the box of books).
std::optional<BookFaces> bookFacesOf(const CoverModel &model);
// "Book Cover, Thin Book, Special Report or Electronic Magazine", for messages.
QString bookModelNames();

// Scale settings giving the model the book's height : width : thickness. Each value
// stays inside its slider's range; when one cannot, it is held at the limit and a
// warning says so.
struct BookScale {
    float x = 1, y = 1, z = 1;
    QStringList warnings;
};
BookScale bookScaleFor(const CoverModel &model, const TrimSize &trim, double spineWidth);

// Everything a render or the window needs from a wrap.
struct BookFromWrap {
    std::map<int, QImage> faces; // face number -> picture
    BookScale scale;
    WrapLayout layout;
    QStringList warnings; // the layout's, then the model's
    QStringList notes;    // parts of the wrap the model has no face for
};
std::optional<BookFromWrap> bookFromWrap(const QImage &wrap, const PrintWrapSpec &spec, const CoverModel &model,
                                         QString *why = nullptr);
