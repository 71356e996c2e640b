#include "text/FontLayer.h"
#include "text/TextPath.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <functional>

namespace {

QFont sansFont(int points, bool bold = true)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// A text layer at (0, 0), 100 x 100, 40 pt, whose outline is a rectangle: x from -w/2 to
// w/2, y from 0 to 40. Drawn, it lands at (50 - w/2, 30) to (50 + w/2, 70).
std::shared_ptr<FontLayer> boxTextLayer(qreal boxWidth = 40)
{
    auto layer = std::make_shared<FontLayer>();
    layer->setDimensions(100, 100);
    layer->setFont(sansFont(40));
    layer->TextPath.addRect(-boxWidth / 2, 0, boxWidth, 40);
    layer->TextStyle = FontLayer::Normal;
    layer->setStrokeWidth(0);
    layer->setShowShadow(false);
    layer->setColorARGB(0xFF808080);
    return layer;
}

QImage drawn(const Layer &layer, QColor background = QColor(128, 128, 128), bool render = false)
{
    QImage target = solidPicture(100, 100, background);
    QPainter painter(&target);
    if (render)
        layer.Render(painter);
    else
        layer.Draw(painter);
    return target;
}

double averageGrey(const QImage &picture, const QRect &area)
{
    return qGray(averageColour(picture, area).rgb());
}

bool identicalElements(const QPainterPath &a, const QPainterPath &b)
{
    if (a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element p = a.elementAt(i), q = b.elementAt(i);
        if (p.x != q.x || p.y != q.y || p.type != q.type)
            return false;
    }
    return true;
}

} // namespace

TEST(CreateTextPath, PlacesTheLineByAlignment)
{
    const QFont font = sansFont(40);
    const QRectF centred = CreateTextPath(font, QStringLiteral("HOH"), TextAlignCentre).boundingRect();
    EXPECT_NEAR(centred.center().x(), 0, 1);
    EXPECT_GE(centred.top(), 0);
    // 40 pt is used as a 40-pixel em: capitals are about three quarters of it.
    EXPECT_NEAR(centred.height(), 40 * 0.73, 3);

    const QRectF near = CreateTextPath(font, QStringLiteral("HOH"), TextAlignNear).boundingRect();
    const QRectF far = CreateTextPath(font, QStringLiteral("HOH"), TextAlignFar).boundingRect();
    EXPECT_NEAR(near.left(), 3, 3);        // the H's side bearing
    EXPECT_NEAR(far.right(), -3, 3);
    EXPECT_NEAR(near.width(), centred.width(), 0.01);
    EXPECT_EQ(CreateTextPath(font, QStringLiteral("HOH"), TextAlignCentre).fillRule(), Qt::OddEvenFill);
    EXPECT_TRUE(CreateTextPath(font, QString(), TextAlignCentre).isEmpty());
}

TEST(CreateTextPath, KeepsTheFontsStyles)
{
    const QString text = QStringLiteral("Hello");
    const QPainterPath plain = CreateTextPath(sansFont(30, false), text, TextAlignCentre);
    const struct {
        const char *what;
        std::function<void(QFont &)> change;
        std::function<bool(const QPainterPath &)> shows;
    } cases[] = {
        {"bold", [](QFont &f) { f.setBold(true); },
         [&](const QPainterPath &p) { return p.boundingRect().width() > plain.boundingRect().width() + 1; }},
        {"italic", [](QFont &f) { f.setItalic(true); }, [&](const QPainterPath &p) { return !identicalElements(p, plain); }},
        {"underline", [](QFont &f) { f.setUnderline(true); },
         [&](const QPainterPath &p) { return p.boundingRect().bottom() > plain.boundingRect().bottom() + 1; }},
        {"strikethrough", [](QFont &f) { f.setStrikeOut(true); },
         [&](const QPainterPath &p) {
             // A bar across the letters: more outline, same top and bottom.
             return p.elementCount() > plain.elementCount() && p.boundingRect().width() > plain.boundingRect().width() &&
                    qFuzzyCompare(p.boundingRect().bottom(), plain.boundingRect().bottom());
         }},
    };
    for (const auto &c : cases) {
        QFont font = sansFont(30, false);
        c.change(font);
        EXPECT_TRUE(c.shows(CreateTextPath(font, text, TextAlignCentre))) << c.what;
    }
}

