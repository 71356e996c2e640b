// The Edit and image menus, the image toolbar's clipboard buttons and the image window's
// pop-up menu in the real main window, on the display's clipboard.
#include "MainWindowFixture.h"

#include "app/DocumentWorkspace.h"
#include "app/frame/DocumentMenus.h"
#include "app/frame/MainToolbars.h"
#include "app/frame/ToolSelection.h"
#include "editor/ImageDocument.h"
#include "editor/LayerClipboard.h"
#include "editor/RasterLayer.h"
#include "editor/widgets/frmImage.h"
#include "imaging/ImageFiles.h"
#include "support/TestPictures.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

class EditMenusTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        QGuiApplication::clipboard()->clear();
        openWindow();
        menus = &window->documentMenus();
    }

    void TearDown() override
    {
        // Whatever is still open goes without being saved.
        for (int i = 0; i < 10; ++i)
            prompts.answers.push_back(PromptAnswer::No);
    }

    frmImage &newImage(QSize size = {350, 400})
    {
        frmImage *image = window->documents().newImage(size, Qt::white);
        EXPECT_NE(image, nullptr);
        return *image;
    }

    // A layer added to the document and selected, as a press on it leaves it.
    std::shared_ptr<RasterLayer> selectedLayer(frmImage &image, QSize size, QColor colour)
    {
        auto layer = std::make_shared<RasterLayer>();
        layer->setPicture(solidPicture(size.width(), size.height(), colour));
        layer->setDimensions(float(size.width()), float(size.height()));
        layer->setOrder(1);
        ImageDocument &document = image.document();
        document.layers().AddLayer(layer);
        document.layers().SelectLayer(layer);
        document.layersChanged(ImageDocument::layerArea(*layer));
        return layer;
    }

    QMenu *contextMenu() const { return window->findChild<QMenu *>(QStringLiteral("mnuContext")); }

    DocumentMenus *menus = nullptr;
};

TEST_F(EditMenusTest, ItemsFollowTheSelectionAndTheClipboard)
{
    const auto enabled = [](std::initializer_list<QAction *> items) {
        QList<bool> states;
        for (QAction *item : items)
            states << item->isEnabled();
        return states;
    };
    QAction *copyButton = window->toolbars().button(QStringLiteral("Copy"));
    QAction *pasteButton = window->toolbars().button(QStringLiteral("Paste"));

    frmImage &image = newImage();
    EXPECT_EQ(enabled({menus->cut, menus->copy, menus->mergeWithBackground, menus->selectNone, copyButton}),
              QList<bool>(5, false));
    EXPECT_EQ(enabled({menus->paste, menus->pasteAsNewImage, pasteButton}), QList<bool>(3, false));
    EXPECT_EQ(enabled({menus->pasteFromFile, menus->flipVertical, menus->flipHorizontal, menus->rotate90Cw,
                       menus->rotate90Ccw}),
              QList<bool>(5, true));

    auto layer = selectedLayer(image, {30, 20}, Qt::red);
    EXPECT_EQ(enabled({menus->cut, menus->copy, menus->mergeWithBackground, menus->selectNone, copyButton}),
              QList<bool>(5, true));

    copyButton->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return menus->paste->isEnabled(); }));
    EXPECT_TRUE(pasteButton->isEnabled());
    EXPECT_TRUE(menus->pasteAsNewImage->isEnabled());

    // Another program empties the clipboard, then copies a picture of its own.
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menus->paste->isEnabled(); }));
    QGuiApplication::clipboard()->setImage(solidPicture(8, 8, Qt::blue));
    EXPECT_TRUE(QTest::qWaitFor([&] { return menus->paste->isEnabled(); }));

    menus->selectNone->trigger();
    EXPECT_TRUE(image.document().layers().isEmpty());
    EXPECT_FALSE(menus->cut->isEnabled());
    EXPECT_FALSE(copyButton->isEnabled());

    // Nothing to paste into once the last window has gone.
    prompts.answers.push_back(PromptAnswer::No);
    ASSERT_TRUE(image.parentWidget()->close());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->documents().ImageCount() == 0; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menus->paste->isEnabled(); }));
}

