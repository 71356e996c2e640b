// The Edit menu's commands on a document, with the real clipboard of the display.
#include "editor/EditCommands.h"
#include "editor/ImageDocument.h"
#include "editor/LayerClipboard.h"
#include "editor/RasterLayer.h"
#include "imaging/ImageFiles.h"
#include "support/ScriptedPrompts.h"
#include "support/TestPictures.h"
#include "text/FontLayer.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

std::shared_ptr<RasterLayer> rasterLayer(int width, int height, QColor colour)
{
    auto layer = std::make_shared<RasterLayer>();
    layer->setPicture(solidPicture(width, height, colour));
    layer->setDimensions(float(width), float(height));
    layer->setOrder(1);
    return layer;
}

QPointF positionOf(const Layer &layer)
{
    float x = 0;
    float y = 0;
    layer.getPosition(x, y);
    return {x, y};
}

QSizeF sizeOf(const Layer &layer)
{
    float width = 0;
    float height = 0;
    layer.getDimensions(width, height);
    return {width, height};
}

struct EditFixture : ::testing::Test {
    void SetUp() override
    {
        QGuiApplication::clipboard()->clear();
        document.newPicture({350, 400}, Qt::white);
    }

    EditCommands commands(QPoint scroll = {}, double factor = 1.0)
    {
        return EditCommands({document, scroll, factor, clipboard, prompts});
    }

    // A layer added and selected, as a press on it leaves it.
    std::shared_ptr<RasterLayer> selectedLayer(int width, int height, QColor colour, QPointF at = {})
    {
        auto layer = rasterLayer(width, height, colour);
        layer->setPosition(float(at.x()), float(at.y()));
        document.layers().AddLayer(layer);
        document.layers().SelectLayer(layer);
        return layer;
    }

    QTemporaryDir work;
    ScriptedPrompts prompts;
    ImageDocument document{work.path(), prompts};
    LayerClipboard clipboard;
};

using LayerClipboardTest = EditFixture;

TEST_F(LayerClipboardTest, CopyThenResizeThenPasteGivesTheNewSizeAtTheScrollPosition)
{
    auto layer = selectedLayer(60, 30, Qt::red, {10, 10});
    ASSERT_TRUE(commands().Copy());
    EXPECT_EQ(clipboard.CopiedLayer(), layer);
    layer->setDimensions(90, 45);

    // Scrolled by (100, 60) zoomed pixels at 2:1: the visible top-left is (50, 30).
    ASSERT_TRUE(commands({100, 60}, 2.0).Paste());
    ASSERT_EQ(document.layers().count(), 2);
    const std::shared_ptr<Layer> pasted = document.layers().layerAt(1);
    EXPECT_NE(pasted, layer);
    EXPECT_EQ(sizeOf(*pasted), QSizeF(90, 45));
    EXPECT_EQ(positionOf(*pasted), QPointF(50, 30));
    EXPECT_EQ(document.layers().selLayer(), pasted);
    EXPECT_TRUE(pasted->Selected);
    EXPECT_FALSE(layer->Selected);
}

TEST_F(LayerClipboardTest, CutLayerLeavesTheStackAndPastesBackAsAClone)
{
    auto layer = selectedLayer(40, 20, Qt::blue, {5, 5});
    ASSERT_TRUE(commands().Cut());
    EXPECT_TRUE(document.layers().isEmpty());
    EXPECT_EQ(document.layers().selLayer(), nullptr);
    EXPECT_EQ(clipboard.CopiedLayer(), layer);

    ASSERT_TRUE(commands().Paste());
    ASSERT_EQ(document.layers().count(), 1);
    const std::shared_ptr<Layer> pasted = document.layers().layerAt(1);
    EXPECT_NE(pasted, layer);
    EXPECT_EQ(sizeOf(*pasted), QSizeF(40, 20));
    EXPECT_EQ(pasted->getPicture(), layer->getPicture());
    EXPECT_EQ(document.layers().selLayer(), pasted);
}

