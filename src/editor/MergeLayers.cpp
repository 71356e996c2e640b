#include "editor/MergeLayers.h"

#include "base/SafeFiles.h"
#include "editor/LayersSystem.h"

#include <QPainter>

namespace {

// Larger files than this are not pictures anyone pastes into a document.
constexpr qint64 kLargestLayerFile = qint64(512) * 1024 * 1024;

} // namespace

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
    QByteArray bytes;
    if (!readRegularFile(path, kLargestLayerFile, bytes, reason))
        return {};
    const QImage picture = QImage::fromData(bytes);
    if (picture.isNull()) {
        if (reason)
            *reason = QStringLiteral("not a picture this program can read");
        return {};
    }
    return picture.convertToFormat(QImage::Format_ARGB32);
}
