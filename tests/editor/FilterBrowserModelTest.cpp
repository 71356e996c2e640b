// The filter browser's runs on real documents: the sample against Apply, Diffuse's
// seeding, Apply against the real vantrel-cli, and the history step Apply records.
#include "editor/FilterBrowserModel.h"
#include "editor/ImageDocument.h"
#include "editor/RasterLayer.h"
#include "support/CliRun.h"
#include "support/ScriptedPrompts.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <memory>

namespace {

// Each test gets its own temporary folder, scripted prompts and a document built on both. Members
// are constructed in declaration order, so work and prompts exist before the document reads
// work.path() and takes prompts, and the document is destroyed before either of them.
struct FilterRunFixture : ::testing::Test {
    QTemporaryDir work;
    ScriptedPrompts prompts;
    std::unique_ptr<ImageDocument> document = std::make_unique<ImageDocument>(work.path(), prompts);
};

// Rows of the rectangle area of a and b, all four bytes of each pixel; both pictures are
// read as Format_ARGB32 (an opaque RGB32 reads the same).
bool sameBytes(const QImage &a, const QImage &b, const QRect &area)
{
    // Scanlines are compared as raw memory, so both sides need the same four-byte layout, whatever
    // format each picture arrived in.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    // An area reaching past either picture fails the comparison instead of reading beyond the end
    // of a scanline.
    if (!x.rect().contains(area) || !y.rect().contains(area))
        return false;
    // Rows run from top to bottom inclusive, and each row compares width × 4 bytes starting left ×
    // 4 bytes in. For the area 0,0,300,300 that is bytes 0 to 1199 of rows 0 to 299.
    for (int row = area.top(); row <= area.bottom(); ++row)
        if (std::memcmp(x.constScanLine(row) + area.left() * 4, y.constScanLine(row) + area.left() * 4,
                        std::size_t(area.width()) * 4) != 0)
            return false;
    return true;
}

struct FilterCase {
    FilterKind kind;
    ModifierValues sliders;
};

// Diffuse is left out of this list; whether its samples repeat is checked on its own further down.
const FilterCase kDeterministic[] = {
    {FilterKind::Sharpen, {10, 0, 0}},      {FilterKind::Blur, {20, 0, 0}},     {FilterKind::Greyscale, {}},
    {FilterKind::Invert, {}},               {FilterKind::Brighter, {25, 0, 0}}, {FilterKind::Darker, {30, 0, 0}},
    {FilterKind::Emboss, {}},               {FilterKind::TvScanlines, {1, 0, 0}},
    {FilterKind::Wave, {300, 7, -60}},
};

} // namespace

TEST_F(FilterRunFixture, SampleIsApplysTopLeftByteForByte)
{
    struct SizeCase {
        QSize size;
        std::vector<FilterCase> filters;
    };
    // At 3000 x 3000 the filters that read neighbours or move pixels; the tone filters
    // work pixel by pixel and are covered at the small size.
    const SizeCase sizes[] = {
        {{120, 80}, std::vector<FilterCase>(std::begin(kDeterministic), std::end(kDeterministic))},
        {{3000, 3000},
         {{FilterKind::Sharpen, {50, 0, 0}}, {FilterKind::Blur, {0, 0, 0}}, {FilterKind::Emboss, {}},
          {FilterKind::Wave, {300, 7, -100}}}},
    };
    for (const SizeCase &s : sizes) {
        const QImage noise = noisePicture(s.size.width(), s.size.height(), 11);
        for (const FilterCase &c : s.filters) {
            // Every filter starts from a fresh copy of the noise, so an earlier Apply never feeds
            // into the next case.
            document->newPicture(noise);
            FilterBrowserModel model;
            model.setSource(document->PicMerge());
            const QImage sample = model.sample(c.kind, c.sliders);
            // The sample is the picture cut to kSampleLimit: 120 x 80 stays whole, while 3000 x
            // 3000 is reduced to the limit.
            EXPECT_EQ(sample.size(), s.size.boundedTo(FilterBrowserModel::kSampleLimit));
            model.apply(*document, c.kind, c.sliders);
            // Only the square the browser shows is held to Apply's bytes, clipped to the sample,
            // so the 120 x 80 case compares its whole 120 x 80.
            const QRect shown = QRect(0, 0, FilterBrowserModel::kShownSide, FilterBrowserModel::kShownSide) & sample.rect();
            EXPECT_TRUE(sameBytes(sample, document->PicMerge(), shown))
                << filterNames().at(int(c.kind)).toStdString() << " at " << s.size.width();
            // The filter must change the shown pixels, so a sample that did nothing cannot pass
            // the byte check above.
            EXPECT_FALSE(sameBytes(sample, noise, shown)) << filterNames().at(int(c.kind)).toStdString();
        }
    }
}

