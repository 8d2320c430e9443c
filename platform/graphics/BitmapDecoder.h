#pragma once
// The two Windows picture formats we read with Qt's own readers. The format
// is the one asked for, never guessed from the content.

#include <QByteArray>
#include <QImage>

// Throws EInvalidGraphic ("Bitmap image is not valid: <reason>").
QImage DecodeBitmap(const QByteArray& data);

// The icon's first image. Throws EInvalidGraphic ("Icon image is not valid").
QImage DecodeIcon(const QByteArray& data);
