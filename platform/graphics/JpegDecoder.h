#pragma once
// JPEG pictures through libjpeg-turbo, decoded straight into a QImage of
// Format_RGB32 (grey, YCbCr, RGB, CMYK and YCCK files alike).
//
// A file whose headers and frame are readable but whose compressed data is
// cut short or damaged still yields a picture of the full size: libjpeg
// fills what is missing, as picture viewers commonly show such files.

#include <QByteArray>
#include <QImage>
#include <QString>

// Throws EInvalidGraphic ("JPEG error: <reason>") when the data is not a
// decodable JPEG or the picture exceeds MaxPicturePixels.
QImage DecodeJpeg(const QByteArray& data);

// ReadPictureFile, then DecodeJpeg: EFOpenError for a file that cannot be
// read, EInvalidGraphic for its content.
QImage LoadJpegFile(const QString& fileName);