TEST(TextMeasure, UsesPointsAt96Dpi)
{
    const QSize one = measureText(sansFont(30), QStringLiteral("HOH"));
    const QSize two = measureText(sansFont(30), QStringLiteral("HOHHOH"));
    EXPECT_NEAR(two.width(), 2 * one.width(), 1);
    EXPECT_NEAR(one.height(), 40 * 1.15, 2); // 30 pt = 40 px; the line is about 1.15 em
}

TEST(FontLayer, NormalTextOnlyBlendsTheFillIntoTheBackground)
{
    const auto layer = std::make_shared<FontLayer>();
    layer->setFont(sansFont(40));
    layer->TextPath = CreateTextPath(layer->getFont(), QStringLiteral("HOH"), TextAlignCentre);
    layer->setDimensions(100, 60);
    layer->setPosition(0, 20);
    layer->TextStyle = FontLayer::Normal;
    layer->setStrokeWidth(0);
    layer->setStrokeColor(0xFF00FF00);
    layer->setShowShadow(false);
    layer->setShadowStrength(255);
    layer->setColorARGB(0xFFC81E00);

    const QImage result = drawn(*layer);
    int full = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const QRgb p = result.pixel(x, y);
            const double a = (qRed(p) - 128) / double(200 - 128);
            ASSERT_GE(a, -0.03) << x << "," << y;
            ASSERT_NEAR(qGreen(p), 128 + a * (30 - 128), 3) << x << "," << y;
            ASSERT_NEAR(qBlue(p), 128 + a * (0 - 128), 3) << x << "," << y;
            full += a > 0.98 ? 1 : 0;
        }
    EXPECT_GT(full, 200);
}

TEST(FontLayer, RaisedAndEmbossRims)
{
    const struct {
        int style;
        bool brightAboveLeft;
    } cases[] = {{FontLayer::Raised, true}, {FontLayer::Emboss, false}};
    for (const auto &c : cases) {
        const auto layer = boxTextLayer(); // grey box at (30, 30)-(70, 70) on grey
        layer->TextStyle = c.style;
        const QImage result = drawn(*layer);
        const double above = averageGrey(result, QRect(35, 28, 30, 2));
        const double left = averageGrey(result, QRect(28, 35, 2, 30));
        const double below = averageGrey(result, QRect(35, 70, 30, 2));
        const double right = averageGrey(result, QRect(70, 35, 2, 30));
        const double lit = c.brightAboveLeft ? std::min(above, left) : std::min(below, right);
        const double unlit = c.brightAboveLeft ? std::max(below, right) : std::max(above, left);
        EXPECT_GT(lit, 128 + 15) << c.style;
        EXPECT_NEAR(unlit, 128, 2) << c.style;
        EXPECT_NEAR(averageGrey(result, QRect(35, 35, 30, 30)), 128, 1) << c.style;
    }
}

TEST(FontLayer, Shadow)
{
    // Shadow only: a 4-pixel-wide bar, no fill, no stroke.
    const auto shadowOnly = [](int direction, int strength, bool show) {
        const auto layer = boxTextLayer(4);
        layer->setColorARGB(0x00000000);
        layer->setShowShadow(show);
        layer->setShadowStrength(strength);
        layer->setShadowDirection(direction);
        layer->setShadowOffset(0, 0);
        return drawn(*layer, Qt::white);
    };
    const auto leftEdge = [](const QImage &picture, int row) {
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, row)) < 250)
                return x;
        return -1;
    };
    const QImage upright = shadowOnly(0, 255, true);
    EXPECT_EQ(leftEdge(upright, 35), 48);
    EXPECT_EQ(leftEdge(upright, 55), 48);
    EXPECT_EQ(upright.pixel(49, 40), qRgb(100, 100, 100));

    const QImage slanted = shadowOnly(90, 255, true); // one pixel sideways per row
    EXPECT_NEAR(leftEdge(slanted, 55) - leftEdge(slanted, 35), 20, 1);
    EXPECT_NEAR(leftEdge(slanted, 35), 48 + 5, 1);

    const QImage halfSlant = shadowOnly(-45, 255, true);
    EXPECT_NEAR(leftEdge(halfSlant, 55) - leftEdge(halfSlant, 35), -10, 1);

    EXPECT_EQ(shadowOnly(0, 0, true), shadowOnly(0, 0, false)); // strength 0: nothing to see
    EXPECT_EQ(shadowOnly(0, 0, false), solidPicture(100, 100, Qt::white));
}

