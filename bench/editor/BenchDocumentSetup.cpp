#include "BenchDocumentSetup.h"

#include "editor/ImageDocument.h"
#include "editor/RasterLayer.h"

#include <QPainterPath>
#include <QRandomGenerator>

#include <cmath>

namespace {

QImage noise(int width, int height, quint32 seed)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    return picture;
}

QPainterPath freeHandClip(int points, qreal size)
{
    QPolygonF polygon;
    for (int i = 0; i < points; ++i) {
        const qreal angle = 2 * M_PI * i / points;
        const qreal radius = size / 2 * (0.85 + 0.1 * std::sin(7 * angle));
        polygon << QPointF(size / 2 + radius * std::cos(angle), size / 2 + radius * std::sin(angle));
    }
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

} // namespace

void fillBenchDocument(ImageDocument &document)
{
    document.newPicture({3000, 3000}, Qt::white);
    document.setBackground(noise(3000, 3000, 1));
    document.Backup();
    auto plain = std::make_shared<RasterLayer>();
    plain->setPicture(noise(1000, 1000, 2));
    plain->setPosition(300, 300);
    plain->setDimensions(1000, 1000);
    plain->setOrder(1);
    document.layers().AddLayer(plain);
    addTurnedClippedLayer(document, {1200, 1200});
}

void addTurnedClippedLayer(ImageDocument &document, QPointF position)
{
    auto turned = std::make_shared<RasterLayer>();
    turned->setPicture(noise(1000, 1000, 3));
    turned->setPosition(float(position.x()), float(position.y()));
    turned->setDimensions(1000, 1000);
    turned->setTransform(QTransform().rotate(30));
    turned->setClipPath(freeHandClip(2000, 1000));
    turned->setOrder(1);
    document.layers().AddLayer(turned);
    document.layers().SelectLayer(turned);
    document.layersChanged(document.PicMerge().rect());
    document.display();
}
