#pragma once
// Checks that a BMP file's headers agree with its length before Qt's reader
// sees it: that reader fills missing pixel rows with grey and allocates
// whatever size a header claims, so a cut or lying file would "load".

#include "core/InputLimits.h"

#include <QByteArray>
#include <QSize>

// What the reader will make of a bitmap that passed the check.
struct BitmapLayout {
    QSize Size;
    // Run-length data may leave pixels unset (an early end-of-bitmap mark,
    // end-of-line marks and jumps skip them); Qt's reader leaves those
    // uninitialised.
    bool RunLength = false;
};

// Throws EInvalidGraphic ("Bitmap image is not valid: <reason>") when the
// headers are cut short or claim no pixels, EPictureTooLarge when they
// claim more than limits allow, and EInvalidGraphic again when the pixel
// data cannot cover the picture: rows beyond the end of the data, or
// run-length data that is missing or runs out before its end-of-bitmap
// mark and before its last row. An early end-of-bitmap mark is fine. The
// file-size field is not checked (many writers leave it 0); everything else
// is left to the reader.
BitmapLayout CheckBitmapLayout(const QByteArray& data, const TInputLimits& limits = {});
