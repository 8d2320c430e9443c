#include "graphics/JpegBudget.h"

#include <algorithm>
#include <limits>

namespace {

// free + perUnit * units, saturating: neither a setting nor a size may
// overflow it.
qint64 Allowance(qint64 free, qint64 perUnit, qint64 units)
{
    const qint64 most = std::numeric_limits<qint64>::max();
    units = std::max<qint64>(units, 0);
    if (units > (most - free) / perUnit)
        return most;
    return free + perUnit * units;
}

} // namespace

qint64 JpegPixelBudget(qint64 scanBytes)
{
    return Allowance(JpegFreePixels, JpegPixelsPerScanByte, scanBytes);
}

qint64 JpegScanBlockWork(bool progressive, int Ss, int Se, int Ah)
{
    int positions = 64;
    if (progressive && Ss == 0)
        positions = 1;
    else if (progressive) // libjpeg refuses bands outside 1..63; never charge less than one
        positions = std::clamp(Ah == 0 ? Se - Ss + 1 : Se, 1, 63);
    return JpegBlockWork + positions;
}

qint64 JpegScanBudget(qint64 blocks)
{
    return Allowance(JpegFreeScanWork, JpegMaxScanPasses * JpegPassWork, blocks);
}

long JpegDecoderMemory(const TInputLimits& limits)
{
    const qint64 bytes = Allowance(qint64(64) * 1024 * 1024, 8, limits.MaxPicturePixels);
    return long(std::min<qint64>(bytes, std::numeric_limits<long>::max()));
}
