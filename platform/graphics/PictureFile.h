#pragma once
// Reads a picture file into memory in one go; the decoders work on bytes.

#include <QByteArray>
#include <QString>

// Throws EFOpenError ("Cannot open file <fileName>") when the file is
// missing, is not a regular file or cannot be read, and EInvalidGraphic when
// it is larger than MaxPictureFileBytes.
QByteArray ReadPictureFile(const QString& fileName);