TEST_F(LayerClipboardTest, PicturesFromElsewherePasteUnselectedAtTheVisibleTopLeft)
{
    // A picture copied by another program, and a layer copied by another running instance
    // of this one (its marker names that process): both are just pictures here.
    LayerClipboard otherInstance(QStringLiteral("application/x-vantrel-layer-other"));
    const std::function<void()> copies[] = {
        [] { QGuiApplication::clipboard()->setImage(solidPicture(30, 20, Qt::green)); },
        [&] {
            auto theirs = rasterLayer(30, 20, Qt::green);
            otherInstance.copy(theirs);
        },
    };
    for (const auto &copyElsewhere : copies) {
        document.layers().clearSelection();
        auto ours = selectedLayer(10, 10, Qt::red);
        ASSERT_TRUE(commands().Copy());
        copyElsewhere(); // after our copy: the newer picture wins

        ASSERT_TRUE(commands({24, 12}, 0.5).Paste());
        const std::shared_ptr<Layer> pasted = document.layers().layerAt(1);
        EXPECT_EQ(pasted->kind(), LayerKind::Raster);
        EXPECT_EQ(sizeOf(*pasted), QSizeF(30, 20));
        EXPECT_EQ(positionOf(*pasted), QPointF(48, 24));
        EXPECT_FALSE(pasted->Selected);
        EXPECT_EQ(pasted->getPicture().pixel(15, 10), QColor(Qt::green).rgb());
        // The selection stays where it was.
        EXPECT_EQ(document.layers().selLayer(), ours);
    }
}

TEST_F(LayerClipboardTest, EmptyClipboardPastesNothing)
{
    EXPECT_FALSE(clipboard.hasPicture());
    EXPECT_FALSE(commands().Paste());
    EXPECT_FALSE(pasteForNewImage(clipboard).has_value());
    EXPECT_TRUE(document.layers().isEmpty());
    // Without a selection there is nothing to copy, cut, merge or discard.
    EXPECT_FALSE(commands().Copy());
    EXPECT_FALSE(commands().Cut());
    EXPECT_FALSE(commands().MergeWithBackground());
    EXPECT_FALSE(commands().SelectNone());
}

TEST_F(LayerClipboardTest, ClipboardHoldsTheLayerPictureWithAlphaAndAPrivateMarkerNotText)
{
    QImage picture(9, 5, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 0, 0, 100));
    auto layer = selectedLayer(9, 5, Qt::red);
    layer->setPicture(picture);
    layer->setDimensions(18.4f, 9.6f); // shown larger: the copy has the shown size, rounded
    layer->setTransform(QTransform().rotate(90));
    QSignalSpy available(&clipboard, &LayerClipboard::pictureAvailabilityChanged);
    ASSERT_TRUE(commands().Copy());

    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->hasText());
    EXPECT_EQ(data->data(clipboard.markerFormat()), LayerClipboard::kMarker);
    const QImage copied = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(copied.size(), QSize(18, 10)); // unturned
    EXPECT_EQ(qAlpha(copied.pixel(9, 5)), 100);
    ASSERT_TRUE(available.count() > 0 || available.wait(5000));
    EXPECT_TRUE(available.last().at(0).toBool());
}

TEST_F(LayerClipboardTest, AnotherProgramReadingTheClipboardSeesAPictureAndNoText)
{
    selectedLayer(64, 32, Qt::red);
    ASSERT_TRUE(commands().Copy());

    QProcess reader;
    QSignalSpy finished(&reader, &QProcess::finished);
    reader.start(QStringLiteral(CLIPBOARD_PROBE));
    // The clipboard is served from this program's event loop, so wait in it.
    ASSERT_TRUE(finished.wait(30000)) << qPrintable(reader.errorString());
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().constData();
    const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("image/png"))) << lines.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("image 64x32"))) << lines.join(QLatin1Char(' ')).toStdString();
    for (const QString &line : lines) {
        EXPECT_FALSE(line.startsWith(QLatin1String("text"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("LAYERINFO"))) << line.toStdString();
    }
}

