#pragma once
#include <QByteArray>
#include <QImage>

// True when the bytes start like a Windows metafile (placeable or plain disk header).
bool looksLikeMetafile(const QByteArray &bytes);
#include <QString>

// Plays the metafile with libwmf at 96 dpi into a picture; transparent background.
// A null picture, with why set, when libwmf cannot read it or when the picture it
// declares would not fit Qt's image allocation limit (refused before anything is drawn).
QImage readMetafile(const QByteArray &bytes, QString *why = nullptr);
