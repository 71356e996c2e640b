// The text dialog from the real main window: the image toolbar's Text button and a double
// click on a selected text layer.
#include "MainWindowFixture.h"

#include "app/DocumentWorkspace.h"
#include "app/frame/MainToolbars.h"
#include "app/frame/ToolSelection.h"
#include "editor/ImageDocument.h"
#include "editor/RasterLayer.h"
#include "editor/widgets/frmImage.h"
#include "text/FontLayer.h"
#include "text/widgets/frmText.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {

class TextDialogWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        openWindow();
    }

    void TearDown() override
    {
        for (int i = 0; i < 10; ++i)
            prompts.answers.push_back(PromptAnswer::No);
    }

    // Once the dialog is up modally: optionally type text, then press the named button.
    // Without a dialog up (the timer comes from the next event loop) it does nothing.
    void answerDialog(const QString &buttonName, const QString &text = {})
    {
        QTimer::singleShot(0, window.get(), [this, buttonName, text] {
            auto *dialog = qobject_cast<frmText *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++dialogsShown;
            if (!text.isNull())
                dialog->findChild<QLineEdit *>(QStringLiteral("rtftext"))->setText(text);
            dialog->findChild<QPushButton *>(buttonName)->click();
        });
    }

    int dialogsShown = 0;
};

} // namespace

TEST_F(TextDialogWindowTest, TheTextButtonAddsATextLayerThenSelectIsCurrent)
{
    frmImage *image = window->documents().newImage({600, 500}, Qt::white);
    ASSERT_NE(image, nullptr);
    QAction *text = window->toolbars().button(QStringLiteral("Text"));
    ASSERT_TRUE(text->isEnabled());

    answerDialog(QStringLiteral("Command2"), QStringLiteral("Hello"));
    text->trigger();
    EXPECT_EQ(dialogsShown, 1);
    ImageDocument &document = image->document();
    ASSERT_EQ(document.layers().count(), 1);
    const auto layer = document.layers().selLayer();
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->kind(), LayerKind::Text);
    EXPECT_EQ(static_cast<FontLayer &>(*layer).getText(), QStringLiteral("Hello"));
    EXPECT_EQ(window->tools().CurrentTool(), ToolSelection::kSelect);
    EXPECT_TRUE(window->toolbars().button(QStringLiteral("Select"))->isChecked());

    // Cancel adds nothing, and Select is still current.
    answerDialog(QStringLiteral("Command3"));
    text->trigger();
    EXPECT_EQ(dialogsShown, 2);
    EXPECT_EQ(document.layers().count(), 1);
    EXPECT_EQ(window->tools().CurrentTool(), ToolSelection::kSelect);
}

TEST_F(TextDialogWindowTest, DoubleClickEditsTheSelectedTextLayerOnly)
{
    frmImage *image = window->documents().newImage({600, 500}, Qt::white);
    ASSERT_NE(image, nullptr);
    ImageDocument &document = image->document();
    QWidget &canvas = image->canvas();

    // Nothing selected: no dialog (one would be cancelled and counted).
    answerDialog(QStringLiteral("Command3"));
    QTest::mouseDClick(&canvas, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogsShown, 0);

    auto layer = std::make_shared<FontLayer>();
    layer->setText(QStringLiteral("Old"));
    layer->setFont(QFont(QStringLiteral("Liberation Sans"), 20));
    layer->setDimensions(60, 30);
    layer->setOrder(1);
    document.layers().AddLayer(layer);
    document.layers().SelectLayer(layer);
    document.layersChanged(ImageDocument::layerArea(*layer));

    answerDialog(QStringLiteral("Command2"), QStringLiteral("New"));
    QTest::mouseDClick(&canvas, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(layer->getText(), QStringLiteral("New"));
    EXPECT_EQ(document.layers().count(), 1);

    // A selected picture layer is not for the text dialog.
    auto picture = std::make_shared<RasterLayer>();
    picture->setDimensions(10, 10);
    picture->setOrder(1);
    document.layers().AddLayer(picture);
    document.layers().SelectLayer(picture);
    answerDialog(QStringLiteral("Command3"));
    QTest::mouseDClick(&canvas, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogsShown, 1);
}
