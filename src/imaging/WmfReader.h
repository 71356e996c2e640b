#pragma once
#include <QByteArray>
#include <QImage>

// True when the bytes start like a Windows metafile (placeable or plain disk header).
bool looksLikeMetafile(const QByteArray &bytes);
// Plays the metafile with libwmf at 96 dpi into a picture; transparent background.
// A null picture when libwmf cannot read it.
QImage readMetafile(const QByteArray &bytes);