TEST_F(LayerClipboardTest, CopiedTextLayerPutsItsDrawnText)
{
    auto text = std::make_shared<FontLayer>();
    text->setDimensions(100, 50);
    text->TextPath.addRect(-30, 5, 60, 40);
    text->TextStyle = FontLayer::Normal;
    text->setStrokeWidth(0);
    text->setColorARGB(0xFF0000FF);
    text->setOrder(1);
    text->setPosition(200, 300);
    text->setTransform(QTransform().rotate(45));
    document.layers().AddLayer(text);
    document.layers().SelectLayer(text);
    ASSERT_TRUE(commands().Copy());

    const QImage copied = qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
    ASSERT_EQ(copied.size(), QSize(100, 50));
    // Unturned and at the picture's origin: the box from x 20 to 80, y 5 to 45.
    const QRgb inside = copied.pixel(50, 25);
    EXPECT_GT(qAlpha(inside), 0);
    EXPECT_GT(qBlue(inside), qRed(inside));
    EXPECT_EQ(qAlpha(copied.pixel(5, 25)), 0);
    EXPECT_EQ(qAlpha(copied.pixel(50, 2)), 0);
}

struct NewImageCase {
    const char *name;
    QSizeF layerSize;
    qreal angle;
    QSize imageSize;
    QPointF position;
};

TEST_F(LayerClipboardTest, PasteAsNewImageSizesByTheTurnedLayerAndShowsAllOfIt)
{
    const NewImageCase cases[] = {
        {"unturned", {100, 40}, 0, {100, 40}, {0, 0}},
        {"quarter turn", {100, 40}, 90, {40, 100}, {-30, 30}},
        {"half turn", {100, 40}, 180, {100, 40}, {0, 0}},
        // The two opposite corners of a square at 45 degrees lie one above the other.
        {"square at 45 degrees", {10, 10}, 45, {14, 14}, {2.071, 2.071}},
    };
    for (const NewImageCase &c : cases) {
        SCOPED_TRACE(c.name);
        document.layers().clearSelection();
        auto layer = selectedLayer(int(c.layerSize.width()), int(c.layerSize.height()), Qt::red, {70, 80});
        layer->setTransform(QTransform().rotate(c.angle));
        ASSERT_TRUE(commands().Copy());
        const std::optional<NewImagePaste> pasted = pasteForNewImage(clipboard);
        ASSERT_TRUE(pasted.has_value());
        EXPECT_EQ(pasted->size, c.imageSize);
        EXPECT_TRUE(pasted->select);
        EXPECT_NE(pasted->layer, layer);
        const QPointF at = positionOf(*pasted->layer);
        EXPECT_NEAR(at.x(), c.position.x(), 0.01);
        EXPECT_NEAR(at.y(), c.position.y(), 0.01);
        // Placed so, the turned layer covers the new image exactly.
        float width = 0;
        float height = 0;
        pasted->layer->getDimensions(width, height);
        const QRectF shown = pasted->layer->placement().mapRect(QRectF(0, 0, width, height));
        EXPECT_NEAR(shown.left(), 0, 0.01);
        EXPECT_NEAR(shown.top(), 0, 0.01);
    }

    QGuiApplication::clipboard()->setImage(solidPicture(33, 17, Qt::blue));
    const std::optional<NewImagePaste> foreign = pasteForNewImage(clipboard);
    ASSERT_TRUE(foreign.has_value());
    EXPECT_EQ(foreign->size, QSize(33, 17));
    EXPECT_FALSE(foreign->select);
    EXPECT_EQ(positionOf(*foreign->layer), QPointF(0, 0));
}

using EditCommandsTest = EditFixture;

struct TurnCase {
    ImageTurn turn;
    QSize size;
    QPoint marked; // where the picture's top-left pixel goes
};

