// The image document: its composed picture, its undo history in snapshot files and its
// saved state. Real snapshot files in a temporary work folder.
#include "base/SafeFiles.h"
#include "base/SnapshotFiles.h"
#include "editor/ImageDocument.h"
#include "editor/RasterLayer.h"
#include "support/ScriptedPrompts.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cerrno>

namespace {

// The document lives in a unique_ptr so a test can destroy it midway, to check its snapshot files
// are removed, or replace it with a fresh one.
struct DocumentFixture : ::testing::Test {
    QTemporaryDir work;
    ScriptedPrompts prompts;
    std::unique_ptr<ImageDocument> document = std::make_unique<ImageDocument>(work.path(), prompts);

    // Snapshot files are the files in the work folder whose names begin with "BI"; recorded steps
    // add files of this kind.
    QStringList snapshotFiles() const { return QDir(work.path()).entryList({QStringLiteral("BI*")}, QDir::Files); }
    // Sums the sizes of those same files, so a test can bound how much a step writes.
    qint64 snapshotBytes() const
    {
        qint64 total = 0;
        for (const QFileInfo &file : QDir(work.path()).entryInfoList({QStringLiteral("BI*")}, QDir::Files))
            total += file.size();
        return total;
    }

    // A stroke: a filled rectangle painted into the background, reported and recorded.
    void stroke(const QRect &rect, QColor colour, bool record = true)
    {
        QPainter painter(&document->editBackground());
        painter.fillRect(rect, colour);
        // The painter is ended before the change is reported, so the pixels are complete when the
        // document reads that rectangle.
        painter.end();
        document->backgroundChanged(rect);
        if (record) {
            // An ASSERT in a void helper leaves only the helper; the calling test goes on but is
            // marked failed.
            ASSERT_TRUE(document->Backup());
        }
    }
};

using ImageDocumentHistory = DocumentFixture;

TEST_F(ImageDocumentHistory, ThreeStrokesUndoneToTheBlankPictureAndRedoneExactly)
{
    // A fresh picture has one history entry and nothing to undo or redo.
    document->newPicture({300, 200}, QColor(10, 20, 30));
    const QImage blank = document->PicMerge().copy();
    EXPECT_FALSE(document->canUndo());
    EXPECT_FALSE(document->canRedo());

    std::vector<QImage> states{blank};
    const QRect strokes[] = {{5, 5, 40, 30}, {20, 10, 100, 100}, {250, 150, 60, 60}}; // overlapping, one past the edge
    const QColor colours[] = {Qt::red, QColor(1, 2, 3), Qt::green};
    // states[i] holds the picture after i strokes, so states[0] is blank and states[3] has all
    // three.
    for (int i = 0; i < 3; ++i) {
        stroke(strokes[i], colours[i]);
        states.push_back(document->PicMerge().copy());
    }
    EXPECT_TRUE(document->canUndo());
    EXPECT_FALSE(document->canRedo());

    for (int i = 2; i >= 0; --i) {
        // The flag is cleared before each undo to show that Undo itself sets it again.
        document->setFaceChanged(false);
        ASSERT_TRUE(document->Undo());
        EXPECT_EQ(document->PicMerge(), states[size_t(i)]) << "after undo to state " << i;
        EXPECT_TRUE(document->FaceChanged());
        EXPECT_TRUE(document->canRedo());
    }
    EXPECT_FALSE(document->canUndo());
    EXPECT_FALSE(document->Undo());
    EXPECT_EQ(document->PicMerge(), blank);
    // After all three strokes are undone the index is 1, the entry of the blank picture. A further
    // Undo returns false and changes nothing.
    EXPECT_EQ(document->historyIndex(), 1);

    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(document->Redo());
        EXPECT_EQ(document->PicMerge(), states[size_t(i)]) << "after redo to state " << i;
    }
    EXPECT_FALSE(document->canRedo());
    EXPECT_FALSE(document->Redo());
    // The display, kept up by partial repaints, must equal a full composition after the whole
    // round trip.
    EXPECT_EQ(document->display(), document->composeAll());
}

