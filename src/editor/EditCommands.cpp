/*
 * Carries out the Edit and context menu commands on one document's layer stack and background.
 * Each command fetches the selected layer from LayersSystem, changes the stack or the background,
 * and then passes the affected rectangle to layersChanged or backgroundChanged. Changes to the
 * background also call Backup, which records a history step; changes that touch only layers do
 * not. Paste and PasteFromFile both go through addLayer. pasteForNewImage sizes a fresh image from
 * the clipboard.
 */
#include "editor/EditCommands.h"

#include "base/BusyPointer.h"
#include "base/FileHelpers.h"
#include "base/Prompts.h"
#include "editor/ImageDocument.h"
#include "editor/LayerClipboard.h"
#include "editor/MergeLayers.h"
#include "editor/RasterLayer.h"
#include "imaging/ImageFiles.h"
#include "imaging/RotateFlip.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// A null layer gives an empty QRect, which leaves any union unchanged.
QRect areaOf(const std::shared_ptr<Layer> &layer)
{
    return layer ? ImageDocument::layerArea(*layer) : QRect();
}

QRect allLayersArea(const LayersSystem &layers)
{
    // Starting from an empty QRect, the union is just the layers' areas; an empty stack yields an
    // empty rectangle.
    QRect area;
    for (const auto &layer : layers.layers())
        area |= ImageDocument::layerArea(*layer);
    return area;
}

// The rectangle's four corners as the layer's transform turns them about its centre,
// with the layer at the origin.
QRectF turnedBox(const Layer &layer)
{
    float width = 0;
    float height = 0;
    layer.getDimensions(width, height);
    // The layer is moved so its centre is at the origin, transformed, and moved back, which turns
    // it about its centre; with no transform, the identity is used. For example, 100 x 50 turned
    // 90° gives a box from x 25 to 75 and y −25 to 75.
    const QTransform about = QTransform::fromTranslate(-width / 2.0, -height / 2.0) *
                             layer.getTransform().value_or(QTransform()) *
                             QTransform::fromTranslate(width / 2.0, height / 2.0);
    const QPolygonF corners =
        about.map(QPolygonF({QPointF(0, 0), QPointF(width, 0), QPointF(width, height), QPointF(0, height)}));
    return corners.boundingRect();
}

} // namespace

EditMenuState EditCommands::UpdateEditMenus(const ImageDocument &document)
{
    const LayersSystem &layers = document.layers();
    return {layers.selLayer() != nullptr, layers.reorderState()};
}

bool EditCommands::Copy()
{
    const std::shared_ptr<Layer> &selected = m_context.document.layers().selLayer();
    if (!selected)
        return false;
    m_context.clipboard.copy(selected);
    return true;
}

bool EditCommands::Cut()
{
    // The pointer is held by value and the area is taken before RemoveLayer, so both stay usable
    // after the stack lets the layer go.
    const std::shared_ptr<Layer> selected = m_context.document.layers().selLayer();
    if (!selected)
        return false;
    m_context.clipboard.copy(selected);
    const QRect area = ImageDocument::layerArea(*selected);
    m_context.document.layers().RemoveLayer(selected);
    selected->Selected = false;
    m_context.document.layersChanged(area);
    return true;
}

void EditCommands::addLayer(ImageDocument &document, const std::shared_ptr<Layer> &layer, bool select)
{
    LayersSystem &layers = document.layers();
    QRect area = ImageDocument::layerArea(*layer);
    layer->setOrder(1);
    if (select) {
        // The previous selection's area is included so that its handles are erased.
        area |= areaOf(layers.selLayer());
        layers.AddLayer(layer);
        layers.SelectLayer(layer);
    } else {
        layer->Selected = false;
        layers.AddLayer(layer);
    }
    document.layersChanged(area);
}

bool EditCommands::Paste()
{
    const LayerClipboard::Pasted pasted = m_context.clipboard.paste();
    if (!pasted.layer)
        return false;
    // A zero or negative Factor counts as 1, which avoids dividing by it. For example, scroll
    // (300, 120) at Factor 2 places the layer at (150, 60).
    const double factor = m_context.Factor > 0 ? m_context.Factor : 1.0;
    pasted.layer->setPosition(float(m_context.scroll.x() / factor), float(m_context.scroll.y() / factor));
    addLayer(m_context.document, pasted.layer, pasted.select);
    return true;
}