TEST_F(EditCommandsTest, BackgroundTurnsAreOneHistoryStepEachAndUndoExactly)
{
    const TurnCase cases[] = {
        {ImageTurn::Rotate90Cw, {400, 350}, {399, 0}},
        {ImageTurn::Rotate90Ccw, {400, 350}, {0, 349}},
        {ImageTurn::FlipHorizontal, {350, 400}, {349, 0}},
        {ImageTurn::FlipVertical, {350, 400}, {0, 399}},
    };
    for (const TurnCase &c : cases) {
        SCOPED_TRACE(int(c.turn));
        document.newPicture({350, 400}, Qt::white);
        document.editBackground().setPixel(0, 0, qRgb(255, 0, 0));
        document.backgroundChanged({0, 0, 1, 1});
        ASSERT_TRUE(document.Backup());
        const QImage before = document.PicMerge().copy();
        const int steps = document.historyCount();
        document.setFaceChanged(false);

        commands().turn(c.turn);
        EXPECT_EQ(document.size(), c.size);
        EXPECT_EQ(document.PicMerge().pixel(c.marked), qRgb(255, 0, 0));
        EXPECT_EQ(document.historyCount(), steps + 1);
        EXPECT_FALSE(document.AlreadySaved());
        EXPECT_TRUE(document.FaceChanged());

        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(document.PicMerge(), before);
    }
}

TEST_F(EditCommandsTest, SelectedLayerTurnsAloneWithoutAHistoryStep)
{
    const QImage background = document.PicMerge().copy();
    const int steps = document.historyCount();
    auto layer = selectedLayer(100, 40, Qt::red, {20, 20});
    commands().turn(ImageTurn::Rotate90Cw);
    commands().turn(ImageTurn::FlipHorizontal);
    ASSERT_TRUE(layer->getTransform().has_value());
    // Composed after: first the quarter turn, then the mirror.
    EXPECT_EQ(*layer->getTransform(), QTransform().rotate(90) * QTransform::fromScale(-1, 1));
    EXPECT_EQ(document.size(), QSize(350, 400));
    EXPECT_EQ(document.PicMerge(), background);
    EXPECT_EQ(document.historyCount(), steps);
}

TEST_F(EditCommandsTest, SelectNoneDiscardsTheLayerAndLeavesTheBackground)
{
    auto back = rasterLayer(20, 20, Qt::blue);
    document.layers().AddLayer(back);
    auto layer = selectedLayer(50, 50, Qt::red, {10, 10});
    const QImage background = document.PicMerge().copy();
    const int steps = document.historyCount();

    ASSERT_TRUE(commands().SelectNone());
    ASSERT_EQ(document.layers().count(), 1);
    EXPECT_EQ(document.layers().layerAt(1), back);
    EXPECT_EQ(document.layers().selLayer(), nullptr);
    EXPECT_EQ(document.PicMerge(), background);
    EXPECT_EQ(document.historyCount(), steps);
    EXPECT_EQ(clipboard.CopiedLayer(), nullptr);
}

TEST_F(EditCommandsTest, MergeDrawsTheLayerIntoTheBackgroundAsOneStep)
{
    auto layer = selectedLayer(50, 30, Qt::red, {10, 20});
    layer->setTransform(QTransform().rotate(90)); // turned about its centre (35, 35)
    const int steps = document.historyCount();

    ASSERT_TRUE(commands().MergeWithBackground());
    EXPECT_TRUE(document.layers().isEmpty());
    EXPECT_EQ(document.layers().selLayer(), nullptr);
    EXPECT_EQ(document.historyCount(), steps + 1);
    EXPECT_EQ(document.PicMerge().pixel(35, 15), qRgb(255, 0, 0));  // inside the turned layer
    EXPECT_EQ(document.PicMerge().pixel(15, 35), qRgb(255, 255, 255)); // only inside the unturned one
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.PicMerge().pixel(35, 15), qRgb(255, 255, 255));
}

