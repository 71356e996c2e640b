#pragma once
#include "editor/Layer.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

// The program's side of the system clipboard for layers. Copying a layer puts one item on
// the clipboard: the layer's picture (for other programs and for a plain paste) and a
// marker under a MIME type private to this process, which tells a later paste that the
// clipboard still holds our layer. The layer itself is kept here as CopiedLayer: the
// live object, not a copy, so a move or resize after the copy shows in the next paste,
// and a cut layer lives on after it left its document or its window closed.
//
// The marker is never offered as text, so other programs do not paste the word, and it
// names this process, so a copy made by another running instance reads as a foreign
// picture here.
//
// One per application; needs a QGuiApplication.
class LayerClipboard : public QObject {
    Q_OBJECT
public:
    static inline const QByteArray kMarker = QByteArrayLiteral("LAYERINFO");

    // markerFormat: the private MIME type of the marker; by default one naming this
    // process (processMarkerFormat()).
    explicit LayerClipboard(QObject *parent = nullptr);
    LayerClipboard(QString markerFormat, QObject *parent = nullptr);

    static QString processMarkerFormat();
    const QString &markerFormat() const { return m_markerFormat; }

    // The layer last copied or cut; null before the first copy.
    const std::shared_ptr<Layer> &CopiedLayer() const { return m_copied; }

    // Copy: the layer's picture and the marker go on the clipboard; CopiedLayer = layer.
    void copy(const std::shared_ptr<Layer> &layer);

    // The picture a copy puts on the clipboard: the layer's content at its size rounded
    // to whole pixels (at least 1 x 1), without its transform or clip path, alpha kept
    // (Format_ARGB32). A layer that keeps no picture of its own (text) is drawn.
    static QImage layerPicture(const Layer &layer);

    // Whether a paste would add something: the clipboard holds a picture.
    bool hasPicture() const;
    // The clipboard still holds what copy() put there.
    bool holdsCopiedLayer() const;

    // What a paste adds, order 1, position left to the caller: a clone of CopiedLayer
    // when the clipboard still holds our marker (select = true), otherwise a bitmap layer
    // of the clipboard's picture (select = false). layer is null when the clipboard
    // holds no picture.
    struct Pasted {
        std::shared_ptr<Layer> layer;
        bool select = false;
    };
    Pasted paste() const;

signals:
    // The clipboard changed, in this program or another; available = hasPicture().
    void pictureAvailabilityChanged(bool available);

private:
    QString m_markerFormat;
    std::shared_ptr<Layer> m_copied;
};
