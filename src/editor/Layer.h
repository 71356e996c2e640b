#pragma once
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <memory>
#include <optional>

class QPainter;

// Mouse button codes the image window passes to layers.
enum MouseButtonCode : int { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

// Where a point lies on a layer: 0 outside, 1 inside (move), 2/4/6/8 the top-left,
// top-right, bottom-right and bottom-left corner handles. 3, 5, 7, 9 are never produced
// by a layer but still have a pointer shape.
enum LocationCode : int {
    LocationOutside = 0,
    LocationInside = 1,
    LocationTopLeft = 2,
    LocationTopRight = 4,
    LocationBottomRight = 6,
    LocationBottomLeft = 8,
};

// The pointer the image window shows over a location code; Qt::ArrowCursor stands for
// "leave the pointer unchanged" (code 0 and anything unknown).
Qt::CursorShape pointerShapeForLocation(int code);

enum class LayerKind { Raster, Text };

// One layer floating above a document's background: a bitmap (RasterLayer) or a text
// (FontLayer). The document, the clipboard commands and the text dialog call these
// operations without asking the kind; kind() exists only for the double click that opens
// the text dialog.
//
// Units: image pixels of the document's background, as floats. (X, Y) is the top-left of
// the untransformed rectangle Width x Height; the transform turns and mirrors the layer
// about the rectangle's centre. Order 1 is the front layer.
//
// Draw and Render paint atop the painter's current transform (which maps image pixels to
// the target) and leave the painter's state as they found it. A clip they set is
// intersected with the caller's, so a window that repaints only a changed rectangle
// under its own clip gets nothing outside it. Hit tests and drawing never change the
// layer.
//
// Layers are shared (std::shared_ptr): a cut layer outlives its document as the main
// window's copied layer.
class Layer {
public:
    virtual ~Layer() = default;
    Layer(const Layer &) = delete;
    Layer &operator=(const Layer &) = delete;

    virtual LayerKind kind() const = 0;

    // Drawn with corner handles and the target of layer commands.
    bool Selected = false;

    // An independent copy: picture, transform and clip path duplicated; position,
    // dimensions, order and Selected copied; no drag running.
    virtual std::shared_ptr<Layer> Clone() const = 0;

    void getPosition(float &x, float &y) const;
    void setPosition(float x, float y);
    void getDimensions(float &width, float &height) const;
    void setDimensions(float width, float height);
    virtual void setPicture(const QImage &picture);
    const QImage &getPicture() const { return m_picture; }
    // Only the stack, the reordering commands and the creators of new layers set it.
    void setOrder(int order) { m_order = order; }
    int getOrder() const { return m_order; }
    // In layer-local coordinates (origin at the rectangle's top-left), odd-even filled.
    virtual std::optional<QPainterPath> getClipPath() const { return std::nullopt; }
    void setTransform(const std::optional<QTransform> &transform) { m_transform = transform; }
    const std::optional<QTransform> &getTransform() const { return m_transform; }

    // The content only: what a flattened picture gets.
    virtual void Draw(QPainter &painter) const = 0;
    // As on screen: the content, the outline frame and, when Selected, the handles.
    virtual void Render(QPainter &painter) const = 0;

    // Press: hit test at (x, y), Selected = whether it hit, start a drag.
    virtual void MouseDown(int button, float x, float y) = 0;
    // Continues the drag started by MouseDown; the window forwards moves only while one runs.
    virtual void MouseMove(int button, float x, float y) = 0;
    virtual void MouseUp(int button, float x, float y) = 0;
    virtual bool TestCollision(float x, float y) const = 0;
    virtual int GetLocation(float x, float y) const = 0;

    // Layer-local point -> image point: about the rectangle's centre by the transform, then
    // to (X, Y). In Qt's row-vector order the left factor applies first.
    QTransform placement() const;

protected:
    Layer() = default;
    // Copies what every Clone copies: position, dimensions, order, Selected, picture and
    // transform.
    void copyLayerFieldsTo(Layer &copy) const;

    float m_x = 0;
    float m_y = 0;
    float m_width = 0;
    float m_height = 0;
    QImage m_picture;
    int m_order = 0;
    std::optional<QTransform> m_transform;
};

// The fine black-and-white chequered pen of layer frames, also used by the image window
// for its selection outline: width 1 in image pixels, a black-to-white gradient along
// (0, 0)-(4, 4) reflected beyond.
QPen chequeredPen();

// Draws the 4 x 4 handle squares centred on the corners of (0, 0, width, height) with the
// given pen, under the painter's current transform.
void drawCornerHandles(QPainter &painter, const QPen &pen, float width, float height);

// The transform commands of the image menu, each composed after the layer's existing
// transform (existing first, then the step).
enum class LayerTurn { Clockwise, Anticlockwise, FlipHorizontal, FlipVertical };
void turnLayer(Layer &layer, LayerTurn turn);
