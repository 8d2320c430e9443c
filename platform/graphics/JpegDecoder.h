#pragma once
// JPEG pictures through libjpeg-turbo, decoded straight into a QImage of
// Format_RGB32 (grey, YCbCr, RGB, CMYK and YCCK files alike).
//
// A file whose headers and frame are readable but whose compressed data is
// cut short or damaged still yields a picture of the full size: libjpeg
// fills what is missing, as picture viewers commonly show such files. Only
// data far too short for the picture's size, or scans out of all
// proportion to it, are refused (see JpegBudget.h): they would keep the
// decoder busy for seconds on a file of a few hundred bytes.

#include "core/InputLimits.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// Throws EInvalidGraphic ("JPEG error: <reason>") when the data is not a
// decodable JPEG or asks for more work than it pays for, EPictureTooLarge
// ("JPEG error: Picture is too large: ...") when the header asks for more
// pixels than limits allow.
QImage DecodeJpeg(const QByteArray& data, const TInputLimits& limits = {});

// DecodePictureFile with DecodeJpeg: EFOpenError for a file that cannot be
// read, EInvalidGraphic naming the file for its content.
QImage LoadJpegFile(const QString& fileName, const TInputLimits& limits = {});
