// A book from its print wrap: spine widths, the wrap's check and split, and the book
// model's proportions measured on the shipped meshes.
#include "support/WrapPicture.h"

#include "scene/MeshFile.h"
#include "scene/PrintWrap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace wrapfixture;

PrintWrapSpec sixByNine(int pages = 200, const char *paper = "white")
{
    PrintWrapSpec spec;
    spec.trim = *parseTrimSize(QStringLiteral("6x9in"));
    spec.pages = pages;
    spec.paper = findPaperStock(QString::fromLatin1(paper));
    return spec;
}

bool anyWarningContains(const QStringList &warnings, const QString &text)
{
    for (const QString &warning : warnings) {
        if (warning.contains(text))
            return true;
    }
    return false;
}

} // namespace

TEST(PrintWrapTest, SpineWidthFollowsThePaper)
{
    struct Case {
        const char *paper;
        double inches;
    };
    for (const Case &c : {Case{"white", 0.4504}, Case{"cream", 0.5000}, Case{"premium-colour", 0.4694},
                          Case{"Premium Color", 0.4694}, Case{"standard-color", 0.4504}}) {
        const PaperStock *paper = findPaperStock(QString::fromLatin1(c.paper));
        ASSERT_NE(paper, nullptr) << c.paper;
        EXPECT_NEAR(spineWidthInches(*paper, 200), c.inches, 0.0001) << c.paper;
    }
    EXPECT_EQ(findPaperStock(QStringLiteral("glossy")), nullptr);
}

TEST(PrintWrapTest, TrimAndBleedTakeInchesOrMillimetres)
{
    struct Case {
        const char *text;
        double width, height;
    };
    for (const Case &c : {Case{"6x9in", 6, 9}, Case{"5.06 X 7.81 in", 5.06, 7.81}, Case{"152x229mm", 5.9843, 9.0157},
                          Case{"148x210MM", 5.8268, 8.2677}}) {
        const std::optional<TrimSize> trim = parseTrimSize(QString::fromLatin1(c.text));
        ASSERT_TRUE(trim) << c.text;
        EXPECT_NEAR(trim->width, c.width, 0.0001) << c.text;
        EXPECT_NEAR(trim->height, c.height, 0.0001) << c.text;
    }
    for (const char *bad : {"6x9", "6x9cm", "0x9in", "6x90in", "6 by 9 in", ""}) {
        QString why;
        EXPECT_FALSE(parseTrimSize(QString::fromLatin1(bad), &why)) << bad;
        EXPECT_FALSE(why.isEmpty()) << bad;
    }
    EXPECT_NEAR(*parseBleed(QStringLiteral("0.125in")), 0.125, 1e-9);
    EXPECT_NEAR(*parseBleed(QStringLiteral("3.175mm")), 0.125, 1e-9);
    for (const char *bad : {"0.125", "-1in", "2in", "in"})
        EXPECT_FALSE(parseBleed(QString::fromLatin1(bad))) << bad;
}

TEST(PrintWrapTest, ExactWrapSplitsIntoWholeFrontAndSpineWithoutBleed)
{
    const QImage wrap = wrapPicture(135);
    ASSERT_EQ(wrap.size(), QSize(3810, 2775));
    QString why;
    const std::optional<BookFromWrap> book = bookFromWrap(wrap, sixByNine(), *findCoverModel(QStringLiteral("Book Cover")), &why);
    ASSERT_TRUE(book) << why.toStdString();

    EXPECT_NEAR(book->layout.dpi, 300, 1e-9);
    EXPECT_EQ(book->layout.expectedWidth, 3810);
    EXPECT_TRUE(book->warnings.isEmpty()) << book->warnings.join(QLatin1Char('\n')).toStdString();

    // Book Cover: face 1 front, face 2 spine, and no face for the back.
    ASSERT_EQ(book->faces.size(), 2u);
    const QImage &front = book->faces.at(1);
    const QImage &spine = book->faces.at(2);
    EXPECT_EQ(pixelsOtherThan(front, kFront), 0);
    EXPECT_EQ(pixelsOtherThan(spine, kSpine), 0);
    // Only the fractional edge pixels may be given up.
    EXPECT_LE(std::abs(front.width() - 1800), 1);
    EXPECT_LE(std::abs(front.height() - 2700), 1);
    EXPECT_LE(std::abs(spine.width() - 135), 2);
    EXPECT_EQ(spine.height(), front.height());
    EXPECT_EQ(pixelsOtherThan(wrap.copy(book->layout.back), kBack), 0);
    ASSERT_EQ(book->notes.size(), 1);
    EXPECT_TRUE(book->notes.first().contains(QLatin1String("back cover")));
}

