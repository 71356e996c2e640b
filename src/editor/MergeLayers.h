#pragma once
#include <QImage>
#include <QString>

class LayersSystem;

// How each layer is painted when flattening: its content only (a face or a saved file),
// or as on screen with frames and the selected layer's handles.
enum class LayerPainting { Content, AsOnScreen };

// The background with every layer of the stack painted on it, back to front. The result
// has the background's size, in Format_ARGB32; the background and the layers are left
// as they are. Used by the image window to flatten a document and by vantrel-cli flatten.
QImage MergeAllLayers(const QImage &background, const LayersSystem &layers,
                      LayerPainting painting = LayerPainting::Content);

// A picture file for a new layer, keeping its transparency (backgrounds, by contrast, are
// read opaque). Format_ARGB32; null when the path is not a regular readable file or not a
// picture, with the reason in *reason when given.
QImage LoadLayerPictureFile(const QString &path, QString *reason = nullptr);
