#pragma once
// The bounds every picture decoder checks before it allocates, derived from
// the input limits of the settings, so a hostile header or a stray huge file
// ends in a clear error instead of exhausting memory.

#include "core/Exceptions.h"
#include "core/InputLimits.h"

#include <QString>

// A picture whose header asks for more pixels than the limits allow. The
// sizes travel with it, so the file loader can name them with the file.
class EPictureTooLarge : public EInvalidGraphic {
public:
    EPictureTooLarge(const QString& message, qint64 width, qint64 height, qint64 maxPixels)
        : EInvalidGraphic(message), FWidth(width), FHeight(height), FMaxPixels(maxPixels)
    {
    }
    qint64 Width() const { return FWidth; }
    qint64 Height() const { return FHeight; }
    qint64 MaxPixels() const { return FMaxPixels; }

private:
    qint64 FWidth;
    qint64 FHeight;
    qint64 FMaxPixels;
};

// "16384 x 16384 pixels (at most 64 megapixels)".
QString TooLargeText(qint64 width, qint64 height, qint64 maxPixels);

// Throws EPictureTooLarge (what + TooLargeText) when width x height is more
// than limits allow. width and height are at most 2^31 each.
void CheckPictureSize(qint64 width, qint64 height, const TInputLimits& limits, const QString& what);

// Largest picture file read into memory: room for an uncompressed bitmap
// of MaxPicturePixels at 32 bits per pixel plus 1 MiB of headers.
qint64 MaxPictureFileBytes(const TInputLimits& limits);

// Qt's allocation limit (whole megabytes) for a picture of the limits at
// 32 bits per pixel.
int QtAllocationLimitMegabytes(const TInputLimits& limits);
