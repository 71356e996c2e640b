#include "editor/MergeLayers.h"

#include "editor/LayersSystem.h"
#include "imaging/ImageFiles.h"

#include <QPainter>

QImage MergeAllLayers(const QImage &background, const LayersSystem &layers, LayerPainting painting)
{
    QImage result = background.convertToFormat(QImage::Format_ARGB32);
    if (result.isNull() || layers.isEmpty())
        return result;
    QPainter painter(&result);
    for (const auto &layer : layers.layers()) {
        if (painting == LayerPainting::AsOnScreen)
            layer->Render(painter);
        else
            layer->Draw(painter);
    }
    painter.end();
    return result;
}

QImage LoadLayerPictureFile(const QString &path, QString *reason)
{
    const QImage picture = ReadPictureFile(path, reason);
    return picture.isNull() ? picture : picture.convertToFormat(QImage::Format_ARGB32);
}
