// vantrel-cli render end to end: fixture meshes in a data folder, face pictures on disk,
// the picture file written; with and without an X display.
#include "support/CliRun.h"
#include "support/FullFileSystem.h"
#include "support/MeshFixtures.h"
#include "support/PictureFileTags.h"
#include "support/TestPictures.h"

#include <QDir>
#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "scene/Catalogue.h"
#include "scene/SceneCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

class RenderCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(writeFixtureDataFolder(m_dir.path()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VANTREL_BUILD_DATA_DIR "/presets.json"), path("presets.json")));
        ASSERT_TRUE(solidPicture(40, 40, QColor(230, 20, 20)).save(path("red.png")));
    }

    QString path(const char *name) const { return m_dir.path() + QLatin1Char('/') + QLatin1String(name); }

    CliRun render(const QStringList &arguments, bool withDisplay = false) const
    {
        QProcessEnvironment environment =
            withDisplay ? QProcessEnvironment::systemEnvironment() : environmentWithoutDisplay();
        environment.insert(QStringLiteral("VANTREL_DATA_DIR"), m_dir.path());
        // The user's presets file, when a test writes one, is config/Vantrel/presets.json.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        return runVantrelCli(QStringList{QStringLiteral("render")} + arguments, environment, 120000);
    }

    // The same with the shipped meshes, for what depends on the real models' shapes.
    CliRun renderShipped(const QStringList &arguments) const
    {
        QProcessEnvironment environment = environmentWithoutDisplay();
        environment.insert(QStringLiteral("VANTREL_DATA_DIR"), QStringLiteral(VANTREL_BUILD_DATA_DIR));
        return runVantrelCli(QStringList{QStringLiteral("render")} + arguments, environment, 300000);
    }

    // Renders to a PNG in the test's folder; a null picture (and a failure) if it fails.
    QImage shipped(const QStringList &arguments, const char *name) const
    {
        const CliRun run = renderShipped(arguments + QStringList{path(name)});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QImage(path(name)).convertToFormat(QImage::Format_ARGB32);
    }

    QTemporaryDir m_dir;
};

// Pixels where some channel differs by more than `levels`.
int pixelsOffBy(const QImage &a, const QImage &b, int levels)
{
    EXPECT_EQ(a.size(), b.size());
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            count += std::abs(qRed(p) - qRed(q)) > levels || std::abs(qGreen(p) - qGreen(q)) > levels
                     || std::abs(qBlue(p) - qBlue(q)) > levels;
        }
    }
    return count;
}

} // namespace

