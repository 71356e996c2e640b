/*
 * Drives the text dialog as a user would, finding its widgets by object name and answering its
 * colour prompts and messages through ScriptedPrompts. The checks cover each slider's range and
 * start value, its value box, the reset buttons, the OK button's dependence on text, the live
 * preview and the shape editor's point commands. The last test runs insertText and editText, which
 * show the dialog modally. answerWith must be called first, so that its zero-delay timer runs
 * inside that modal loop, sets the controls and closes the dialog with a button. The dialog's
 * state carries over between those modal runs, and the test relies on that order.
 */
#include "text/widgets/frmText.h"
#include "editor/ImageDocument.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// prompts is declared before dialog because members are built in declaration order, and the dialog
// is constructed with prompts.
struct TextDialogFixture : ::testing::Test {
    ScriptedPrompts prompts;
    frmText dialog{prompts};

    // Throws with the widget's name instead of returning null, so a renamed widget fails the test
    // with that name.
    template <typename T> T &child(const QString &name)
    {
        T *found = dialog.findChild<T *>(name);
        if (!found)
            throw std::runtime_error(name.toStdString());
        return *found;
    }
    QSlider &slider(const QString &name) { return child<QSlider>(name); }
    QPushButton &button(const QString &name) { return child<QPushButton>(name); }
    // Clears the "rtftext" box and types real key clicks, so the dialog reacts as it would to
    // typing.
    void typeText(const QString &text)
    {
        auto &box = child<QLineEdit>(QStringLiteral("rtftext"));
        box.clear();
        QTest::keyClicks(&box, text);
    }
    // Runs once the dialog is up modally, then presses the named button.
    void answerWith(const QString &buttonName, std::function<void()> before = {})
    {
        QTimer::singleShot(0, &dialog, [this, buttonName, before] {
            ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
            if (before)
                before();
            button(buttonName).click();
        });
    }
};

} // namespace

// Names are used exactly as they stand, "sl_StrokeWidth" included. Each slider has a line edit
// named after it plus "_Value", which must show the same start value.
TEST_F(TextDialogFixture, ControlsHaveTheirRangesDefaultsAndCaptions)
{
    struct Case {
        const char *name;
        int minimum, maximum, value;
    };
    for (const Case &c : {Case{"Sl_FontAlpha", 0, 255, 255}, Case{"Sl_StrokeAlpha", 0, 255, 255},
                          Case{"Sl_Rotation", 0, 360, 0}, Case{"sl_StrokeWidth", 0, 150, 1},
                          Case{"Sl_ShadowX", -200, 200, 5}, Case{"Sl_ShadowY", -200, 200, 5},
                          Case{"Sl_Shadow", 0, 255, 50}, Case{"Sl_ShadowDir", -90, 90, 0},
                          Case{"Sl_Cursor", 0, 150, 0}, Case{"Sl_PointX", 1, 149, 1}, Case{"Sl_PointY", -50, 50, 0},
                          Case{"Sl_ControlY", -150, 150, 0}}) {
        SCOPED_TRACE(c.name);
        const QSlider &s = slider(QString::fromLatin1(c.name));
        EXPECT_EQ(s.minimum(), c.minimum);
        EXPECT_EQ(s.maximum(), c.maximum);
        EXPECT_EQ(s.value(), c.value);
        EXPECT_EQ(child<QLineEdit>(QString::fromLatin1(c.name) + QStringLiteral("_Value")).text(),
                  QString::number(c.value));
    }
    // The eight reset buttons Cmd_Default_0 to Cmd_Default_7 carry these captions in this order.
    const QStringList captions{"Fill Transparency", "Stroke Transparency", "Font orientation", "Offset X:",
                               "Offset Y:",         "Strength",            "Direction",        "Stroke Width"};
    for (int index = 0; index < 8; ++index)
        EXPECT_EQ(button(QStringLiteral("Cmd_Default_%1").arg(index)).text(), captions[index]);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Insert Text"));
    const auto &styles = child<QComboBox>(QStringLiteral("ComboStyle"));
    // The style list's third entry is matched with its spelling as it stands. The size list has 37
    // entries, ends at 74 and starts at 30.
    EXPECT_EQ(styles.itemText(2), QStringLiteral("Itallic"));
    EXPECT_EQ(styles.currentText(), QStringLiteral("Bold"));
    const auto &sizes = child<QComboBox>(QStringLiteral("ComboSize"));
    EXPECT_EQ(sizes.count(), 37);
    EXPECT_EQ(sizes.itemText(36), QStringLiteral("74"));
    EXPECT_EQ(sizes.currentText(), QStringLiteral("30"));
    // Slot 0 is selected: the start point's control sits 50 to its right.
    EXPECT_EQ(slider(QStringLiteral("Sl_ControlX")).value(), 50);
    // The font list must be sorted without regard to case, and the settings start with its first
    // family. The fill colour starts as qRgb(0, 0, 128).
    const auto &fonts = child<QComboBox>(QStringLiteral("ComboFont"));
    ASSERT_GT(fonts.count(), 0);
    for (int index = 1; index < fonts.count(); ++index)
        EXPECT_LE(fonts.itemText(index - 1).compare(fonts.itemText(index), Qt::CaseInsensitive), 0);
    EXPECT_EQ(dialog.settings().fontFamily, fonts.itemText(0));
    EXPECT_EQ(dialog.settings().fillColour, qRgb(0, 0, 128));
}

