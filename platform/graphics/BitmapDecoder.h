#pragma once
// The two Windows picture formats we read with Qt's own readers. The format
// is the one asked for, never guessed from the content.

#include "core/InputLimits.h"

#include <QByteArray>
#include <QImage>

// Throws EInvalidGraphic ("Bitmap image is not valid: <reason>"), or its
// EPictureTooLarge when the header asks for more pixels than limits allow.
// Pixels that run-length data skips have the first colour of the table.
QImage DecodeBitmap(const QByteArray& data, const TInputLimits& limits = {});

// The icon's first image. Throws EInvalidGraphic ("Icon image is not
// valid"), or EPictureTooLarge ("Icon image is not valid: too large: ...").
QImage DecodeIcon(const QByteArray& data, const TInputLimits& limits = {});