TEST_F(EditMenusTest, ContextMenuShowsOnRequestAndOrdersTheLayers)
{
    frmImage &image = newImage();
    auto back = selectedLayer(image, {30, 20}, Qt::red);
    selectedLayer(image, {30, 20}, Qt::green);
    image.document().layers().SelectLayer(back);
    image.document().layersChanged(ImageDocument::layerArea(*back));

    QMenu *menu = contextMenu();
    ASSERT_NE(menu, nullptr);
    emit image.contextMenuRequested(image.mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    const auto item = [menu](const char *name) { return menu->findChild<QAction *>(QString::fromLatin1(name)); };
    EXPECT_FALSE(item("mnuContextBringToBack")->isEnabled());
    EXPECT_FALSE(item("mnuContextStepBack")->isEnabled());
    EXPECT_TRUE(item("mnuContextStepFront")->isEnabled());
    EXPECT_TRUE(item("mnuContextBringToFront")->isEnabled());
    EXPECT_TRUE(item("mnuContextCopy")->isEnabled());
    EXPECT_TRUE(item("mnuContextMerge")->isEnabled());

    item("mnuContextBringToFront")->trigger();
    menu->hide();
    EXPECT_EQ(back->getOrder(), 1);
    EXPECT_TRUE(item("mnuContextBringToBack")->isEnabled());
    EXPECT_FALSE(item("mnuContextBringToFront")->isEnabled());

    item("mnuContextSelectNone")->trigger();
    EXPECT_EQ(image.document().layers().count(), 1);
    EXPECT_FALSE(item("mnuContextCut")->isEnabled());
}

TEST_F(EditMenusTest, PasteAsNewImageOpensAWindowForTheTurnedLayer)
{
    frmImage &source = newImage();
    auto layer = selectedLayer(source, {100, 40}, Qt::red);
    menus->rotate90Cw->trigger(); // the selected layer turns, not the background
    EXPECT_EQ(source.document().size(), QSize(350, 400));
    menus->copy->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menus->pasteAsNewImage->isEnabled(); }));

    menus->pasteAsNewImage->trigger();
    ASSERT_EQ(window->documents().ImageCount(), 2);
    frmImage *pasted = window->documents().activeDocument();
    ASSERT_NE(pasted, &source);
    EXPECT_EQ(pasted->document().size(), QSize(40, 100));
    EXPECT_EQ(pasted->document().historyCount(), 1);
    const std::shared_ptr<Layer> clone = pasted->document().layers().selLayer();
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, layer);
    float x = 0;
    float y = 0;
    clone->getPosition(x, y);
    EXPECT_FLOAT_EQ(x, -30);
    EXPECT_FLOAT_EQ(y, 30);
    // All of the red layer shows on the white picture.
    const QImage flat = pasted->document().MergeAllLayers();
    EXPECT_EQ(flat.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(flat.pixel(39, 99), qRgb(255, 0, 0));
}

TEST_F(EditMenusTest, RotatingTheBackgroundRefitsTheWindowAsOneHistoryStep)
{
    frmImage &image = newImage();
    ASSERT_EQ(image.size(), QSize(370, 420));
    menus->rotate90Cw->trigger();
    EXPECT_EQ(image.document().size(), QSize(400, 350));
    EXPECT_EQ(image.document().historyCount(), 2);
    EXPECT_EQ(image.size(), QSize(420, 370));
    EXPECT_TRUE(menus->undo->isEnabled());
}

TEST_F(EditMenusTest, PasteThenCloseAsksToSave)
{
    const QString path = root.filePath(QStringLiteral("saved.png"));
    ASSERT_TRUE(solidPicture(60, 50, Qt::gray).save(path));
    frmImage *image = window->documents().openFile(path);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->document().AlreadySaved());
    QGuiApplication::clipboard()->setImage(solidPicture(8, 8, Qt::blue));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menus->paste->isEnabled(); }));

    menus->paste->trigger();
    ASSERT_EQ(image->document().layers().count(), 1);
    prompts.answers.push_back(PromptAnswer::Cancel);
    EXPECT_FALSE(image->parentWidget()->close());
    ASSERT_FALSE(prompts.messages.isEmpty());
    EXPECT_EQ(prompts.messages.last().text, frmImage::kSaveChangesText);
}

TEST_F(EditMenusTest, PasteFromFileButtonAsksForAPictureAndAddsItAsTheSelectedLayer)
{
    frmImage &image = newImage();
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 255, 0, 128));
    const QString path = root.filePath(QStringLiteral("half.png"));
    ASSERT_TRUE(picture.save(path));
    prompts.fileAnswers.push_back({true, path, 1});

    window->toolbars().button(QStringLiteral("PasteFromFile"))->trigger();
    EXPECT_EQ(window->tools().CurrentTool(), ToolSelection::kSelect);
    EXPECT_TRUE(window->toolbars().button(QStringLiteral("Pointer"))->isChecked());
    ASSERT_EQ(prompts.fileRequests.size(), 1);
    EXPECT_EQ(prompts.fileRequests[0].title, QStringLiteral("Open"));
    EXPECT_EQ(prompts.fileRequests[0].filter, OpenPictureFilter);
    EXPECT_EQ(prompts.fileRequests[0].filterIndex, 1);
    const std::shared_ptr<Layer> pasted = image.document().layers().selLayer();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(qAlpha(pasted->getPicture().pixel(5, 5)), 128);
    EXPECT_TRUE(menus->cut->isEnabled());

    // Cancelling the dialog adds nothing.
    window->toolbars().button(QStringLiteral("PasteFromFile"))->trigger();
    EXPECT_EQ(image.document().layers().count(), 1);
}

} // namespace
