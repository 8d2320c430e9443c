#pragma once
// Reads a picture file into memory in one go and hands its bytes to a
// decoder; the one place where a picture's errors get the file's name.

#include "core/InputLimits.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

// Throws EFOpenError ("Cannot open file <fileName>") when the file is
// missing, is not a regular file or cannot be read, and EInvalidGraphic
// ("Picture <fileName> is too large: ...") when it is larger than
// MaxPictureFileBytes(limits).
QByteArray ReadPictureFile(const QString& fileName, const TInputLimits& limits = {});

using PictureDecoder = std::function<QImage(const QByteArray& data)>;

// ReadPictureFile, then decode. The decoder's EInvalidGraphic comes out
// naming the file and keeping its reason: "Picture <fileName> cannot be
// loaded: <reason>", or for an EPictureTooLarge, "Picture <fileName> is
// too large: W x H pixels (at most N megapixels)", again an EPictureTooLarge.
QImage DecodePictureFile(const QString& fileName, const TInputLimits& limits, const PictureDecoder& decode);

// Throws EInvalidGraphic ("Picture <fileName> cannot be loaded: <reason>").
[[noreturn]] void ThrowPictureError(const QString& fileName, const QString& reason);
