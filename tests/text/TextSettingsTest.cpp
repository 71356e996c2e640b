#include "text/TextSettings.h"
#include "editor/ImageDocument.h"
#include "text/TextPath.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TextSettings sampleSettings()
{
    TextSettings settings;
    settings.text = QStringLiteral("Vantrel text");
    settings.fontFamily = QStringLiteral("Liberation Sans");
    settings.size = 24;
    return settings;
}

// Where the layer's turned rectangle shows, in image pixels.
QRectF shownBox(const FontLayer &layer)
{
    float width = 0, height = 0;
    layer.getDimensions(width, height);
    return layer.placement().mapRect(QRectF(0, 0, width, height));
}

bool nearTransform(const QTransform &a, const QTransform &b)
{
    return qAbs(a.m11() - b.m11()) < 1e-6 && qAbs(a.m12() - b.m12()) < 1e-6 && qAbs(a.m21() - b.m21()) < 1e-6 &&
           qAbs(a.m22() - b.m22()) < 1e-6 && qAbs(a.dx() - b.dx()) < 1e-6 && qAbs(a.dy() - b.dy()) < 1e-6;
}

struct DocumentFixture : ::testing::Test {
    QTemporaryDir work;
    ScriptedPrompts prompts;
    ImageDocument document{work.path(), prompts};
    DocumentFixture() { document.newPicture(QSize(300, 200), Qt::white); }
};

} // namespace

TEST(TextSettingsTest, SizeEntriesAndStylesFollowTheLists)
{
    EXPECT_EQ(sizeOfEntry(0), 2);
    EXPECT_EQ(sizeOfEntry(TextSettingRanges::kSizeEntries - 1), 74);
    EXPECT_EQ(entryOfSize(30), 14);
    EXPECT_EQ(entryOfSize(31), 14);
    EXPECT_EQ(entryOfSize(500), 36);
    EXPECT_EQ(textFontStyleNames().at(3), QStringLiteral("Bold Itallic"));
    TextSettings settings;
    for (int index = 0; index < 4; ++index) {
        settings.setFontStyleIndex(index);
        EXPECT_EQ(settings.fontStyleIndex(), index);
    }
    settings.setFontStyleIndex(2);
    EXPECT_TRUE(settings.font().italic());
    EXPECT_FALSE(settings.font().bold());
}

TEST(TextSettingsTest, NewTextStartsNormalBoldAtThirtyPointsAndKeepsTheRest)
{
    TextSettings previous = sampleSettings();
    previous.textStyle = FontLayer::Emboss;
    previous.size = 8;
    previous.setFontStyleIndex(2);
    previous.shadow = true;
    previous.shape.applyPreset(0);
    const TextSettings fresh = newTextSettings(previous);
    EXPECT_EQ(fresh.textStyle, FontLayer::Normal);
    EXPECT_EQ(fresh.size, 30);
    EXPECT_TRUE(fresh.bold);
    EXPECT_FALSE(fresh.italic);
    EXPECT_TRUE(fresh.shadow);
    EXPECT_EQ(fresh.shape, previous.shape);
    EXPECT_FALSE(TextSettings().canCommit());
}

TEST(TextSettingsTest, TheTurnedTextStartsAtTheVisibleTopLeft)
{
    struct Case {
        int rotation;
        QPoint scroll;
        double factor;
    };
    for (const Case &c : {Case{0, {0, 0}, 1}, Case{90, {0, 0}, 1}, Case{45, {200, 100}, 2}, Case{270, {30, 60}, 0.5}}) {
        SCOPED_TRACE(c.rotation);
        TextSettings settings = sampleSettings();
        settings.rotation = c.rotation;
        FontLayer layer;
        const QPointF topLeft = visibleTopLeft(c.scroll.x(), c.scroll.y(), c.factor);
        applyTextSettings(layer, settings, topLeft);
        const QRectF box = shownBox(layer);
        EXPECT_NEAR(box.left(), topLeft.x(), 1e-3);
        EXPECT_NEAR(box.top(), topLeft.y(), 1e-3);
    }

    // A quarter turn about the centre: the left edge moves in by (W - H) / 2.
    TextSettings settings = sampleSettings();
    settings.rotation = 90;
    FontLayer layer;
    applyTextSettings(layer, settings, {});
    float x = 0, y = 0, width = 0, height = 0;
    layer.getPosition(x, y);
    layer.getDimensions(width, height);
    EXPECT_EQ(QSize(int(width), int(height)), measureText(settings.font(), settings.text));
    ASSERT_GT(width, height);
    EXPECT_FLOAT_EQ(x, (height - width) / 2);
    EXPECT_FLOAT_EQ(y, (width - height) / 2);
}

TEST(TextSettingsTest, TheLayerKeepsTheStraightOutlineAndBendsItItself)
{
    TextSettings settings = sampleSettings();
    settings.shape.applyPreset(0);
    settings.shape.enabled = true;
    FontLayer layer;
    applyTextSettings(layer, settings, {});
    const QPainterPath straight = CreateTextPath(settings.font(), settings.text, TextAlignCentre);
    EXPECT_EQ(layer.TextPath, straight);
    EXPECT_EQ(layer.outline(), BuildTextPath(settings.font(), settings.text, settings.shape));
    EXPECT_NE(layer.outline(), straight);
}