// The second size entry is 4 and the fourth style entry sets both bold and italic.
TEST_F(TextDialogFixture, ControlsChangeTheSettings)
{
    child<QComboBox>(QStringLiteral("ComboSize")).setCurrentIndex(1);
    EXPECT_EQ(dialog.settings().size, 4);
    EXPECT_EQ(dialog.settings().font().pointSize(), 4);
    child<QComboBox>(QStringLiteral("ComboStyle")).setCurrentIndex(3);
    EXPECT_TRUE(dialog.settings().bold && dialog.settings().italic);

    // Resets: rotation to its minimum, the others to their start values.
    struct Reset {
        int button;
        const char *name;
        int moved, back;
    };
    for (const Reset &r : {Reset{0, "Sl_FontAlpha", 10, 255}, Reset{2, "Sl_Rotation", 200, 0},
                           Reset{3, "Sl_ShadowX", -100, 5}, Reset{5, "Sl_Shadow", 3, 50},
                           Reset{7, "sl_StrokeWidth", 90, 1}}) {
        SCOPED_TRACE(r.name);
        slider(QString::fromLatin1(r.name)).setValue(r.moved);
        button(QStringLiteral("Cmd_Default_%1").arg(r.button)).click();
        EXPECT_EQ(slider(QString::fromLatin1(r.name)).value(), r.back);
    }

    // A value box takes what its slider can, and ignores the rest.
    dialog.show();
    auto &box = child<QLineEdit>(QStringLiteral("Sl_ShadowDir_Value"));
    box.clear();
    QTest::keyClicks(&box, QStringLiteral("-45"));
    EXPECT_EQ(dialog.settings().shadowDirection, -45);
    box.clear();
    QTest::keyClicks(&box, QStringLiteral("120"));
    EXPECT_EQ(slider(QStringLiteral("Sl_ShadowDir")).value(), 12);
    QTest::keyClicks(&box, QStringLiteral("x"));
    EXPECT_EQ(box.text(), QStringLiteral("120"));

    // A swatch takes the chosen colour; a cancelled choice leaves it.
    prompts.colourAnswers = {QColor(Qt::red), std::nullopt};
    QWidget &swatch = child<QWidget>(QStringLiteral("picFontcol"));
    QTest::mouseClick(&swatch, Qt::LeftButton);
    EXPECT_EQ(dialog.settings().fillColour, qRgb(255, 0, 0));
    QTest::mouseClick(&swatch, Qt::LeftButton);
    EXPECT_EQ(dialog.settings().fillColour, qRgb(255, 0, 0));
    EXPECT_EQ(prompts.colourRequests, 2);
    dialog.hide();
}

// Command2 is the OK button, and it is enabled only while there is text.
TEST_F(TextDialogFixture, OkNeedsTextAndThePreviewShowsIt)
{
    EXPECT_FALSE(button(QStringLiteral("Command2")).isEnabled());
    dialog.resize(900, 700);
    dialog.show();
    const QImage blank = dialog.previewPicture();
    typeText(QStringLiteral("Hello"));
    EXPECT_TRUE(button(QStringLiteral("Command2")).isEnabled());
    // Lets any queued preview update run before the picture is compared with the blank one.
    QCoreApplication::processEvents();
    EXPECT_NE(dialog.previewPicture(), blank);
    typeText(QString());
    EXPECT_FALSE(button(QStringLiteral("Command2")).isEnabled());
    dialog.hide();
}