TEST(FontLayer, HitTestsTheTurnedRectangle)
{
    const struct {
        float x, y;
        bool turned;
        bool hit;
    } cases[] = {
        {50, 50, true, true}, {5, 5, true, false}, {5, 5, false, true}, {50, 50, false, false}, {55, 15, true, true},
    };
    for (const auto &c : cases) {
        FontLayer layer;
        layer.setDimensions(100, 20);
        if (c.turned)
            layer.setTransform(QTransform().rotate(90));
        EXPECT_EQ(layer.TestCollision(c.x, c.y), c.hit) << c.x << "," << c.y << (c.turned ? " turned" : "");
        EXPECT_EQ(layer.GetLocation(c.x, c.y), c.hit ? 1 : 0);
    }
}

TEST(FontLayer, DragMovesOnlyAndCloneMovesAlone)
{
    const auto layer = boxTextLayer();
    layer->TextStyle = FontLayer::Emboss;
    layer->setRotation(30);
    layer->setTransform(QTransform().rotate(30));
    layer->setText(QStringLiteral("HOH"));
    layer->setShowShadow(true);
    layer->setShadowOffset(3, 4);

    const auto copy = std::dynamic_pointer_cast<FontLayer>(layer->Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->kind(), LayerKind::Text);
    EXPECT_EQ(copy->TextStyle, FontLayer::Emboss);
    EXPECT_EQ(copy->getRotation(), 30);
    EXPECT_EQ(copy->getText(), QStringLiteral("HOH"));
    EXPECT_TRUE(copy->getShowShadow());
    EXPECT_TRUE(identicalElements(copy->TextPath, layer->TextPath));
    EXPECT_EQ(drawn(*copy), drawn(*layer));
    EXPECT_FALSE(copy->getClipPath());

    // A press on a corner of the frame moves too: no resizing.
    copy->MouseDown(LeftButton, 50, 50);
    EXPECT_TRUE(copy->Selected);
    copy->MouseMove(LeftButton, 60, 45);
    copy->MouseMove(LeftButton, 62, 47);
    copy->MouseUp(LeftButton, 62, 47);
    float x = 0, y = 0, w = 0, h = 0;
    copy->getPosition(x, y);
    copy->getDimensions(w, h);
    EXPECT_EQ(QRectF(x, y, w, h), QRectF(12, -3, 100, 100));
    layer->getPosition(x, y);
    EXPECT_EQ(QPointF(x, y), QPointF(0, 0));
}

TEST(FontLayer, HitTestsAndDrawingLeaveThePathAlone)
{
    const auto layer = std::make_shared<FontLayer>();
    layer->setFont(sansFont(30));
    layer->TextPath = CreateTextPath(layer->getFont(), QStringLiteral("Path"), TextAlignCentre);
    layer->setDimensions(80, 40);
    layer->setPosition(7.25f, 3.5f);
    layer->TextStyle = FontLayer::Raised;
    layer->setShowShadow(true);
    const QPainterPath before = layer->TextPath;
    QImage target(100, 100, QImage::Format_ARGB32);
    QPainter painter(&target);
    for (int i = 0; i < 50; ++i) {
        layer->TestCollision(float(i), float(i));
        layer->GetLocation(float(i), 10);
        layer->Draw(painter);
        layer->Render(painter);
    }
    EXPECT_TRUE(identicalElements(layer->TextPath, before));
}

