#include "editor/MergeLayers.h"

#include "editor/LayersSystem.h"
#include "imaging/ImageFiles.h"

#include <QPainter>

QImage MergeAllLayers(const QImage &background, const LayersSystem &layers, LayerPainting painting)
{
    // An opaque background stays opaque under any layer: painting on RGB32 gives the
    // same colours several times faster than on straight ARGB32, whose pixels have the
    // same bytes.
    const bool opaque = !background.hasAlphaChannel();
    QImage result = opaque ? background.convertToFormat(QImage::Format_RGB32) : background.convertToFormat(QImage::Format_ARGB32);
    if (result.isNull() || layers.isEmpty()) {
        result.reinterpretAsFormat(QImage::Format_ARGB32);
        return result;
    }
    QPainter painter(&result);
    for (const auto &layer : layers.layers()) {
        if (painting == LayerPainting::AsOnScreen)
            layer->Render(painter);
        else
            layer->Draw(painter);
    }
    painter.end();
    result.reinterpretAsFormat(QImage::Format_ARGB32);
    return result;
}

QImage LoadLayerPictureFile(const QString &path, QString *reason)
{
    const QImage picture = ReadPictureFile(path, reason);
    return picture.isNull() ? picture : picture.convertToFormat(QImage::Format_ARGB32);
}
