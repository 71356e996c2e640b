#include "editor/LayerClipboard.h"

#include "editor/RasterLayer.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QUuid>

#include <algorithm>
#include <cmath>

LayerClipboard::LayerClipboard(QObject *parent) : LayerClipboard(processMarkerFormat(), parent) {}

LayerClipboard::LayerClipboard(QString markerFormat, QObject *parent) : QObject(parent), m_markerFormat(std::move(markerFormat))
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    connect(clipboard, &QClipboard::dataChanged, this, [this] { emit pictureAvailabilityChanged(hasPicture()); });
}

QString LayerClipboard::processMarkerFormat()
{
    // A process id alone can come back after a restart, and another machine sharing the
    // display has its own ids: the random part tells this run apart from every other.
    static const QString format = QStringLiteral("application/x-vantrel-layer-%1-%2")
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(QUuid::createUuid().toString(QUuid::Id128));
    return format;
}

QImage LayerClipboard::layerPicture(const Layer &layer)
{
    float width = 0;
    float height = 0;
    layer.getDimensions(width, height);
    const QSize size(std::max(1, int(std::lround(width))), std::max(1, int(std::lround(height))));
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!layer.getPicture().isNull()) {
        painter.drawImage(QRect(QPoint(0, 0), size), layer.getPicture());
    } else {
        // Drawn unturned at the origin, as its rectangle stands.
        const std::shared_ptr<Layer> plain = layer.Clone();
        plain->setTransform(std::nullopt);
        plain->setPosition(0, 0);
        plain->Draw(painter);
    }
    painter.end();
    return picture;
}

void LayerClipboard::copy(const std::shared_ptr<Layer> &layer)
{
    if (!layer)
        return;
    auto *data = new QMimeData;
    data->setImageData(layerPicture(*layer));
    data->setData(m_markerFormat, kMarker);
    m_copied = layer;
    // The clipboard takes the data; the change signal follows from it.
    QGuiApplication::clipboard()->setMimeData(data);
}

bool LayerClipboard::hasPicture() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

bool LayerClipboard::holdsCopiedLayer() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return m_copied && data && data->data(m_markerFormat) == kMarker;
}

LayerClipboard::Pasted LayerClipboard::paste() const
{
    if (holdsCopiedLayer()) {
        std::shared_ptr<Layer> clone = m_copied->Clone();
        clone->setOrder(1);
        return {std::move(clone), true};
    }
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return {};
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    // A picture that does not decode pastes nothing, as if there were none.
    if (picture.isNull())
        return {};
    auto layer = std::make_shared<RasterLayer>();
    layer->setPicture(picture.convertToFormat(QImage::Format_ARGB32));
    layer->setDimensions(float(picture.width()), float(picture.height()));
    layer->setOrder(1);
    return {std::move(layer), false};
}