TEST_F(RenderCommandTest, RendersTheModelWithItsFaceWithoutADisplay)
{
    const CliRun run = render({QStringLiteral("--model"), QStringLiteral("Two sided box"), QStringLiteral("--face"),
                               QStringLiteral("1=") + path("red.png"), QStringLiteral("--size"), QStringLiteral("96"),
                               QStringLiteral("--smooth"), QStringLiteral("20"), path("box.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QImage picture(path("box.png"));
    ASSERT_EQ(picture.size(), QSize(96, 96));
    const QColor centre = averageColour(picture, QRect(44, 44, 8, 8));
    EXPECT_GT(centre.red(), 150);
    EXPECT_LT(centre.green(), 80);
}

TEST_F(RenderCommandTest, RendersUnderTheXDisplayToo)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display in this run";
    const CliRun run = render({QStringLiteral("--model"), QStringLiteral("4"), QStringLiteral("--size"),
                               QStringLiteral("64"), path("cd.jpg")},
                              true);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QImage(path("cd.jpg")).size(), QSize(64, 64));
}

// Smoothing softens the silhouette only: the model stays fully opaque inside, also at
// smoothness 100, and the background fully transparent.
TEST_F(RenderCommandTest, TransparentPngKeepsOnlyTheModelAndItsShadow)
{
    for (const char *smoothness : {"0", "100"}) {
        SCOPED_TRACE(smoothness);
        const CliRun run = render({QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--transparent"),
                                   QStringLiteral("--set"), QStringLiteral("ShadowStrength=200"), QStringLiteral("--smooth"),
                                   QLatin1String(smoothness), QStringLiteral("--size"), QStringLiteral("64"), path("clear.png")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QImage picture = QImage(path("clear.png")).convertToFormat(QImage::Format_ARGB32);
        for (const QPoint corner : {QPoint(1, 1), QPoint(62, 1), QPoint(1, 62)})
            EXPECT_EQ(qAlpha(picture.pixel(corner)), 0) << corner.x() << "," << corner.y();
        for (int y = 24; y < 40; ++y)
            for (int x = 24; x < 40; ++x)
                EXPECT_EQ(qAlpha(picture.pixel(x, y)), 255) << x << "," << y;
    }
}

// --dpi as libpng and libjpeg read it, in each format that has a field for it, and the
// sRGB tag with or without it. Without --dpi a JPEG records only the 1:1 aspect.
TEST_F(RenderCommandTest, DpiAndSrgbAreWhatAPeerReaderReports)
{
    const QStringList model = {QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--size"),
                               QStringLiteral("64"), QStringLiteral("--face"), QStringLiteral("1=") + path("red.png")};
    for (const char *name : {"shot.png", "shot.jpg", "shot.bmp", "plain.jpg"}) {
        const bool withDpi = QLatin1String(name) != QLatin1String("plain.jpg");
        const CliRun run = render(model + (withDpi ? QStringList{QStringLiteral("--dpi"), QStringLiteral("300")} : QStringList{})
                                  + QStringList{path(name)});
        ASSERT_EQ(run.exitCode, 0) << name << run.err.toStdString();
    }
    const PngTags png = readPngTags(path("shot.png"));
    ASSERT_TRUE(png.read);
    // 300 dots per inch are 11811 per metre; libpng gives it back as 300 per inch.
    EXPECT_EQ(png.perMetreX, 11811u);
    EXPECT_EQ(png.perMetreY, 11811u);
    EXPECT_EQ(std::lround(*png.perMetreX * 0.0254), 300);
    EXPECT_EQ(png.srgbIntent, 0);

    const JpegTags jpeg = readJpegTags(fileBytes(path("shot.jpg")));
    ASSERT_TRUE(jpeg.read);
    EXPECT_EQ(jpeg.densityUnit, 1);
    EXPECT_EQ(jpeg.densityX, 300);
    EXPECT_EQ(jpeg.densityY, 300);
    EXPECT_EQ(QColorSpace::fromIccProfile(jpeg.iccProfile), QColorSpace(QColorSpace::SRgb));

    EXPECT_EQ(bmpPelsPerMetre(fileBytes(path("shot.bmp"))), std::make_pair(11811, 11811));

    const JpegTags plain = readJpegTags(fileBytes(path("plain.jpg")));
    ASSERT_TRUE(plain.read);
    EXPECT_EQ(plain.densityUnit, 0);
    EXPECT_EQ(plain.densityX, 1);
    EXPECT_FALSE(plain.iccProfile.isEmpty());
}

// The transparent picture laid over white is the picture drawn on white: the floor's
// shadow and the model's reflection are kept as partial coverage, not dropped or made
// solid.
TEST_F(RenderCommandTest, TransparentPictureOverWhiteIsTheOpaquePicture)
{
    ASSERT_TRUE(solidPicture(40, 40, QColor(20, 160, 40)).save(path("green.png")));
    const QStringList scene = {QStringLiteral("--model"), QStringLiteral("Book Cover"),
                               QStringLiteral("--face"), QStringLiteral("1=") + path("red.png"),
                               QStringLiteral("--face"), QStringLiteral("2=") + path("green.png"),
                               QStringLiteral("--set"), QStringLiteral("FloorVisible=true"),
                               QStringLiteral("--set"), QStringLiteral("Reflect=true"),
                               QStringLiteral("--set"), QStringLiteral("ReflectionLevel=120"),
                               QStringLiteral("--set"), QStringLiteral("ShadowStrength=160"),
                               QStringLiteral("--set"), QStringLiteral("BackColor=#ffffff"),
                               QStringLiteral("--set"), QStringLiteral("FloorColor=#ffffff"),
                               QStringLiteral("--size"), QStringLiteral("200")};
    // Smoothing blurs the background into the model's rim, which must come out the same.
    for (const char *smoothness : {"0", "100"}) {
        SCOPED_TRACE(smoothness);
        const QStringList smoothed = scene + QStringList{QStringLiteral("--smooth"), QLatin1String(smoothness)};
        const QImage opaque = shipped(smoothed, "opaque.png");
        const QImage clear = shipped(smoothed + QStringList{QStringLiteral("--transparent")}, "clear.png");
        ASSERT_EQ(clear.size(), opaque.size());

        int partial = 0, worst = 0;
        QPoint worstAt;
        for (int y = 0; y < clear.height(); ++y) {
            for (int x = 0; x < clear.width(); ++x) {
                const QRgb c = clear.pixel(x, y), o = opaque.pixel(x, y);
                const int a = qAlpha(c);
                partial += a > 0 && a < 255;
                const auto overWhite = [a](int channel) { return (channel * a + 255 * (255 - a) + 127) / 255; };
                const int off = std::max({std::abs(overWhite(qRed(c)) - qRed(o)), std::abs(overWhite(qGreen(c)) - qGreen(o)),
                                          std::abs(overWhite(qBlue(c)) - qBlue(o))});
                if (off > worst) {
                    worst = off;
                    worstAt = QPoint(x, y);
                }
            }
        }
        EXPECT_LE(worst, 2) << "at " << worstAt.x() << "," << worstAt.y();
        // Shadow and reflection cover far more than the model's anti-aliased outline.
        EXPECT_GT(partial, 2000);
    }
}

TEST_F(RenderCommandTest, RepeatPrintsFrameTimes)
{
    const CliRun run = render({QStringLiteral("--model"), QStringLiteral("8"), QStringLiteral("--repeat"), QStringLiteral("3"),
                               QStringLiteral("--size"), QStringLiteral("64"), path("set.bmp")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^frames=3 median_ms=[0-9.]+ p90_ms=[0-9.]+\\n$")).match(run.err).hasMatch())
        << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(path("set.bmp")));
}

TEST_F(RenderCommandTest, BadArgumentsSayWhyAndWriteNothing)
{
    const QString out = path("never.png");
    const QString face = QStringLiteral("1=") + path("red.png");
    // A FIFO with no writer would hang a reader that waits for one.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.png")).constData(), 0600), 0);
    const struct {
        QStringList arguments;
        const char *mentions;
    } cases[] = {
        {{QStringLiteral("--model"), QStringLiteral("9"), out}, "unknown model"},
        {{out}, "--model"},
        {{QStringLiteral("--model"), QStringLiteral("0")}, "output"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--set"), QStringLiteral("Colour=1"), out}, "unknown setting"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--set"), QStringLiteral("CameraZoom=-100"), out}, "outside"},
        {{QStringLiteral("--model"), QStringLiteral("8"), QStringLiteral("--set"), QStringLiteral("ModelParams0=5"), out}, "outside"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--set"), QStringLiteral("BackColor=red"), out}, "#rrggbb"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--set"), QStringLiteral("Reflect=maybe"), out}, "true or false"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--face"), QStringLiteral("3=") + path("red.png"), out}, "faces"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--face"), QStringLiteral("1=") + path("none.png"), out}, "cannot read"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--size"), QStringLiteral("9000"), out}, "--size"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--size"), QStringLiteral("100x8193"), out},
         "--size takes PX or WxH, each a whole number of pixels from 16 to 8192, not \"100x8193\""},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--size"), QStringLiteral("15x100"), out}, "--size takes"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--size"), QStringLiteral("100x"), out}, "--size takes"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--size"), QStringLiteral("x100"), out}, "--size takes"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--size"), QStringLiteral("10x20x30"), out}, "--size takes"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--size"), QStringLiteral("1e2x100"), out}, "--size takes"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--size"), QStringLiteral("64x64"),
          QStringLiteral("--preset"), QStringLiteral("ad"), out}, "--size and --preset do not go together"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--preset"), QStringLiteral("ad,,square"), out}, "--preset takes"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--preset"), QStringLiteral("poster"), out},
         "unknown preset \"poster\""},
        // Shops refuse a transparent cover; the model's front is needed for a flat one.
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--face"), face, QStringLiteral("--transparent"),
          QStringLiteral("--preset"), QStringLiteral("square,retailer"), out},
         "preset \"retailer\" cannot be transparent"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--preset"), QStringLiteral("retailer"), out},
         "give face 1 (Front)"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--smooth"), QStringLiteral("101"), out}, "--smooth"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--quality"), QStringLiteral("x"), out}, "--quality"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--bogus"), out}, "unknown option"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--aa"), QStringLiteral("3"), out}, "--aa takes off, 2 or 4"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--dpi"), QStringLiteral("0"), out}, "--dpi must be a whole number from 1 to 10000"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--dpi"), QStringLiteral("10001"), out}, "--dpi"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--dpi"), QStringLiteral("300dpi"), out}, "--dpi"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--face"), face, path("never.jpeg")}, ".jpg"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--face"), QStringLiteral("1=") + path("pipe.png"), out}, "is not a regular file"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--face"), QStringLiteral("1=/dev/zero"), out}, "is not a regular file"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QString()}, "output file name is empty"},
        // Formats without transparency would get a black background and striped
        // reflections: refused before anything is drawn.
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--transparent"), path("never.jpg")},
         "JPEG has no transparency: use PNG or GIF"},
        {{QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--transparent"), path("never.BMP")},
         "BMP has no transparency: use PNG or GIF"},
    };
    for (const auto &c : cases) {
        const CliRun run = render(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.mentions))) << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(QFile::exists(path("never.jpeg")));
    EXPECT_FALSE(QFile::exists(path("never.jpg")));
    EXPECT_FALSE(QFile::exists(path("never.BMP")));
}

