// vantrel-cli flatten end to end: real files in a temporary folder, compared with the
// same layers built in this process and flattened by MergeAllLayers.
#include "editor/LayersSystem.h"
#include "editor/MergeLayers.h"
#include "editor/RasterLayer.h"
#include "imaging/ImageFiles.h"
#include "support/CliRun.h"
#include "support/TestPictures.h"
#include "text/FontLayer.h"
#include "text/TextPath.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Builds the two input pictures, writes them as PNG files into a temporary folder and keeps the
// pictures for the in-process comparison. out is only a path and is never written here, so tests
// can check whether the command created it. The folder and its files go away with the object.
struct FlattenFiles {
    QTemporaryDir dir;
    QString background, layer, out;
    QImage backgroundPicture, layerPicture;

    FlattenFiles()
    {
        background = dir.filePath(QStringLiteral("background.png"));
        layer = dir.filePath(QStringLiteral("layer.png"));
        out = dir.filePath(QStringLiteral("out.png"));
        backgroundPicture = noisePicture(200, 150, 7);
        // Left half transparent, right half opaque red with a blue stripe.
        layerPicture = QImage(40, 30, QImage::Format_ARGB32);
        layerPicture.fill(Qt::transparent);
        // Columns 20 to 39 are filled, rows 0 to 4 blue and rows 5 to 29 red; columns 0 to 19 stay
        // transparent.
        for (int y = 0; y < 30; ++y)
            for (int x = 20; x < 40; ++x)
                layerPicture.setPixel(x, y, y < 5 ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
        // A failed save is recorded as a test failure, but the constructor carries on.
        EXPECT_TRUE(backgroundPicture.save(background));
        EXPECT_TRUE(layerPicture.save(layer));
    }
};

// A raster layer with the given picture and order 1; position and box are left to the caller.
std::shared_ptr<RasterLayer> expectedRaster(const QImage &picture)
{
    auto layer = std::make_shared<RasterLayer>();
    layer->setPicture(picture);
    layer->setOrder(1);
    return layer;
}

// A text layer drawn in bold at the given point size, with its path built in centred alignment and
// its box taken from the measured size of the text.
std::shared_ptr<FontLayer> expectedText(const QString &text, int points)
{
    auto layer = std::make_shared<FontLayer>();
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(points);
    font.setBold(true);
    layer->setFont(font);
    layer->setText(text);
    layer->TextPath = CreateTextPath(font, text, TextAlignCentre);
    const QSize size = measureText(font, text);
    layer->setDimensions(float(size.width()), float(size.height()));
    layer->setOrder(1);
    return layer;
}

} // namespace