TEST_F(FilterRunFixture, WaveSampleBringsRowsFromBelowTheSample)
{
    // Each row its own colour: red and green give the row number.
    QImage rows(400, 500, QImage::Format_ARGB32);
    // Row 399, for example, is stored as red 143 and green 1, and blue carries the column's low
    // byte, so every pixel names where it came from.
    for (int y = 0; y < rows.height(); ++y)
        for (int x = 0; x < rows.width(); ++x)
            rows.setPixel(x, y, qRgb(y & 0xFF, y >> 8, x & 0xFF));
    document->newPicture(rows);
    FilterBrowserModel model;
    model.setSource(document->PicMerge());
    const ModifierValues sliders{90, 0, -100}; // every column up by round(-100 sin 90.05°) = -100
    const QImage sample = model.sample(FilterKind::Wave, sliders);
    // Sample row 299 has to hold picture row 399, and row 0 picture row 100: the wave reads the
    // source 100 rows lower, past the bottom of the 300-row square.
    for (int x : {1, 200, 399}) {
        EXPECT_EQ(sample.pixel(x, 299), rows.pixel(x, 399)) << x;
        EXPECT_EQ(sample.pixel(x, 0), rows.pixel(x, 100)) << x;
    }
    EXPECT_EQ(sample.pixel(0, 299), rows.pixel(0, 299)); // column 0 never moves
    model.apply(*document, FilterKind::Wave, sliders);
    // Apply on the whole picture agrees with the sample over the shown 300 x 300 square.
    EXPECT_TRUE(sameBytes(sample, document->PicMerge(), QRect(0, 0, 300, 300)));
}

TEST_F(FilterRunFixture, DiffuseSamplesRepeatAndApplyMatchesTheCommandLine)
{
    // The picture goes through a file so that the document and the command line start from the
    // same bytes.
    const QImage noise = noisePicture(150, 90, 5);
    const QString in = work.filePath(QStringLiteral("in.png"));
    ASSERT_TRUE(noise.save(in));

    struct CliCase {
        const char *name;
        FilterCase filter;
    };
    const CliCase cases[] = {
        {"diffuse", {FilterKind::Diffuse, {30, 20, 0}}},
        {"Sharpen", {FilterKind::Sharpen, {17, 0, 0}}},
        {"wave", {FilterKind::Wave, {300, 7, -60}}},
    };
    for (const CliCase &c : cases) {
        // Reopening the file each round throws away the previous case's Apply.
        ASSERT_TRUE(document->openPicture(in));
        FilterBrowserModel model;
        model.setSource(document->PicMerge());
        // Samples first: they must not move Apply's random sequence on.
        const QImage first = model.sample(c.filter.kind, c.filter.sliders);
        // A sample with other values comes in between, then the first values again: the third
        // sample must equal the first.
        model.sample(c.filter.kind, {50, 50, 0});
        EXPECT_EQ(model.sample(c.filter.kind, c.filter.sliders), first) << c.name;
        // The filter has to change the sample, so matching samples cannot come from a filter that
        // did nothing.
        EXPECT_NE(first, model.unfilteredSample()) << c.name;
        model.apply(*document, c.filter.kind, c.filter.sliders);

        const QString out = work.filePath(QStringLiteral("out-%1.png").arg(QLatin1String(c.name)));
        QStringList arguments{QStringLiteral("filter"), QLatin1String(c.name)};
        // Each slider becomes --s0, --s1 and --s2 with its value; diffuse passes --s0 30 --s1 20
        // --s2 0.
        for (int i = 0; i < 3; ++i)
            arguments << QStringLiteral("--s%1").arg(i) << QString::number(c.filter.sliders[std::size_t(i)]);
        const CliRun run = runVantrelCli(arguments << in << out, environmentWithoutDisplay());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QImage cli(out);
        ASSERT_EQ(cli.size(), document->size());
        // The whole picture must match byte for byte. For diffuse that holds only if the samples
        // taken above left Apply's random sequence where it started.
        EXPECT_TRUE(sameBytes(cli, document->PicMerge(), cli.rect())) << c.name;
    }
}

TEST_F(FilterRunFixture, ApplyIsOneStepThatUndoRestoresExactlyAndLeavesLayersAlone)
{
    const QImage noise = noisePicture(64, 48, 3);
    document->newPicture(noise);
    auto layer = std::make_shared<RasterLayer>();
    const QImage layerPicture = noisePicture(20, 20, 4);
    layer->setPicture(layerPicture);
    layer->setDimensions(20, 20);
    document->layers().AddLayer(layer);
    // copy() detaches the snapshot, so the later Apply and Undo cannot change it.
    const QImage before = document->PicMerge().copy();
    // Cleared here so that the check after Apply shows Apply itself sets the flag.
    document->setFaceChanged(false);
    const int steps = document->historyCount();

    FilterBrowserModel model;
    model.setSource(document->PicMerge());
    // The layer is not in the sample: the sample is the background's own corner.
    EXPECT_TRUE(sameBytes(model.unfilteredSample(), before, before.rect()));
    model.apply(*document, FilterKind::Invert, {});

    EXPECT_EQ(document->historyCount(), steps + 1);
    EXPECT_TRUE(document->FaceChanged());
    EXPECT_FALSE(document->AlreadySaved());
    // Inverting flips every bit, alpha included, and OR-ing with 0xFF000000 puts the opaque alpha
    // back: 0xFF102030 becomes 0x00EFDFCF, then 0xFFEFDFCF.
    EXPECT_EQ(document->PicMerge().pixel(5, 5), 0xFF000000u | ~before.pixel(5, 5));
    // Only the background is filtered; the added layer's picture is unchanged.
    EXPECT_EQ(layer->getPicture(), layerPicture);

    ASSERT_TRUE(document->Undo());
    // One Undo brings back every byte.
    EXPECT_TRUE(sameBytes(document->PicMerge(), before, before.rect()));
}
