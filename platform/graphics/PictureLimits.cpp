/*
 * Turns the pixel limit into the size check and byte bounds the decoders use, and into the wording
 * of the too-large error. Byte bounds go through SaturatingBytes, so no setting can overflow them.
 */
#include "graphics/PictureLimits.h"

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 Million = 1000 * 1000;
constexpr qint64 Mebi = 1024 * 1024;

// The limits are settings: never let a large one overflow the arithmetic.
qint64 SaturatingBytes(qint64 pixels, qint64 bytesPerPixel, qint64 extra)
{
    const qint64 most = std::numeric_limits<qint64>::max();
    const qint64 clamped = std::max<qint64>(pixels, 0);
    // Dividing the room left after extra keeps both the product and the sum within qint64; a
    // negative pixel count counts as zero.
    if (clamped > (most - extra) / bytesPerPixel)
        return most;
    return clamped * bytesPerPixel + extra;
}

QString PixelCountText(qint64 pixels)
{
    // 64000000 gives "64 megapixels", 1500000 gives "1500000 pixels".
    if (pixels > 0 && pixels % Million == 0)
        return QStringLiteral("%1 megapixels").arg(pixels / Million);
    return QStringLiteral("%1 pixels").arg(pixels);
}

} // namespace

QString TooLargeText(qint64 width, qint64 height, qint64 maxPixels)
{
    return QStringLiteral("%1 x %2 pixels (at most %3)").arg(width).arg(height).arg(PixelCountText(maxPixels));
}

void CheckPictureSize(qint64 width, qint64 height, const TInputLimits& limits, const QString& what)
{
    if (width * height > limits.MaxPicturePixels)
        throw EPictureTooLarge(what + TooLargeText(width, height, limits.MaxPicturePixels), width, height,
                               limits.MaxPicturePixels);
}

qint64 MaxPictureFileBytes(const TInputLimits& limits)
{
    return SaturatingBytes(limits.MaxPicturePixels, 4, Mebi);
}

int QtAllocationLimitMegabytes(const TInputLimits& limits)
{
    // Adding Mebi - 1 rounds the pixel bytes up to whole MiB, and the + 1 adds the header MiB:
    // 64000000 pixels give 256000000 bytes, 245 MiB rounded up, so 246.
    const qint64 megabytes = SaturatingBytes(limits.MaxPicturePixels, 4, Mebi - 1) / Mebi;
    return int(std::min<qint64>(megabytes + 1, std::numeric_limits<int>::max()));
}