TEST_F(ImageDocumentHistory, AnEditAfterUndoDropsTheRedoStepsAndTheirFilesAtOnce)
{
    document->newPicture({120, 80}, Qt::white);
    const QImage blank = document->PicMerge().copy();
    stroke({0, 0, 10, 10}, Qt::red);
    const QImage first = document->PicMerge().copy();
    stroke({10, 10, 10, 10}, Qt::green);
    stroke({20, 20, 10, 10}, Qt::blue);
    // Two undos go back from the blue stroke to the red one, leaving two redo steps.
    ASSERT_TRUE(document->Undo());
    ASSERT_TRUE(document->Undo());
    ASSERT_EQ(document->PicMerge(), first);
    const QStringList before = snapshotFiles();

    stroke({50, 50, 20, 20}, Qt::black);
    const QImage edited = document->PicMerge().copy();
    EXPECT_FALSE(document->canRedo());
    EXPECT_FALSE(document->Redo());
    // The count is 3: the blank picture, the red stroke and the black one. The green and blue
    // steps are gone.
    EXPECT_EQ(document->historyCount(), 3);
    // Only the files of the steps still listed remain: the first stroke's and the new one's.
    const QStringList after = snapshotFiles();
    EXPECT_EQ(after.size(), 2) << after.join(QLatin1Char(' ')).toStdString();
    // The redo files are removed when the new edit is recorded, not later, so the file count has
    // already fallen.
    EXPECT_LT(after.size(), before.size());

    ASSERT_TRUE(document->Undo());
    EXPECT_EQ(document->PicMerge(), first);
    ASSERT_TRUE(document->Undo());
    EXPECT_EQ(document->PicMerge(), blank);
    ASSERT_TRUE(document->Redo());
    ASSERT_TRUE(document->Redo());
    EXPECT_EQ(document->PicMerge(), edited);
}

TEST_F(ImageDocumentHistory, AStepKeepsOnlyTheChangedRectangleAndNoFileOutlivesTheDocument)
{
    document->newPicture({1000, 1000}, Qt::white);
    stroke({100, 100, 10, 10}, Qt::red);
    stroke({500, 500, 1, 1}, Qt::red, false);
    stroke({600, 400, 10, 10}, Qt::blue); // the step covers both changes since the last one
    ASSERT_TRUE(document->Undo());
    ASSERT_TRUE(document->Undo());
    // Two steps, before and after each: small pictures of the changed areas, not of the
    // 3 MB background.
    EXPECT_EQ(snapshotFiles().size(), 4);
    // The second step spans x 500–610 and y 400–510, a 110×110 area. So even its files stay far
    // below a copy of the whole 1000×1000 background.
    EXPECT_LT(snapshotBytes(), 4 * 110 * 1024);
    ASSERT_TRUE(document->Redo());
    ASSERT_TRUE(document->Redo());
    // After both redos the unrecorded pixel at (500, 500) is back, because the second step took it
    // in.
    EXPECT_EQ(document->PicMerge().pixel(500, 500), qRgb(255, 0, 0));
    EXPECT_EQ(document->PicMerge().pixel(605, 405), qRgb(0, 0, 255));

    // Destroying the document must remove every snapshot file it made.
    document.reset();
    EXPECT_TRUE(snapshotFiles().isEmpty()) << snapshotFiles().join(QLatin1Char(' ')).toStdString();
}

TEST_F(ImageDocumentHistory, SizeChangesAreUndoneWithTheWholePicture)
{
    document->newPicture({40, 30}, Qt::yellow);
    stroke({0, 0, 5, 5}, Qt::red);
    const QImage small = document->PicMerge().copy();
    // Counting starts after the first stroke. The new background, its undo and its redo each
    // change the size, giving three signals.
    QSignalSpy sizes(document.get(), &ImageDocument::sizeChanged);

    const QImage large = noisePicture(70, 90, 3);
    document->setBackground(large);
    ASSERT_TRUE(document->Backup());
    ASSERT_TRUE(document->Undo());
    EXPECT_EQ(document->PicMerge(), small);
    ASSERT_TRUE(document->Redo());
    // The document's picture is compared in RGB32, so the noise picture is converted first.
    EXPECT_EQ(document->PicMerge(), large.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(sizes.count(), 3);
    EXPECT_EQ(document->display(), document->composeAll());
}

TEST_F(ImageDocumentHistory, UndoDropsEditsNotYetRecorded)
{
    document->newPicture({50, 50}, Qt::white);
    const QImage blank = document->PicMerge().copy();
    stroke({0, 0, 10, 10}, Qt::red);
    const QImage first = document->PicMerge().copy();
    // Neither this stroke nor the new background below is recorded, so together they are the
    // pending change.
    stroke({30, 30, 10, 10}, Qt::blue, false);
    document->setBackground(solidPicture(60, 20, Qt::green)); // not recorded either
    // Undo discards the pending change and also steps back over the last recorded step. It lands
    // on the blank picture, not on the red stroke.
    ASSERT_TRUE(document->Undo());
    EXPECT_EQ(document->PicMerge(), blank);
    ASSERT_TRUE(document->Redo());
    EXPECT_EQ(document->PicMerge(), first);
    // After the undo and redo nothing is left pending.
    EXPECT_TRUE(document->pendingChange().isEmpty());
}

// A step that cannot be written is shown and not recorded; the earlier steps still work
// and the change is taken in by the next step that can be written.
TEST_F(ImageDocumentHistory, AFailedSnapshotIsShownAndTheEarlierStepsStay)
{
    struct Case {
        const char *name;
        // breakIt makes the next snapshot write fail; mendIt reverses that, so the following steps
        // and the next case can write again.
        std::function<void(DocumentFixture &)> breakIt, mendIt;
    };
    const QString folder = work.path();
    const Case cases[] = {
        {"full disk", [](DocumentFixture &) { AtomicFile::failNextFlushForTesting(ENOSPC); },
         [](DocumentFixture &) { AtomicFile::failNextFlushForTesting(0); }},
        {"work folder gone",
         [folder](DocumentFixture &) {
             // The work folder is moved aside and a plain file is put at its path, so no snapshot
             // file can be created there.
             ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".away")));
             QFile file(folder); // a plain file where the folder was
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         [folder](DocumentFixture &) {
             QFile::remove(folder);
             ASSERT_TRUE(QDir().rename(folder + QStringLiteral(".away"), folder));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompts.messages.clear();
        // A fresh document for each case, so history from the previous case does not carry over.
        document = std::make_unique<ImageDocument>(folder, prompts);
        document->newPicture({60, 60}, Qt::white);
        const QImage blank = document->PicMerge().copy();
        stroke({0, 0, 10, 10}, Qt::red);
        const QImage first = document->PicMerge().copy();

        QPainter(&document->editBackground()).fillRect(QRect(20, 20, 10, 10), Qt::blue);
        document->backgroundChanged({20, 20, 10, 10});
        // The blue square is reported but not recorded before the failure, so it is the change the
        // failing Backup tries to write.
        c.breakIt(*this);
        EXPECT_FALSE(document->Backup());
        c.mendIt(*this);
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages[0].text, kUndoFilesFailureText);
        EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Critical);
        // Index 2 is the red stroke: the failed step was not added.
        EXPECT_EQ(document->historyIndex(), 2);

        // The green step records both the blue square left from the failed step and the green one,
        // so one Undo removes both.
        stroke({40, 40, 10, 10}, Qt::green);
        ASSERT_TRUE(document->Undo());
        EXPECT_EQ(document->PicMerge(), first); // the failed step's change went with the next one
        ASSERT_TRUE(document->Undo());
        EXPECT_EQ(document->PicMerge(), blank);
    }
}

