#pragma once
#include "editor/Layer.h"

// A bitmap layer: a picture drawn stretched (smoothly) into its rectangle, optionally
// clipped to a free-hand outline and turned or mirrored about its centre. Moved by
// dragging inside it, resized by dragging a corner handle with the left button.
class RasterLayer : public Layer {
public:
    RasterLayer() = default;

    LayerKind kind() const override { return LayerKind::Raster; }
    std::shared_ptr<Layer> Clone() const override;

    // Keeps a premultiplied copy for drawing, so that every redraw of a drag does not
    // convert the picture again.
    void setPicture(const QImage &picture) override;
    // Layer-local, odd-even filled; none removes it.
    void setClipPath(const std::optional<QPainterPath> &path);
    std::optional<QPainterPath> getClipPath() const override { return m_clipPath; }

    void Draw(QPainter &painter) const override;
    void Render(QPainter &painter) const override;

    // Any button but the left one only moves, never resizes.
    void MouseDown(int button, float x, float y) override;
    // Moves or resizes by the change since the last event. A resize step that would make
    // the width or height less than 1 is ignored; the clip path is scaled with the
    // rectangle so it keeps covering the same part of it.
    void MouseMove(int button, float x, float y) override;
    void MouseUp(int button, float x, float y) override;
    // In the clip path, or without one in the rectangle, both turned with the layer.
    bool TestCollision(float x, float y) const override;
    // Corner handles (tolerance 2 pixels) are found at the corners of the unturned
    // rectangle, checked top-right, bottom-right, bottom-left, top-left; then 1 or 0.
    int GetLocation(float x, float y) const override;

    // The location code of the running drag; 0 when none runs.
    int MouseClick = 0;

private:
    // Content under the placement, with the clip; the caller brackets it with save/restore.
    void drawContent(QPainter &painter) const;

    std::optional<QPainterPath> m_clipPath;
    QImage m_drawPicture;
    float m_lastX = 0;
    float m_lastY = 0;
};
