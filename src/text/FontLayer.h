#pragma once
#include "editor/Layer.h"
#include "text/TextShape.h"

#include <QFont>
#include <QRgb>
#include <QString>

// A text layer: a ready-made outline of its text (TextPath, built by the text dialog)
// drawn centred in the layer rectangle with a fill, an optional stroke, an optional
// raised or embossed white rim and an optional slanted drop shadow, all with alpha. It is
// turned about the rectangle's centre by its transform, hit-tested on its (turned)
// rectangle and only ever moved by dragging, never resized.
//
// Drawing on a raster target is cached: the finished text is kept as a premultiplied
// picture in target pixels and drawn again as long as nothing but a whole-pixel move has
// changed since (a drag redraws every layer on every mouse move).
class FontLayer : public Layer {
public:
    enum Style : int { Raised = 0, Emboss = 1, Normal = 2 };

    FontLayer() = default;

    LayerKind kind() const override { return LayerKind::Text; }
    std::shared_ptr<Layer> Clone() const override;

    // In layer-local pixels, horizontally centred on x = 0 with the top of the text at
    // y = 0 (CreateTextPath with centred alignment). This is the straight outline: when
    // the shape is enabled, drawing bends it (outline()).
    QPainterPath TextPath;
    int TextStyle = Normal;

    void setFont(const QFont &font) { m_font = font; }
    const QFont &getFont() const { return m_font; }
    void setText(const QString &text) { m_text = text; }
    const QString &getText() const { return m_text; }
    void setColorARGB(QRgb colour) { m_fill = colour; }
    QRgb getColorARGB() const { return m_fill; }
    void setShowShadow(bool show) { m_showShadow = show; }
    bool getShowShadow() const { return m_showShadow; }
    // The shadow's alpha, 0..255.
    void setShadowStrength(int strength) { m_shadowStrength = strength; }
    int getShadowStrength() const { return m_shadowStrength; }
    void setShadowOffset(float offsetX, float offsetY);
    void getShadowOffset(float &offsetX, float &offsetY) const;
    // Slant of the shadow: x moves by direction / 90 pixels per pixel of height.
    void setShadowDirection(int direction) { m_shadowDirection = direction; }
    int getShadowDirection() const { return m_shadowDirection; }
    // Pixels; 0 means no stroke.
    void setStrokeWidth(int width) { m_strokeWidth = width; }
    int getStrokeWidth() const { return m_strokeWidth; }
    void setStrokeColor(QRgb colour) { m_stroke = colour; }
    QRgb getStrokeColor() const { return m_stroke; }
    // Degrees as chosen in the dialog; kept for the dialog, drawing uses the transform.
    void setRotation(int angle) { m_rotation = angle; }
    int getRotation() const { return m_rotation; }

    // The shape switch, line type and control line, kept so that editing the text starts
    // from them again.
    void setTextShape(const TextShape &shape) { m_shape = shape; }
    const TextShape &getTextShape() const { return m_shape; }
    // What is drawn: TextPath, bent along the control line when the shape is enabled.
    QPainterPath outline() const;

    void Draw(QPainter &painter) const override;
    void Render(QPainter &painter) const override;

    void MouseDown(int button, float x, float y) override;
    void MouseMove(int button, float x, float y) override;
    void MouseUp(int button, float x, float y) override;
    // In the turned rectangle, whether or not a letter is there.
    bool TestCollision(float x, float y) const override;
    // 1 or 0: a text layer has no resize handles.
    int GetLocation(float x, float y) const override;

private:
    // Everything that decides the drawn pixels, apart from a whole-pixel move.
    struct Look {
        QPainterPath path;
        int style = Normal;
        qreal size = 0;
        float width = 0;
        float height = 0;
        std::optional<QTransform> transform;
        QRgb fill = 0;
        QRgb stroke = 0;
        int strokeWidth = 0;
        bool showShadow = false;
        int shadowStrength = 0;
        int shadowDirection = 0;
        float shadowX = 0;
        float shadowY = 0;
        QTransform linear;  // the target transform without its whole-pixel translation
        QPointF wholeShift; // that translation
        bool sameAs(const Look &other) const;
    };
    struct Cache {
        Look look;
        QRect area; // target pixels the picture covers
        QImage picture;
    };

    Look currentLook(const QTransform &toTarget) const;
    // The text itself, atop the painter's transform (which maps image pixels to the
    // target); the caller brackets it with save/restore.
    void drawText(QPainter &painter) const;
    // Layer-local area that drawText may touch.
    QRectF drawnBounds() const;

    // The last bent outline and what it was bent from: drawing asks for it on every
    // redraw.
    struct BentOutline {
        QPainterPath straight;
        TextShape shape;
        QPainterPath bent;
    };

    QString m_text;
    QFont m_font;
    TextShape m_shape;
    QRgb m_fill = 0xFF000080;
    QRgb m_stroke = 0xFF000080;
    int m_strokeWidth = 1;
    bool m_showShadow = false;
    int m_shadowStrength = 50;
    int m_shadowDirection = 0;
    float m_shadowX = 5;
    float m_shadowY = 5;
    int m_rotation = 0;
    float m_lastX = 0;
    float m_lastY = 0;
    mutable std::optional<Cache> m_cache;
    mutable std::optional<BentOutline> m_bent;
};