TEST(FlattenCommand, FileEqualsTheLayersDrawnInProcess)
{
    FlattenFiles files;
    // Each --layer or --text starts a new layer, and the options after it apply to that layer
    // until the next one starts. Here that gives a turned, boxed and clipped raster, then a styled
    // and rotated text at 60,40, then a plain raster at 150,100.
    const CliRun run = runVantrelCli(
        {QStringLiteral("flatten"), files.background, files.out,
         QStringLiteral("--layer"), files.layer, QStringLiteral("--at"), QStringLiteral("10,12"), QStringLiteral("--box"),
         QStringLiteral("80,60"), QStringLiteral("--turn"), QStringLiteral("cw"), QStringLiteral("--turn"), QStringLiteral("h"),
         QStringLiteral("--clip"), QStringLiteral("0,0,80,0,0,60"),
         QStringLiteral("--text"), QStringLiteral("Hello"), QStringLiteral("--pt"), QStringLiteral("20"),
         QStringLiteral("--style"), QStringLiteral("raised"), QStringLiteral("--fill"), QStringLiteral("C0FF8000"),
         QStringLiteral("--stroke"), QStringLiteral("FF004000,2"), QStringLiteral("--shadow"), QStringLiteral("3,4,120,30"),
         QStringLiteral("--rotate"), QStringLiteral("15"), QStringLiteral("--at"), QStringLiteral("60,40"),
         QStringLiteral("--layer"), files.layer, QStringLiteral("--at"), QStringLiteral("150,100")},
        environmentWithoutDisplay());
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // The expected stack is built in the order of the arguments, so front and back match the
    // command's.
    LayersSystem stack;
    const auto turned = expectedRaster(files.layerPicture);
    turned->setPosition(10, 12);
    turned->setDimensions(80, 60);
    // The two turns are applied in the order the two --turn options were given: clockwise first,
    // then the horizontal flip.
    turnLayer(*turned, LayerTurn::Clockwise);
    turnLayer(*turned, LayerTurn::FlipHorizontal);
    // --clip 0,0,80,0,0,60 reads as three points, so the clip is the closed triangle (0,0),
    // (80,0), (0,60).
    QPainterPath clip;
    clip.addPolygon(QPolygonF({QPointF(0, 0), QPointF(80, 0), QPointF(0, 60)}));
    clip.closeSubpath();
    turned->setClipPath(clip);
    stack.AddLayer(turned);
    const auto text = expectedText(QStringLiteral("Hello"), 20);
    text->TextStyle = FontLayer::Raised;
    // --fill C0FF8000 becomes the ARGB colour, and --stroke FF004000,2 becomes a colour and a
    // width. --shadow 3,4,120,30 becomes offset 3,4, strength 120 and direction 30.
    text->setColorARGB(0xC0FF8000);
    text->setStrokeColor(0xFF004000);
    text->setStrokeWidth(2);
    text->setShowShadow(true);
    text->setShadowOffset(3, 4);
    text->setShadowStrength(120);
    text->setShadowDirection(30);
    // --rotate 15 becomes a 15 degree rotation transform, and the position comes from the --at
    // that follows it.
    text->setTransform(QTransform().rotate(15));
    text->setPosition(60, 40);
    stack.AddLayer(text);
    const auto plain = expectedRaster(files.layerPicture);
    plain->setPosition(150, 100);
    // This layer got no --box, so its box is the picture's own 40 x 30.
    plain->setDimensions(40, 30);
    stack.AddLayer(plain);

    const QImage written = LoadPictureFile(files.out);
    const QImage expected = MergeAllLayers(files.backgroundPicture, stack);
    // The written file and the in-process merge may differ by at most 2 in any channel.
    EXPECT_LE(maxChannelDifference(written, expected), 2);
    // The transparent half of the last layer shows the background; the other half is red.
    EXPECT_EQ(written.pixel(155, 115), files.backgroundPicture.pixel(155, 115));
    EXPECT_EQ(written.pixel(185, 115), qRgb(255, 0, 0));

    // With frames: as on screen, the front layer selected.
    const QString framedPath = QDir(files.dir.path()).filePath(QStringLiteral("framed.png"));
    const CliRun framed = runVantrelCli({QStringLiteral("flatten"), files.background, framedPath, QStringLiteral("--frames"),
                                         QStringLiteral("--layer"), files.layer, QStringLiteral("--at"), QStringLiteral("150,100")});
    ASSERT_EQ(framed.exitCode, 0) << framed.err.toStdString();
    LayersSystem single;
    const auto framedLayer = expectedRaster(files.layerPicture);
    framedLayer->setPosition(150, 100);
    framedLayer->setDimensions(40, 30);
    single.AddLayer(framedLayer);
    // Selecting the only layer matches the command's selected front layer.
    single.SelectLayer(framedLayer);
    const QImage framedExpected = MergeAllLayers(files.backgroundPicture, single, LayerPainting::AsOnScreen);
    EXPECT_LE(maxChannelDifference(LoadPictureFile(framedPath), framedExpected), 2);
    // Frames must change some channel by more than 100, so the framed comparison cannot pass on a
    // plain merge.
    EXPECT_GT(maxChannelDifference(framedExpected, MergeAllLayers(files.backgroundPicture, single)), 100);
}