TEST_F(EditCommandsTest, PasteFromFileKeepsTransparencyAndSaysWhenTheFileIsNoPicture)
{
    QImage picture(12, 8, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 0, 255, 60));
    const QString file = work.filePath(QStringLiteral("half.png"));
    ASSERT_TRUE(picture.save(file));
    document.layers().AddLayer(rasterLayer(5, 5, Qt::red));

    ASSERT_TRUE(commands({40, 40}, 1.0).PasteFromFile(file));
    ASSERT_EQ(document.layers().count(), 2);
    const std::shared_ptr<Layer> pasted = document.layers().layerAt(1);
    EXPECT_EQ(positionOf(*pasted), QPointF(0, 0)); // not at the scroll position
    EXPECT_EQ(sizeOf(*pasted), QSizeF(12, 8));
    EXPECT_EQ(qAlpha(pasted->getPicture().pixel(3, 3)), 60);
    EXPECT_EQ(document.layers().selLayer(), pasted);
    EXPECT_TRUE(prompts.messages.isEmpty());

    const QString notAPicture = work.filePath(QStringLiteral("notes.png"));
    QFile text(notAPicture);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    EXPECT_FALSE(commands().PasteFromFile(notAPicture));
    EXPECT_EQ(document.layers().count(), 2);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, kUnreadablePictureText.arg(QStringLiteral("notes.png")));
    EXPECT_TRUE(prompts.messages[0].detail.startsWith(notAPicture));
}

TEST_F(EditCommandsTest, LayerChangesMakeASavedDocumentUnsaved)
{
    const QString file = work.filePath(QStringLiteral("saved.png"));
    ASSERT_TRUE(solidPicture(40, 30, Qt::gray).save(file));
    QGuiApplication::clipboard()->setImage(solidPicture(5, 5, Qt::red));
    const std::function<bool(EditCommands &)> changes[] = {
        [](EditCommands &edit) { return edit.Paste(); },
        [this](EditCommands &edit) {
            selectedLayer(5, 5, Qt::red);
            return edit.SelectNone();
        },
        [this](EditCommands &edit) {
            selectedLayer(5, 5, Qt::red);
            edit.turn(ImageTurn::Rotate90Cw);
            return true;
        },
    };
    for (const auto &change : changes) {
        ASSERT_TRUE(document.openPicture(file));
        ASSERT_TRUE(document.AlreadySaved());
        EditCommands edit = commands();
        ASSERT_TRUE(change(edit));
        EXPECT_FALSE(document.AlreadySaved());
        EXPECT_TRUE(document.FaceChanged());
    }
}

TEST_F(EditCommandsTest, LayerOrderCommandsMoveTheSelectedLayer)
{
    auto back = rasterLayer(5, 5, Qt::red);
    document.layers().AddLayer(back);
    auto middle = rasterLayer(5, 5, Qt::green);
    document.layers().AddLayer(middle);
    auto front = selectedLayer(5, 5, Qt::blue);

    EditMenuState state = EditCommands::UpdateEditMenus(document);
    EXPECT_TRUE(state.layerSelected);
    EXPECT_TRUE(state.order.bringToBack);
    EXPECT_FALSE(state.order.bringToFront);

    commands().BringToBack();
    EXPECT_EQ(front->getOrder(), 3);
    commands().StepFront();
    EXPECT_EQ(front->getOrder(), 2);
    EXPECT_EQ(back->getOrder(), 3);
    commands().BringToFront();
    EXPECT_EQ(front->getOrder(), 1);
    commands().StepBack();
    EXPECT_EQ(front->getOrder(), 2);
    EXPECT_EQ(middle->getOrder(), 1);

    document.layers().clearSelection();
    state = EditCommands::UpdateEditMenus(document);
    EXPECT_FALSE(state.layerSelected);
    EXPECT_FALSE(state.order.stepBack);
}

} // namespace
