// vantrel-cli flatten --text ... --shape: the real program on real files, against the
// same bent text layer flattened in this process.
#include "editor/LayersSystem.h"
#include "editor/MergeLayers.h"
#include "imaging/ImageFiles.h"
#include "support/CliRun.h"
#include "support/TestPictures.h"
#include "text/FontLayer.h"
#include "text/TextPath.h"
#include "text/TextShape.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Holds one temporary folder, the path of a background picture in it and that picture: 300 by 200
// and plain white. The folder is declared first because the path is built from it when the members
// are set up. The constructor writes the picture to that path, and a failed save is reported
// without stopping the test.
struct ShapeFiles {
    QTemporaryDir dir;
    QString background = dir.filePath(QStringLiteral("background.png"));
    QImage backgroundPicture = solidPicture(300, 200, Qt::white);

    ShapeFiles() { EXPECT_TRUE(backgroundPicture.save(background)); }

    // Runs the real program to flatten the background into out with the text "Hello" at 20,80,
    // then appends the caller's extra options after these fixed arguments.
    CliRun flatten(const QString &out, const QStringList &textOptions) const
    {
        return runVantrelCli(QStringList{QStringLiteral("flatten"), background, out, QStringLiteral("--text"),
                                         QStringLiteral("Hello"), QStringLiteral("--at"), QStringLiteral("20,80")} +
                                 textOptions,
                             environmentWithoutDisplay());
    }
};

} // namespace

// Flattens once without a shape and once with one, then builds the same bent layer in this process
// and composites it over the same white picture for comparison.
TEST(FlattenShape, BendsTheTextAsTheLayerDoes)
{
    ShapeFiles files;
    const QString straightPath = files.dir.filePath(QStringLiteral("straight.png"));
    const QString bentPath = files.dir.filePath(QStringLiteral("bent.png"));
    const CliRun straight = files.flatten(straightPath, {});
    ASSERT_EQ(straight.exitCode, 0) << straight.err.toStdString();
    // The mixed case is deliberate: applyPreset(0) matches the preset named "arch UPPER", so
    // preset names are looked up regardless of case.
    const CliRun bent = files.flatten(bentPath, {QStringLiteral("--shape"), QStringLiteral("arch UPPER")});
    ASSERT_EQ(bent.exitCode, 0) << bent.err.toStdString();
    const QImage written = LoadPictureFile(bentPath);
    // A difference above 100 in some channel shows that the shape option really changed the
    // written picture.
    EXPECT_GT(maxChannelDifference(written, LoadPictureFile(straightPath)), 100);

    // The font, size, boldness, centring and position below must match what the program uses for
    // --text, or the comparison at the end could not hold.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(30);
    font.setBold(true);
    auto layer = std::make_shared<FontLayer>();
    layer->setFont(font);
    layer->setText(QStringLiteral("Hello"));
    layer->TextPath = CreateTextPath(font, layer->getText(), TextAlignCentre);
    const QSize size = measureText(font, layer->getText());
    layer->setDimensions(float(size.width()), float(size.height()));
    layer->setPosition(20, 80);
    layer->setOrder(1);
    TextShape shape;
    // Preset 0 is the "Arch upper" shape chosen by name above. enabled must be set, or the layer
    // draws its text straight.
    shape.applyPreset(0);
    shape.enabled = true;
    layer->setTextShape(shape);
    LayersSystem stack;
    stack.AddLayer(layer);
    // A difference of up to 2 allows for small drawing differences between the two processes.
    EXPECT_LE(maxChannelDifference(written, MergeAllLayers(files.backgroundPicture, stack)), 2);
}

// "Wave" is not a preset, and "Arch" is only part of a name, so neither is accepted. Each run must
// exit with 1, print a one-line error listing the presets and write no file.
TEST(FlattenShape, UnknownShapeWritesNothing)
{
    ShapeFiles files;
    const QString out = files.dir.filePath(QStringLiteral("out.png"));
    for (const QString &name : {QStringLiteral("Wave"), QStringLiteral("Arch")}) {
        const CliRun run = files.flatten(out, {QStringLiteral("--shape"), name});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err.trimmed().count(QLatin1Char('\n')), 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String("\"Arch upper\", \"Arch lower\", \"Flag\""))) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
    // --shape given with a --layer picture instead of --text is refused, and again nothing is
    // written.
    const CliRun onPicture = runVantrelCli({QStringLiteral("flatten"), files.background, out, QStringLiteral("--layer"),
                                            files.background, QStringLiteral("--shape"), QStringLiteral("Flag")},
                                           environmentWithoutDisplay());
    EXPECT_EQ(onPicture.exitCode, 1);
    EXPECT_TRUE(onPicture.err.contains(QLatin1String("--text layers only"))) << onPicture.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}