TEST(FlattenCommand, BadInputWritesNothing)
{
    FlattenFiles files;
    // A .png file that holds plain text: its name looks like a picture, but it cannot be read as
    // one.
    QFile notAPicture(files.dir.filePath(QStringLiteral("text.png")));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("plain text");
    notAPicture.close();
    const QString missing = files.dir.filePath(QStringLiteral("missing.png"));
    // Each bad option list comes with a piece of the error it must produce. The cases are an --at
    // before any layer, a one-number --at, a zero box side, an unknown turn, a two-point clip,
    // --font on a raster, --clip on text, a short fill colour, a stroke without a width, shadow
    // strength 300, a --pt with no value, an unknown option, unreadable layer files and a stray
    // argument.
    const struct {
        QStringList arguments; // after BACKGROUND OUT
        const char *says;
    } cases[] = {
        {{QStringLiteral("--at"), QStringLiteral("1,2")}, "must follow"},
        {{QStringLiteral("--layer"), files.layer, QStringLiteral("--at"), QStringLiteral("1")}, "X,Y"},
        {{QStringLiteral("--layer"), files.layer, QStringLiteral("--box"), QStringLiteral("0,5")}, "W,H"},
        {{QStringLiteral("--layer"), files.layer, QStringLiteral("--turn"), QStringLiteral("left")}, "cw, ccw, h or v"},
        {{QStringLiteral("--layer"), files.layer, QStringLiteral("--clip"), QStringLiteral("0,0,5,5")}, "three or more"},
        {{QStringLiteral("--layer"), files.layer, QStringLiteral("--font"), QStringLiteral("Liberation Sans")}, "--text layers only"},
        {{QStringLiteral("--text"), QStringLiteral("Hi"), QStringLiteral("--clip"), QStringLiteral("0,0,5,5,0,5")}, "--layer layers only"},
        {{QStringLiteral("--text"), QStringLiteral("Hi"), QStringLiteral("--fill"), QStringLiteral("FF00")}, "AARRGGBB"},
        {{QStringLiteral("--text"), QStringLiteral("Hi"), QStringLiteral("--stroke"), QStringLiteral("FF000000")}, "AARRGGBB,W"},
        {{QStringLiteral("--text"), QStringLiteral("Hi"), QStringLiteral("--shadow"), QStringLiteral("1,1,300,0")}, "STRENGTH"},
        {{QStringLiteral("--text"), QStringLiteral("Hi"), QStringLiteral("--style"), QStringLiteral("bold")}, "normal, raised or emboss"},
        {{QStringLiteral("--text"), QStringLiteral("Hi"), QStringLiteral("--font"), QStringLiteral("No Such Font 123")}, "not installed"},
        {{QStringLiteral("--text"), QStringLiteral("Hi"), QStringLiteral("--pt")}, "needs a value"},
        {{QStringLiteral("--text"), QStringLiteral("Hi"), QStringLiteral("--size"), QStringLiteral("3")}, "unknown option"},
        {{QStringLiteral("--layer"), missing}, "cannot read"},
        {{QStringLiteral("--layer"), notAPicture.fileName()}, "cannot read"},
        {{QStringLiteral("extra")}, "usage"},
    };
    for (const auto &c : cases) {
        // background and out come first, then the case's options.
        const CliRun run = runVantrelCli(QStringList{QStringLiteral("flatten"), files.background, files.out} + c.arguments,
                                         environmentWithoutDisplay());
        const QString what = c.arguments.join(QLatin1Char(' '));
        ASSERT_TRUE(run.finished) << what.toStdString();
        EXPECT_EQ(run.exitCode, 1) << what.toStdString();
        // Once surrounding whitespace is trimmed, the error is a single line.
        EXPECT_EQ(run.err.trimmed().count(QLatin1Char('\n')), 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << what.toStdString() << ": " << run.err.toStdString();
        // A failing run must leave no output file behind.
        EXPECT_FALSE(QFile::exists(files.out)) << what.toStdString();
    }

    // Bad background or output paths: a missing file, a text file, a .tif output and a folder
    // given as the background.
    const struct {
        QString background, out;
        const char *says;
    } files2[] = {
        {missing, files.out, "does not exist"},
        {notAPicture.fileName(), files.out, "cannot read"},
        {files.background, files.dir.filePath(QStringLiteral("out.tif")), "extension"},
        {files.dir.path(), files.out, "folder"},
    };
    for (const auto &c : files2) {
        // Each run has a valid --layer, so the failure can only come from the two paths.
        const CliRun run = runVantrelCli({QStringLiteral("flatten"), c.background, c.out, QStringLiteral("--layer"), files.layer});
        EXPECT_EQ(run.exitCode, 1) << c.says;
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
        // In the third case this checks the .tif path, not out.png.
        EXPECT_FALSE(QFile::exists(c.out));
    }
}

TEST(MergeAllLayers, PaintsBackToFrontOnACopy)
{
    const QImage background = solidPicture(20, 20, Qt::white);
    LayersSystem stack;
    // With no layers, the merge equals the background.
    EXPECT_EQ(MergeAllLayers(background, stack), background);
    const auto red = expectedRaster(solidPicture(2, 2, Qt::red));
    // Each 2 x 2 colour is stretched to a 10 x 10 box: red covers 0 to 9 and blue 5 to 14 on both
    // axes.
    red->setDimensions(10, 10);
    stack.AddLayer(red);
    const auto blue = expectedRaster(solidPicture(2, 2, Qt::blue));
    blue->setDimensions(10, 10);
    blue->setPosition(5, 5);
    stack.AddLayer(blue); // in front of red
    const QImage merged = MergeAllLayers(background, stack);
    // Pixel 7,7 lies in both boxes and shows blue, the layer added later. Pixel 2,2 is red only,
    // and 17,17 is in neither box and stays white.
    EXPECT_EQ(merged.pixel(7, 7), qRgb(0, 0, 255));
    EXPECT_EQ(merged.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(merged.pixel(17, 17), qRgb(255, 255, 255));
    // The background passed in keeps its white, so the merge paints on a copy.
    EXPECT_EQ(background.pixel(7, 7), qRgb(255, 255, 255));
    red->setOrder(1); // by hand, then re-sorted: red comes to the front
    blue->setOrder(2);
    // With red at 1 and blue at 2, sorting brings red to the front, so 7,7 turns red.
    stack.SortLayers();
    EXPECT_EQ(MergeAllLayers(background, stack).pixel(7, 7), qRgb(255, 0, 0));
}