using ImageDocumentSavedState = DocumentFixture;

TEST_F(ImageDocumentSavedState, SavedOnlyAtTheSavedStepWithNoLayerChangedSince)
{
    const QString file = work.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(solidPicture(30, 30, Qt::gray).save(file));
    // A freshly opened file counts as saved and becomes the current file.
    ASSERT_TRUE(document->openPicture(file));
    EXPECT_EQ(document->AFCurfile(), file);
    EXPECT_EQ(document->backgroundColour(), QColor(Qt::white));
    EXPECT_TRUE(document->AlreadySaved());

    // The edit goes from unrecorded, to recorded, to undone: the saved state follows both the
    // history position and any pending change.
    stroke({0, 0, 5, 5}, Qt::red, false);
    EXPECT_FALSE(document->AlreadySaved()); // an edit not yet recorded
    ASSERT_TRUE(document->Backup());
    EXPECT_FALSE(document->AlreadySaved());
    ASSERT_TRUE(document->Undo());
    EXPECT_TRUE(document->AlreadySaved()); // back at the saved step

    auto layer = std::make_shared<RasterLayer>();
    layer->setPicture(solidPicture(4, 4, Qt::blue));
    layer->setDimensions(4, 4);
    layer->setOrder(1);
    document->layers().AddLayer(layer);
    // The layer's area is reported as changed. Layer changes count against the saved state but are
    // not recorded as steps.
    document->layersChanged(ImageDocument::layerArea(*layer));
    EXPECT_FALSE(document->AlreadySaved());
    ASSERT_TRUE(document->Redo());
    ASSERT_TRUE(document->Undo());
    EXPECT_FALSE(document->AlreadySaved()); // layers are not in the history

    // Writing the file marks the current step as the saved one, and the layer change no longer
    // counts.
    ASSERT_TRUE(document->writeTo(file, 100));
    EXPECT_TRUE(document->AlreadySaved());
    // Undo, then a new step: the saved step is dropped, and with it the saved state.
    stroke({10, 10, 5, 5}, Qt::green);
    ASSERT_TRUE(document->writeTo(file, 100));
    ASSERT_TRUE(document->Undo());
    // Recording after an undo drops the saved step. No position in the history counts as saved any
    // more, even after the next Undo.
    stroke({20, 20, 5, 5}, Qt::green);
    EXPECT_FALSE(document->AlreadySaved());
    ASSERT_TRUE(document->Undo());
    EXPECT_FALSE(document->AlreadySaved());

    // A new picture in a separate document has no file and is unsaved.
    ImageDocument fresh(work.path(), prompts);
    fresh.newPicture({10, 10}, Qt::white);
    EXPECT_FALSE(fresh.AlreadySaved());
    EXPECT_TRUE(fresh.AFCurfile().isEmpty());
}