TEST(PrintWrapTest, WarningsLeaveTheWrapUsable)
{
    struct Case {
        const char *name;
        QSize size;
        int pages;
        int minPages;
        const char *warning; // nullptr: no warning
    };
    const Case cases[] = {
        {"narrow wrap", {3700, 2775}, 200, 100, "expected 3810 px"},
        {"just inside 1/16 in", {3828, 2775}, 200, 100, nullptr},
        {"just outside 1/16 in", {3829, 2775}, 200, 100, "expected 3810 px"},
        {"150 DPI", {1905, 1388}, 200, 100, "under 300 DPI"},
        {"spine too thin for text", {3709, 2775}, 50, 100, "too thin for text"},
        {"thin spine under a lower threshold", {3729, 2775}, 80, 79, nullptr},
    };
    for (const Case &c : cases) {
        PrintWrapSpec spec = sixByNine(c.pages);
        spec.minPagesForSpineText = c.minPages;
        QString why;
        const std::optional<WrapLayout> layout = planWrap(c.size, spec, &why);
        ASSERT_TRUE(layout) << c.name << ": " << why.toStdString();
        if (c.warning) {
            EXPECT_TRUE(anyWarningContains(layout->warnings, QString::fromLatin1(c.warning)))
                << c.name << ": " << layout->warnings.join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_TRUE(layout->warnings.isEmpty()) << c.name << ": " << layout->warnings.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_FALSE(layout->front.isEmpty()) << c.name;
        EXPECT_FALSE(layout->spine.isEmpty()) << c.name;
    }
}

TEST(PrintWrapTest, NarrowWrapTakesTheDifferenceFromTheSpine)
{
    // The page count changed but the covers did not: both stay whole, the spine shrinks.
    const QImage wrap = wrapPicture(25);
    const std::optional<BookFromWrap> book = bookFromWrap(wrap, sixByNine(), *findCoverModel(QStringLiteral("Thin Book")));
    ASSERT_TRUE(book);
    EXPECT_TRUE(anyWarningContains(book->warnings, QStringLiteral("expected 3810 px")));
    EXPECT_EQ(pixelsOtherThan(book->faces.at(1), kFront), 0);
    EXPECT_EQ(pixelsOtherThan(book->faces.at(2), kSpine), 0);
    EXPECT_LE(std::abs(book->faces.at(1).width() - 1800), 1);
}

TEST(PrintWrapTest, RefusesWhatCannotBeABook)
{
    QString why;
    EXPECT_FALSE(planWrap({3600, 2775}, sixByNine(), &why));
    EXPECT_TRUE(why.contains(QLatin1String("too narrow"))) << why.toStdString();
    EXPECT_FALSE(planWrap({3810, 2775}, sixByNine(0), &why));
    EXPECT_FALSE(planWrap({3810, 2775}, sixByNine(200, "glossy"), &why));
    EXPECT_FALSE(bookFromWrap(wrapPicture(135), sixByNine(), *findCoverModel(QStringLiteral("Two sided box")), &why));
    EXPECT_TRUE(why.contains(QLatin1String("Thin Book"))) << why.toStdString();
}

// The scale is checked on the meshes the program draws: thickness over width of the
// scaled model must be the book's spine over its trim width.
TEST(PrintWrapTest, BookModelsTakeTheRealProportions)
{
    const double spine = spineWidthInches(*findPaperStock(QStringLiteral("white")), 200);
    const TrimSize trim = *parseTrimSize(QStringLiteral("6x9in"));
    for (const char *caption : {"Book Cover", "Thin Book", "Special Report", "Electronic Magazine"}) {
        const CoverModel &model = *findCoverModel(QString::fromLatin1(caption));
        const BookScale scale = bookScaleFor(model, trim, spine);
        EXPECT_TRUE(scale.warnings.isEmpty()) << caption;
        const std::optional<MeshData> mesh =
            loadMeshFile(QStringLiteral(VANTREL_BUILD_DATA_DIR "/") + model.meshFiles.first());
        ASSERT_TRUE(mesh) << caption;
        const Vec3 low = mesh->boundsMin(), high = mesh->boundsMax();
        const double width = double(high.x - low.x) * scale.x, height = double(high.y - low.y) * scale.y;
        const double depth = double(high.z - low.z) * scale.z;
        EXPECT_NEAR(depth / width, spine / 6, 0.01 * spine / 6) << caption;
        EXPECT_NEAR(height / width, 9.0 / 6, 0.01 * 9 / 6) << caption;
    }
}

TEST(PrintWrapTest, ScaleOutsideTheSliderIsHeldWithAWarning)
{
    const TrimSize trim = *parseTrimSize(QStringLiteral("6x9in"));
    const BookScale thin = bookScaleFor(*findCoverModel(QStringLiteral("Book Cover")), trim, 0.1);
    EXPECT_FLOAT_EQ(thin.z, 0.1f);
    ASSERT_EQ(thin.warnings.size(), 1);
    EXPECT_TRUE(thin.warnings.first().contains(QLatin1String("Thin Book")));
    const BookScale thick = bookScaleFor(*findCoverModel(QStringLiteral("Thin Book")), trim, 2.0);
    EXPECT_FLOAT_EQ(thick.z, 2.0f);
    ASSERT_EQ(thick.warnings.size(), 1);
    EXPECT_TRUE(thick.warnings.first().contains(QLatin1String("Book Cover")));
}