// The cursor starts at slot 0, the start point, so the button deletes there. That gives one
// warning message and leaves the shape as it was.
TEST_F(TextDialogFixture, TheShapeEditorInsertsAndDeletesPoints)
{
    const TextShape before = dialog.settings().shape;
    button(QStringLiteral("Cmd_InsertDeletePoint")).click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Can't delete start/end points."));
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Warning);
    EXPECT_EQ(dialog.settings().shape, before);

    auto &presets = child<QComboBox>(QStringLiteral("Cmb_Shapes"));
    presets.setCurrentIndex(0);
    // setCurrentIndex alone does not emit activated in Qt, so the signal is raised by hand to
    // apply preset 0 as a user choice would.
    Q_EMIT presets.activated(0);
    slider(QStringLiteral("Sl_Cursor")).setValue(75);
    QPushButton &insertDelete = button(QStringLiteral("Cmd_InsertDeletePoint"));
    EXPECT_EQ(insertDelete.text(), QStringLiteral("Insert point"));
    insertDelete.click();
    const ShapeSlot &slot = dialog.settings().shape.line.slot(75);
    EXPECT_TRUE(slot.exists);
    EXPECT_FLOAT_EQ(slot.x, 75);
    EXPECT_NEAR(slot.y, 31.25, 1e-3);
    // The point slider shows the point's y less 50: 31.25 - 50 = -18.75, which rounds to -19.
    EXPECT_EQ(insertDelete.text(), QStringLiteral("Delete point"));
    EXPECT_EQ(slider(QStringLiteral("Sl_PointY")).value(), -19);

    // The point sliders move the selected point; "<" and ">" jump between points.
    slider(QStringLiteral("Sl_PointX")).setValue(80);
    EXPECT_FLOAT_EQ(dialog.settings().shape.line.slot(75).x, 80);
    button(QStringLiteral("Cmd_Next")).click();
    EXPECT_EQ(slider(QStringLiteral("Sl_Cursor")).value(), 150);
    button(QStringLiteral("Cmd_Previous")).click();
    EXPECT_EQ(slider(QStringLiteral("Sl_Cursor")).value(), 75);
    insertDelete.click();
    EXPECT_FALSE(dialog.settings().shape.line.slot(75).exists);
    EXPECT_EQ(prompts.messages.size(), 1);
}

// Shadow is switched on through the "checked" property. After OK, insertText returns the new
// layer, which the document selects and which carries the text and shadow settings; the dialog is
// then hidden.
TEST_F(TextDialogFixture, OkAddsALayerEditingReloadsItAndCancelChangesNothing)
{
    QTemporaryDir work;
    ImageDocument document(work.path(), prompts);
    document.newPicture(QSize(400, 300), Qt::white);

    answerWith(QStringLiteral("Command2"), [this] {
        typeText(QStringLiteral("Box"));
        child<QWidget>(QStringLiteral("Chk_Shadow")).setProperty("checked", true);
        slider(QStringLiteral("Sl_Shadow")).setValue(90);
    });
    const auto layer = dialog.insertText(document, {20, 10});
    ASSERT_TRUE(layer);
    EXPECT_EQ(document.layers().selLayer(), layer);
    EXPECT_EQ(layer->getText(), QStringLiteral("Box"));
    EXPECT_TRUE(layer->getShowShadow());
    EXPECT_EQ(layer->getShadowStrength(), 90);
    EXPECT_FALSE(dialog.isVisible());

    // Edited elsewhere meanwhile: the dialog shows the layer's values, not its own.
    slider(QStringLiteral("Sl_Shadow")).setValue(10);
    layer->setPosition(200, 100);
    answerWith(QStringLiteral("Command3"), [this] {
        EXPECT_EQ(slider(QStringLiteral("Sl_Shadow")).value(), 90);
        EXPECT_EQ(dialog.ModifyLayer() != nullptr, true);
        typeText(QStringLiteral("Changed"));
    });
    EXPECT_EQ(dialog.editText(document, layer, {0, 0}), nullptr);
    EXPECT_EQ(layer->getText(), QStringLiteral("Box"));
    EXPECT_EQ(dialog.ModifyLayer(), nullptr);

    // Pressing OK without changes also returns null, and the point given to editText does not move
    // the layer.
    answerWith(QStringLiteral("Command2"));
    EXPECT_EQ(dialog.editText(document, layer, {0, 0}), nullptr);
    float x = 0, y = 0;
    layer->getPosition(x, y);
    EXPECT_EQ(QPointF(x, y), QPointF(200, 100));

    // A new text starts from the dialog as left, with the style and size reset.
    answerWith(QStringLiteral("Command3"), [this] {
        EXPECT_EQ(dialog.settings().text, QStringLiteral("Box"));
        EXPECT_EQ(dialog.settings().size, 30);
    });
    EXPECT_EQ(dialog.insertText(document, {}), nullptr);
    EXPECT_EQ(document.layers().count(), 1);
}