TEST(FontLayer, RedrawAfterAChangeMatchesAFreshLayer)
{
    const struct {
        const char *what;
        std::function<void(FontLayer &)> change;
    } cases[] = {
        {"nothing", [](FontLayer &) {}},
        {"moved by whole pixels", [](FontLayer &l) { l.setPosition(7, -4); }},
        {"moved by half a pixel", [](FontLayer &l) { l.setPosition(0.5f, 0); }},
        {"moved far off and partly out", [](FontLayer &l) { l.setPosition(-60, 40); }},
        {"fill colour", [](FontLayer &l) { l.setColorARGB(0xFF2040C0); }},
        {"turned", [](FontLayer &l) { l.setTransform(QTransform().rotate(15)); }},
        {"style", [](FontLayer &l) { l.TextStyle = FontLayer::Raised; }},
        {"stroke", [](FontLayer &l) { l.setStrokeWidth(3); }},
        {"shadow", [](FontLayer &l) { l.setShowShadow(true); l.setShadowStrength(120); }},
        {"outline", [](FontLayer &l) { l.TextPath = CreateTextPath(l.getFont(), QStringLiteral("XY"), TextAlignCentre); }},
    };
    for (const auto &c : cases) {
        const auto layer = std::make_shared<FontLayer>();
        layer->setFont(sansFont(30));
        layer->TextPath = CreateTextPath(layer->getFont(), QStringLiteral("Cache"), TextAlignCentre);
        layer->setDimensions(90, 40);
        layer->setColorARGB(0xC0E04000);
        drawn(*layer); // fills the cache
        c.change(*layer);
        const QImage again = drawn(*layer);
        EXPECT_EQ(again, drawn(*layer->Clone())) << c.what;
    }
    // Under a zoomed view as well.
    const auto layer = boxTextLayer(10);
    QImage zoomed(100, 100, QImage::Format_ARGB32);
    zoomed.fill(Qt::white);
    QPainter painter(&zoomed);
    painter.scale(0.5, 0.5);
    layer->Draw(painter);
    painter.end();
    EXPECT_EQ(zoomed.pixel(25, 20), qRgb(128, 128, 128));
    EXPECT_EQ(zoomed.pixel(25, 10), qRgb(255, 255, 255));
}

TEST(FontLayer, RenderAddsTheFrameAndHandles)
{
    const auto layer = boxTextLayer();
    layer->setPosition(10, 10);
    layer->setDimensions(80, 80);
    const QImage background = solidPicture(100, 100, QColor(128, 128, 128));
    const QImage plain = drawn(*layer);
    const QImage framed = drawn(*layer, QColor(128, 128, 128), true);
    EXPECT_EQ(plain.pixel(50, 10), background.pixel(50, 10));
    EXPECT_NE(framed.pixel(50, 10), background.pixel(50, 10)); // a frame pixel black or white
    EXPECT_EQ(framed.pixel(8, 8), background.pixel(8, 8));
    layer->Selected = true;
    EXPECT_NE(drawn(*layer, QColor(128, 128, 128), true).pixel(8, 8), background.pixel(8, 8));
    EXPECT_EQ(drawn(*layer), plain);
}

TEST(FontLayer, DrawKeepsToTheCallersClipAndOpacity)
{
    const auto layer = boxTextLayer(60); // (20, 30) to (80, 70)
    layer->setColorARGB(0xFF000000);
    layer->setShowShadow(true); // grey right under the black fill
    layer->setShadowOffset(0, 0);
    layer->setShadowStrength(255);
    for (const qreal opacity : {1.0, 0.5}) {
        QImage target = solidPicture(100, 100, Qt::white);
        QPainter painter(&target);
        painter.setClipRect(QRect(0, 0, 50, 100));
        painter.setOpacity(opacity);
        layer->Draw(painter);
        layer->Draw(painter); // again, from the cache where there is one
        painter.end();
        EXPECT_EQ(target.pixel(60, 50), qRgb(255, 255, 255)) << opacity;
        // At half opacity each part blends on its own: grey, then black, twice over white.
        const int expected = opacity == 1.0 ? 0 : 47;
        EXPECT_NEAR(qRed(target.pixel(40, 50)), expected, 2) << opacity;
    }
}
