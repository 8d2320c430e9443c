#pragma once
// Checks that a BMP file's headers agree with its length before Qt's reader
// sees it: that reader fills missing pixel rows with grey and allocates
// whatever size a header claims, so a cut or lying file would "load".

#include <QByteArray>

// Throws EInvalidGraphic ("Bitmap image is not valid: <reason>") when the
// headers are cut short, claim no pixels or more than MaxPicturePixels, or
// promise pixel data beyond the end of the data. The file-size field is not
// checked (many writers leave it 0); everything else is left to the reader.
void CheckBitmapLayout(const QByteArray& data);