TEST_F(ImageDocumentSavedState, AnUnreadableFileLeavesTheDocumentAsItWas)
{
    document->newPicture({10, 10}, Qt::white);
    const QString file = work.filePath(QStringLiteral("not-a-picture.png"));
    ASSERT_TRUE(writeFileAtomically(file, "text, not a picture"));
    QString reason;
    // A failed open fills the reason and keeps the earlier size and file name: 10×10 and none.
    EXPECT_FALSE(document->openPicture(file, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(document->size(), QSize(10, 10));
    EXPECT_TRUE(document->AFCurfile().isEmpty());
}

// Draws a rubber band, as a tool would.
struct RubberBand final : DocumentOverlay {
    // The band is in image coordinates and is drawn with a chequered pen over the composed
    // picture.
    QRect band;
    void paintOverlay(QPainter &painter) const override
    {
        painter.setPen(chequeredPen());
        painter.drawRect(band);
    }
};

using ImageDocumentDisplay = DocumentFixture;

// Recomposing only what changed must give exactly what composing everything gives,
// also where turned, clipped, smoothly drawn layers and their frames cross the edges
// of the changed areas.
TEST_F(ImageDocumentDisplay, PartialRecomposingEqualsComposingEverything)
{
    document->newPicture({400, 300}, Qt::white);
    document->setBackground(noisePicture(400, 300, 9));
    RubberBand overlay;
    overlay.band = QRect(30, 30, 100, 60);
    // The document holds the overlay by pointer, so it is unset again before this local goes out
    // of scope.
    document->setOverlay(&overlay);

    auto plain = std::make_shared<RasterLayer>();
    plain->setPicture(noisePicture(50, 40, 1));
    // A fractional position puts the layer's edges between pixels, where smooth drawing reaches
    // into neighbouring pixels.
    plain->setPosition(200.5f, 20.25f);
    plain->setDimensions(120, 90);
    plain->setOrder(1);
    document->layers().AddLayer(plain);
    auto turned = std::make_shared<RasterLayer>();
    QImage translucent = noisePicture(80, 80, 2);
    // A translucent red, so the layer blends with what lies under it.
    translucent.fill(qRgba(200, 10, 10, 120));
    turned->setPicture(translucent);
    turned->setPosition(60, 80);
    turned->setDimensions(160, 130);
    // The 33° turn and the elliptical clip make the layer's drawn outline differ from its bounding
    // rectangle.
    turned->setTransform(QTransform().rotate(33));
    QPainterPath clip;
    clip.addEllipse(QRectF(5, 5, 150, 110));
    turned->setClipPath(clip);
    turned->setOrder(1);
    document->layers().AddLayer(turned);
    // Selecting the layer makes its frame and handles part of the display.
    document->layers().SelectLayer(turned);
    // The whole picture is marked changed once, so the first comparison starts from a full
    // composition.
    document->layersChanged(document->PicMerge().rect());
    ASSERT_EQ(document->display(), document->composeAll());

    QSignalSpy changes(document.get(), &ImageDocument::changed);
    // A stroke under both layers.
    stroke({150, 90, 64, 64}, Qt::blue);
    EXPECT_EQ(document->display(), document->composeAll());
    // A drag of the turned layer by fractions of a pixel.
    QRect area = ImageDocument::layerArea(*turned);
    turned->MouseDown(LeftButton, 140, 145);
    turned->MouseMove(LeftButton, 147.5f, 139.75f);
    turned->MouseUp(LeftButton, 147.5f, 139.75f);
    document->layersChanged(area | ImageDocument::layerArea(*turned));
    EXPECT_EQ(document->display(), document->composeAll());
    // The rubber band grows.
    area = overlay.band.adjusted(-1, -1, 1, 1);
    overlay.band = QRect(30, 30, 210, 170);
    document->overlayChanged(area | overlay.band.adjusted(-1, -1, 1, 1));
    EXPECT_EQ(document->display(), document->composeAll());
    // Undo repaints what it restores.
    ASSERT_TRUE(document->Undo());
    EXPECT_EQ(document->display(), document->composeAll());
    // At least one change signal is expected for each update: the stroke, the drag, the band and
    // the undo.
    EXPECT_GE(changes.count(), 4);
    document->setOverlay(nullptr);

    // Flattening shows the content only: no frames, handles or rubber band.
    const QImage merged = document->MergeAllLayers();
    // Pixel (5, 5) lies outside both layers, so there the flattened picture equals the background.
    EXPECT_EQ(merged.pixel(5, 5), document->PicMerge().pixel(5, 5));
    EXPECT_NE(merged, document->display().convertToFormat(QImage::Format_ARGB32));
}

} // namespace