TEST_F(RenderCommandTest, MissingMeshFailsWithTheGeometryMessage)
{
    ASSERT_TRUE(QFile::remove(path("Box.x")));
    const CliRun run = render({QStringLiteral("--model"), QStringLiteral("0"), path("never.png")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QLatin1String("An error has ocurred while initializing 3D geometry"))) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("never.png")));
}

TEST_F(RenderCommandTest, AFailedWriteSaysWhyOnceAndKeepsWhatWasThere)
{
    const QStringList model = {QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--size"), QStringLiteral("32")};
    const UnwritableTargets targets(m_dir.path(), QStringLiteral("shot.png"));
    for (const auto &target : targets.targets()) {
        const CliRun run = render(model + QStringList{target.path});
        EXPECT_EQ(run.exitCode, 1) << target.path.toStdString();
        // One line, the reason given once: "vantrel-cli: Cannot write PATH: REASON".
        EXPECT_EQ(run.err, QStringLiteral("vantrel-cli: Cannot write %1: %2\n").arg(target.path, target.reason));
    }
    targets.expectUntouched();
    if (!targets.hasFullDisk())
        GTEST_SKIP() << "full disk case: " << targets.skipReason().toStdString();
}

// The first frame of a fresh scene has the floor at 0: a camera below that must not stay
// lifted once the floor has settled under the model.
TEST_F(RenderCommandTest, TheCameraHeightCountsOnceTheFloorHasSettled)
{
    const QStringList small = {QStringLiteral("--size"), QStringLiteral("128"), QStringLiteral("--aa"), QStringLiteral("off")};
    const QStringList model4 = small + QStringList{QStringLiteral("--model"), QStringLiteral("4")};
    const QStringList model0 = small + QStringList{QStringLiteral("--model"), QStringLiteral("0")};
    const struct {
        QStringList one, other;
    } cases[] = {
        {model4, model4 + QStringList{QStringLiteral("--set"), QStringLiteral("CameraY=1")}},
        {model0 + QStringList{QStringLiteral("--set"), QStringLiteral("CameraY=-30")},
         model0 + QStringList{QStringLiteral("--set"), QStringLiteral("CameraY=-300")}},
    };
    for (const auto &c : cases) {
        const QImage one = shipped(c.one, "one.png");
        const QImage other = shipped(c.other, "other.png");
        EXPECT_GT(pixelsOffBy(one, other, 16), 128) << c.other.join(' ').toStdString();
    }
}

// The wide box (red front, blue spine) at 500 px against the same scene drawn at 2000 px
// and box-filtered down: stair steps are pixels far off that reference (460 of them
// drawn plain).
TEST_F(RenderCommandTest, AntiAliasingBringsEdgesToTheSupersampledPicture)
{
    ASSERT_TRUE(solidPicture(40, 40, QColor(20, 20, 230)).save(path("blue.png")));
    const QStringList model = {QStringLiteral("--model"), QStringLiteral("7"), QStringLiteral("--face"),
                               QStringLiteral("1=") + path("red.png"), QStringLiteral("--face"),
                               QStringLiteral("2=") + path("blue.png")};
    const QImage reference =
        boxFilterDown(shipped(model + QStringList{QStringLiteral("--size"), QStringLiteral("2000"), QStringLiteral("--aa"),
                                                  QStringLiteral("off")},
                              "large.png"),
                      4);
    const QImage plain = shipped(model + QStringList{QStringLiteral("--aa"), QStringLiteral("off")}, "plain.png");
    const QImage smooth = shipped(model, "smooth.png"); // anti-aliased 4x by default
    EXPECT_GT(pixelsOffBy(plain, reference, 32), 200);
    EXPECT_LT(pixelsOffBy(smooth, reference, 32), 60);
}

namespace {

// Pieces (8-connected, of 3 pixels or more) of the pixels that show the blue spine: blue
// well above green, which neither the red front nor the white background has.
int spinePieces(const QImage &picture)
{
    const auto isSpine = [&](int x, int y) {
        const QRgb c = picture.pixel(x, y);
        return qBlue(c) - qGreen(c) > 32;
    };
    std::vector<bool> seen(static_cast<std::size_t>(picture.width() * picture.height()));
    int pieces = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (seen[static_cast<std::size_t>(y * picture.width() + x)] || !isSpine(x, y))
                continue;
            int size = 0;
            std::vector<QPoint> open{{x, y}};
            seen[static_cast<std::size_t>(y * picture.width() + x)] = true;
            while (!open.empty()) {
                const QPoint p = open.back();
                open.pop_back();
                ++size;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = p.x() + dx, ny = p.y() + dy;
                        if (nx < 0 || ny < 0 || nx >= picture.width() || ny >= picture.height())
                            continue;
                        const auto at = static_cast<std::size_t>(ny * picture.width() + nx);
                        if (!seen[at] && isSpine(nx, ny)) {
                            seen[at] = true;
                            open.emplace_back(nx, ny);
                        }
                    }
                }
            }
            pieces += size >= 3;
        }
    }
    return pieces;
}

} // namespace