bool EditCommands::PasteFromFile(const QString &path)
{
    BusyPointer busy;
    QString why;
    const QImage picture = LoadLayerPictureFile(path, &why);
    if (picture.isNull()) {
        m_context.prompts.warning(kUnreadablePictureText.arg(FileNameOf(path)), path + QStringLiteral(": ") + why);
        return false;
    }
    auto layer = std::make_shared<RasterLayer>();
    layer->setPicture(picture);
    // The dimensions are set to the picture's size, so the layer shows at 1:1.
    layer->setDimensions(float(picture.width()), float(picture.height()));
    layer->setPosition(0, 0);
    addLayer(m_context.document, layer, true);
    return true;
}

bool EditCommands::MergeWithBackground()
{
    ImageDocument &document = m_context.document;
    const std::shared_ptr<Layer> selected = document.layers().selLayer();
    if (!selected)
        return false;
    float width = 0;
    float height = 0;
    selected->getDimensions(width, height);
    // The drawn area is the layer's mapped rectangle, aligned outward and widened by one pixel on
    // each side to cover antialiased edges.
    const QRect drawn = selected->placement().mapRect(QRectF(0, 0, width, height)).toAlignedRect().adjusted(-1, -1, 1, 1);
    {
        // The painter lives in its own scope so that painting is finished before the change is
        // reported and backed up.
        QPainter painter(&document.editBackground());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        selected->Draw(painter);
    }
    const QRect area = ImageDocument::layerArea(*selected);
    document.layers().RemoveLayer(selected);
    selected->Selected = false;
    document.layersChanged(area);
    // A text layer may draw beyond its rectangle (shadow, stroke): the whole picture
    // is then safer than a rectangle that misses some of it.
    document.backgroundChanged(selected->getPicture().isNull() ? document.PicMerge().rect() : drawn);
    document.Backup();
    return true;
}

bool EditCommands::SelectNone()
{
    LayersSystem &layers = m_context.document.layers();
    const std::shared_ptr<Layer> selected = layers.selLayer();
    if (!selected)
        return false;
    const QRect area = ImageDocument::layerArea(*selected);
    layers.RemoveLayer(selected);
    selected->Selected = false;
    m_context.document.layersChanged(area);
    return true;
}

void EditCommands::turn(ImageTurn turn)
{
    BusyPointer busy;
    ImageDocument &document = m_context.document;
    if (const std::shared_ptr<Layer> selected = document.layers().selLayer()) {
        // This table is indexed by ImageTurn and must stay in the enum's order: FlipVertical,
        // FlipHorizontal, Rotate90Cw, Rotate90Ccw.
        static constexpr LayerTurn kLayerTurns[] = {LayerTurn::FlipVertical, LayerTurn::FlipHorizontal,
                                                    LayerTurn::Clockwise, LayerTurn::Anticlockwise};
        const QRect before = ImageDocument::layerArea(*selected);
        turnLayer(*selected, kLayerTurns[int(turn)]);
        // The before and after areas are joined, because a turn can change the layer's footprint.
        document.layersChanged(before | ImageDocument::layerArea(*selected));
        return;
    }
    // These codes follow the same ImageTurn order as kLayerTurns.
    static constexpr int kCodes[] = {RotateFlipMirrorTopBottom, RotateFlipMirrorLeftRight, RotateFlipRotate90,
                                     RotateFlipRotate270};
    document.setBackground(RotateFlipPicture(document.PicMerge(), kCodes[int(turn)]));
    document.Backup();
}

void EditCommands::reorder(void (LayersSystem::*command)())
{
    LayersSystem &layers = m_context.document.layers();
    if (!layers.selLayer())
        return;
    (layers.*command)();
    // A reorder changes how any layers overlap, so the whole stack's area is redrawn.
    m_context.document.layersChanged(allLayersArea(layers));
}

void EditCommands::BringToBack()
{
    reorder(&LayersSystem::BringToBack);
}

void EditCommands::StepBack()
{
    reorder(&LayersSystem::StepBack);
}

void EditCommands::StepFront()
{
    reorder(&LayersSystem::StepFront);
}

void EditCommands::BringToFront()
{
    reorder(&LayersSystem::BringToFront);
}

std::optional<NewImagePaste> pasteForNewImage(const LayerClipboard &clipboard)
{
    const LayerClipboard::Pasted pasted = clipboard.paste();
    if (!pasted.layer)
        return std::nullopt;
    const QRectF box = turnedBox(*pasted.layer);
    // The sides are rounded to the nearest integer with at least 1; for example, a 50.4 x 99.6 box
    // gives 50 x 100.
    const QSize size(std::max(1, int(std::lround(box.width()))), std::max(1, int(std::lround(box.height()))));
    // The layer's rectangle is placed so that its turned box starts at the image's corner.
    pasted.layer->setPosition(float(-box.left()), float(-box.top()));
    return NewImagePaste{size, pasted.layer, pasted.select};
}
