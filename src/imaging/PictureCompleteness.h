#pragma once
#include <QByteArray>
#include <QString>

// Whether a BMP, PNG, GIF or JPEG file holds the whole picture it declares. Qt's readers
// decode a file that was cut short (an interrupted download or copy) without an error:
// the missing part comes out grey, black or as whatever was in memory. Walking the
// file's structure tells a complete file from a cut one before anything is decoded.
//
// Empty when the bytes are complete, or are not one of these formats (the decoder then
// judges them); otherwise the reason, for example "the file ends before the picture does".
QString whyPictureIsIncomplete(const QByteArray &bytes);