TEST(TextSettingsTest, ShadowValuesStayWhenTheShadowIsSwitchedOff)
{
    FontLayer layer;
    layer.setShadowOffset(-7, 9);
    layer.setShadowStrength(99);
    layer.setShowShadow(true);
    TextSettings settings = sampleSettings();
    settings.shadow = false;
    applyTextSettings(layer, settings, {});
    float x = 0, y = 0;
    layer.getShadowOffset(x, y);
    EXPECT_FALSE(layer.getShowShadow());
    EXPECT_EQ(QPointF(x, y), QPointF(-7, 9));
    EXPECT_EQ(layer.getShadowStrength(), 99);
}

using TextCommitTest = DocumentFixture;

TEST_F(TextCommitTest, ANewTextGoesInFrontSelected)
{
    document.layers().AddLayer([] {
        auto other = std::make_shared<FontLayer>();
        other->setOrder(1);
        return other;
    }());
    TextSettings settings = sampleSettings();
    auto layer = commitTextSettings(document, nullptr, settings, settings, {10, 20});
    ASSERT_TRUE(layer);
    EXPECT_EQ(document.layers().selLayer(), layer);
    EXPECT_EQ(layer->getOrder(), 1);
    EXPECT_EQ(document.layers().count(), 2);
    EXPECT_TRUE(document.FaceChanged());
    EXPECT_FALSE(document.AlreadySaved());
}

TEST_F(TextCommitTest, EditingLoadsEverythingBackAndOkWithoutChangesChangesNothing)
{
    TextSettings settings = sampleSettings();
    settings.fillColour = qRgb(200, 10, 20);
    settings.fillAlpha = 120;
    settings.strokeColour = qRgb(1, 2, 3);
    settings.strokeAlpha = 33;
    settings.strokeWidth = 4;
    settings.textStyle = FontLayer::Raised;
    settings.rotation = 30;
    settings.shadow = true;
    settings.shadowX = -12;
    settings.shadowY = 17;
    settings.shadowStrength = 77;
    settings.shadowDirection = -45;
    settings.underline = true;
    settings.setFontStyleIndex(3);
    settings.shape.applyPreset(2);
    settings.shape.lineType = ShapeLineType::Curve;
    settings.shape.line.insertPoint(40, ShapeLineType::Curve);
    settings.shape.enabled = true;
    auto layer = commitTextSettings(document, nullptr, settings, settings, {});
    ASSERT_TRUE(layer);

    const TextSettings loaded = settingsOfLayer(*layer);
    EXPECT_EQ(loaded, settings);

    // Moved since, and the document saved-state reset: an unchanged OK leaves both.
    layer->setPosition(123, 45);
    document.setFaceChanged(false);
    const QPainterPath path = layer->TextPath;
    EXPECT_EQ(commitTextSettings(document, layer, loaded, loaded, {0, 0}), nullptr);
    float x = 0, y = 0;
    layer->getPosition(x, y);
    EXPECT_EQ(QPointF(x, y), QPointF(123, 45));
    EXPECT_FALSE(document.FaceChanged());
    EXPECT_EQ(layer->TextPath, path);

    // A change is applied to the same layer, moved to the visible top-left.
    TextSettings changed = loaded;
    changed.text = QStringLiteral("Other");
    EXPECT_EQ(commitTextSettings(document, layer, changed, loaded, {0, 0}), layer);
    EXPECT_EQ(document.layers().count(), 1);
    EXPECT_EQ(layer->getText(), QStringLiteral("Other"));
    EXPECT_EQ(settingsOfLayer(*layer).shape, settings.shape);
    EXPECT_NEAR(shownBox(*layer).left(), 0, 1e-3);
    EXPECT_TRUE(document.FaceChanged());
}

TEST(TextSettingsTest, MenuTurnsSurviveTheNextEdit)
{
    struct Case {
        int rotation;
        std::vector<LayerTurn> turns;
        int shownRotation;
    };
    const std::vector<Case> cases{
        {30, {}, 30},
        {30, {LayerTurn::Clockwise}, 120},
        {30, {LayerTurn::Anticlockwise}, 300},
        {300, {LayerTurn::Clockwise}, 30},
        {30, {LayerTurn::FlipHorizontal}, 30},
        {30, {LayerTurn::FlipHorizontal, LayerTurn::Clockwise}, 300},
        {30, {LayerTurn::FlipVertical, LayerTurn::Anticlockwise}, 120},
        {45, {LayerTurn::FlipVertical, LayerTurn::FlipHorizontal, LayerTurn::Clockwise}, 315},
        {360, {}, 360},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rotation * 100 + int(c.turns.size()));
        TextSettings settings = sampleSettings();
        settings.rotation = c.rotation;
        FontLayer layer;
        applyTextSettings(layer, settings, {});
        for (LayerTurn turn : c.turns)
            turnLayer(layer, turn);
        const QTransform turned = *layer.getTransform();

        TextSettings loaded = settingsOfLayer(layer);
        // With a single flip, a half turn more and the other flip show the same: either will do.
        if (turned.determinant() < 0)
            EXPECT_EQ(loaded.rotation % 180, c.shownRotation % 180);
        else
            EXPECT_EQ(loaded.rotation, c.shownRotation);
        loaded.text = QStringLiteral("Edited");
        applyTextSettings(layer, loaded, {});
        EXPECT_TRUE(nearTransform(*layer.getTransform(), turned));

        // Turning in the dialog turns the flipped text further the same way.
        const int shown = loaded.rotation;
        loaded.rotation = (shown + 10) % 360;
        applyTextSettings(layer, loaded, {});
        const QTransform expected =
            QTransform().rotate(loaded.rotation) * QTransform().rotate(shown).inverted() * turned;
        EXPECT_TRUE(nearTransform(*layer.getTransform(), expected));
    }
}