// At 64 px the two sided box's spine is less than a pixel wide: drawn plain it breaks
// into pieces where no pixel centre falls on it.
TEST_F(RenderCommandTest, AtSixtyFourPixelsTheSpineIsOnePiece)
{
    ASSERT_TRUE(solidPicture(40, 40, QColor(20, 20, 230)).save(path("blue.png")));
    const QStringList model = {QStringLiteral("--model"), QStringLiteral("0"),   QStringLiteral("--size"),
                               QStringLiteral("64"),      QStringLiteral("--face"), QStringLiteral("1=") + path("red.png"),
                               QStringLiteral("--face"),  QStringLiteral("2=") + path("blue.png")};
    EXPECT_GE(spinePieces(shipped(model + QStringList{QStringLiteral("--aa"), QStringLiteral("off")}, "plain.png")), 2);
    EXPECT_EQ(spinePieces(shipped(model, "smooth.png")), 1);
}

namespace {

// The box of everything drawn in a transparent picture: pixels with any coverage.
QRect coveredBox(const QImage &picture)
{
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Every edge keeps `margin` of its side free and the limiting side is filled to `fill`.
void expectFramed(const QImage &picture, double margin, double fill, const std::string &what)
{
    ASSERT_FALSE(picture.isNull()) << what;
    const QRect box = coveredBox(picture);
    ASSERT_FALSE(box.isEmpty()) << what;
    const int freeX = int(std::ceil(margin * picture.width())), freeY = int(std::ceil(margin * picture.height()));
    const std::string where = what + " box " + std::to_string(box.left()) + "," + std::to_string(box.top()) + " "
                              + std::to_string(box.width()) + "x" + std::to_string(box.height());
    EXPECT_GE(box.left(), freeX) << where;
    EXPECT_GE(box.top(), freeY) << where;
    EXPECT_GE(picture.width() - 1 - box.right(), freeX) << where;
    EXPECT_GE(picture.height() - 1 - box.bottom(), freeY) << where;
    EXPECT_GE(std::max(double(box.width()) / picture.width(), double(box.height()) / picture.height()), fill) << where;
}

} // namespace

// Floor, mirror image and shadow on, so the framing has to take in all that is drawn,
// not only the model; "--fit OUT" takes OUT as the output, not as a margin.
TEST_F(RenderCommandTest, FitFramesEveryModelWithItsShadowAndReflection)
{
    for (const CoverModel &model : coverModels()) {
        const std::string what = "model " + std::to_string(model.id);
        const CliRun run = renderShipped(
            {QStringLiteral("--model"), QString::number(model.id), QStringLiteral("--size"), QStringLiteral("200"),
             QStringLiteral("--transparent"), QStringLiteral("--set"), QStringLiteral("FloorVisible=true"),
             QStringLiteral("--set"), QStringLiteral("Reflect=true"), QStringLiteral("--set"),
             QStringLiteral("ShadowStrength=150"), QStringLiteral("--fit"), path("fit.png")});
        ASSERT_EQ(run.exitCode, 0) << what << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << what << run.err.toStdString();
        expectFramed(QImage(path("fit.png")).convertToFormat(QImage::Format_ARGB32), 0.05, 0.85, what);
        ASSERT_TRUE(QFile::remove(path("fit.png")));
    }
}

// Starts far from any framing: off-centre and as far out as the zoom goes, even with
// the model wholly out of view; margins given in their accepted spellings. Smoothing
// spreads the edges, also at 0: the margin holds for the smoothed picture.
TEST_F(RenderCommandTest, FitFramesFromAnExtremeStart)
{
    const struct {
        const char *model;
        QStringList start;
        const char *smoothness;
        const char *margin;
        double free, fill;
    } cases[] = {
        {"0", {QStringLiteral("CameraX=500"), QStringLiteral("CameraY=500"), QStringLiteral("CameraZoom=-1000")}, "0", "5", 0.05, 0.85},
        {"2", {QStringLiteral("CameraX=-120"), QStringLiteral("CameraZoom=-1000")}, "100", "10%", 0.10, 0.75},
        {"4", {QStringLiteral("CameraY=-80"), QStringLiteral("CameraZoom=-250")}, "0", "7.5", 0.075, 0.79},
    };
    for (const auto &c : cases) {
        QStringList arguments{QStringLiteral("--model"), QLatin1String(c.model), QStringLiteral("--size"),
                              QStringLiteral("200"), QStringLiteral("--transparent"), QStringLiteral("--smooth"),
                              QLatin1String(c.smoothness)};
        for (const QString &setting : c.start)
            arguments << QStringLiteral("--set") << setting;
        arguments << QStringLiteral("--fit") << QLatin1String(c.margin) << path("far.png");
        const std::string what = arguments.join(' ').toStdString();
        const CliRun run = renderShipped(arguments);
        ASSERT_EQ(run.exitCode, 0) << what << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << what << run.err.toStdString();
        expectFramed(QImage(path("far.png")).convertToFormat(QImage::Format_ARGB32), c.free, c.fill, what);
    }
}

// A point light barely above the floor casts the shadow out to the horizon: no placement
// keeps it inside the margin, so the camera and the model's scale stay as given and the
// warning says why.
TEST_F(RenderCommandTest, FitThatCannotFrameLeavesTheSceneAsGivenAndSaysWhy)
{
    const QStringList scene = {QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--size"),
                               QStringLiteral("120"), QStringLiteral("--transparent"), QStringLiteral("--set"),
                               QStringLiteral("FloorVisible=true"), QStringLiteral("--set"),
                               QStringLiteral("ShadowStrength=255"), QStringLiteral("--set"), QStringLiteral("LightY=20"),
                               QStringLiteral("--set"), QStringLiteral("LightX=500"), QStringLiteral("--set"),
                               QStringLiteral("LightZ=0")};
    const CliRun run = renderShipped(scene + QStringList{QStringLiteral("--fit"), path("fit.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith(QLatin1String("warning: --fit: the scene does not fit inside the margin even at the "
                                                 "farthest zoom (-1000) and the smallest scale")))
        << run.err.toStdString();
    const QImage unfitted = shipped(scene, "plain.png");
    EXPECT_EQ(pixelsOffBy(QImage(path("fit.png")).convertToFormat(QImage::Format_ARGB32), unfitted, 0), 0);
}

TEST_F(RenderCommandTest, FitRefusesAMarginThatLeavesNoPicture)
{
    for (const char *margin : {"41", "-1", "50%"}) {
        const CliRun run = render({QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--fit"),
                                   QLatin1String(margin), path("never.png")});
        EXPECT_EQ(run.exitCode, 1) << margin;
        EXPECT_TRUE(run.err.contains(QLatin1String("--fit takes a margin in percent from 0 to 40"))) << run.err.toStdString();
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(path("never.png")));
}

// Every shipped preset from one scene in one command: each file has its destination's
// exact size; the shop's picture is the flat front on the background, not the model.
// Each preset is framed for its own proportions from the same scene: the wide feed
// picture, the small ad and the story, whose model, shadow and mirror image sit in the
// band between its free strips and are framed there.
TEST_F(RenderCommandTest, FitFramesEachPresetForItsOwnShape)
{
    for (const char *model : {"2", "5"}) {
        const CliRun run = renderShipped(
            {QStringLiteral("--model"), QLatin1String(model), QStringLiteral("--transparent"), QStringLiteral("--aa"),
             QStringLiteral("off"), QStringLiteral("--set"), QStringLiteral("FloorVisible=true"), QStringLiteral("--set"),
             QStringLiteral("Reflect=true"), QStringLiteral("--set"), QStringLiteral("ShadowStrength=150"),
             QStringLiteral("--fit"), QStringLiteral("--preset"), QStringLiteral("feed,ad,story"), path("fit.png")});
        ASSERT_EQ(run.exitCode, 0) << model << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << model << run.err.toStdString();
        const std::string what = std::string("model ") + model;
        const auto picture = [&](const char *name) {
            return QImage(path(name)).convertToFormat(QImage::Format_ARGB32);
        };
        expectFramed(picture("fit-feed.png"), 0.05, 0.85, what + " feed");
        expectFramed(picture("fit-ad.png"), 0.05, 0.85, what + " ad");
        const QImage story = picture("fit-story.png");
        ASSERT_EQ(story.size(), QSize(1080, 1920));
        EXPECT_EQ(coveredBox(story.copy(0, 0, 1080, 250)), QRect()) << what << " top strip";
        EXPECT_EQ(coveredBox(story.copy(0, 1920 - 250, 1080, 250)), QRect()) << what << " bottom strip";
        expectFramed(story.copy(0, 250, 1080, 1920 - 500), 0.05, 0.85, what + " story band");
    }
}

TEST_F(RenderCommandTest, EveryPresetGivesItsExactSize)
{
    const QStringList names = {QStringLiteral("square"),    QStringLiteral("portrait"), QStringLiteral("story"),
                               QStringLiteral("feed"),      QStringLiteral("opengraph"), QStringLiteral("ad"),
                               QStringLiteral("retailer"),  QStringLiteral("audiobook")};
    const CliRun run = render({QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--face"),
                               QStringLiteral("1=") + path("red.png"), QStringLiteral("--aa"), QStringLiteral("off"),
                               QStringLiteral("--preset"), names.join(QLatin1Char(',')), path("shot.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QSize sizes[] = {{1080, 1080}, {1080, 1350}, {1080, 1920}, {1200, 628},
                           {1200, 630},  {300, 250},   {1600, 2560}, {3000, 3000}};
    for (int i = 0; i < names.size(); ++i) {
        const QImage picture(m_dir.path() + QStringLiteral("/shot-%1.png").arg(names[i]));
        EXPECT_EQ(picture.size(), sizes[i]) << names[i].toStdString();
    }
    EXPECT_FALSE(QFile::exists(path("shot.png")));
    // The 40 x 40 face fills the width: 1600 x 1600 in the middle, white above and below.
    const QImage shop(path("shot-retailer.png"));
    EXPECT_FALSE(shop.hasAlphaChannel());
    EXPECT_EQ(shop.pixel(800, 200), qRgb(255, 255, 255));
    EXPECT_EQ(shop.pixel(5, 1280), qRgb(230, 20, 20));
    EXPECT_EQ(shop.pixel(1595, 1280), qRgb(230, 20, 20));

    // One preset alone is written under the name given.
    const CliRun one = render({QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--preset"),
                               QStringLiteral("ad"), path("ad.jpg")});
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    EXPECT_EQ(QImage(path("ad.jpg")).size(), QSize(300, 250));
}

TEST_F(RenderCommandTest, TheUsersPresetsReplaceAndAddAndABrokenFileOnlyWarns)
{
    ASSERT_TRUE(QDir().mkpath(path("config/Vantrel")));
    const QString userFile = path("config/Vantrel/presets.json");
    QFile file(userFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"presets": [
  {"name": "square", "width": 48, "height": 32},
  {"name": "thin", "width": 20, "height": 90}
]})");
    file.close();
    const CliRun run = render({QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--aa"), QStringLiteral("off"),
                               QStringLiteral("--preset"), QStringLiteral("square,thin"), path("mine.bmp")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QImage(path("mine-square.bmp")).size(), QSize(48, 32));
    EXPECT_EQ(QImage(path("mine-thin.bmp")).size(), QSize(20, 90));

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"presets\": [\n  {\"name\": \"square\", \"width\": 48 \"height\": 32}\n]}");
    file.close();
    const CliRun broken = render({QStringLiteral("--model"), QStringLiteral("0"), QStringLiteral("--aa"),
                                  QStringLiteral("off"), QStringLiteral("--preset"), QStringLiteral("ad"), path("ad.png")});
    ASSERT_EQ(broken.exitCode, 0) << broken.err.toStdString();
    EXPECT_TRUE(broken.err.contains(QStringLiteral("warning: %1:2: not a presets file").arg(userFile)))
        << broken.err.toStdString();
    EXPECT_EQ(QImage(path("ad.png")).size(), QSize(300, 250));
}
