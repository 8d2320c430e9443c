#include "graphics/JpegBudget.h"

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 Most = std::numeric_limits<qint64>::max();

// a * b, saturating: neither a setting nor a size may overflow it.
qint64 Times(qint64 a, qint64 b)
{
    a = std::max<qint64>(a, 0);
    b = std::max<qint64>(b, 0);
    if (b != 0 && a > Most / b)
        return Most;
    return a * b;
}

qint64 Plus(qint64 a, qint64 b)
{
    return a > Most - b ? Most : a + b;
}

// free + perUnit * units, saturating.
qint64 Allowance(qint64 free, qint64 perUnit, qint64 units)
{
    return Plus(free, Times(perUnit, units));
}

// The most work of libjpeg's arithmetic decoder, from its binary decisions
// (JpegDecisionWork each; fewer in the tight loops of an AC coefficient's
// magnitude): a DC difference takes up to 32 (zero?, sign, 16 of magnitude
// category, 14 magnitude bits), an AC coefficient up to 33 (end of block?,
// zero?, sign, 16 of category, 14 bits), a refinement position up to 3
// (end of block?, newly nonzero?, sign).
constexpr qint64 DcWork = 32 * JpegDecisionWork;
constexpr qint64 AcCoefficientWork = 46;
constexpr qint64 RefinementPositionWork = 3 * JpegDecisionWork;

qint64 ArithmeticBlockWork(const JpegScanKind& scan, int band)
{
    if (!scan.Progressive)
        return DcWork + 63 * AcCoefficientWork + JpegDecisionWork;
    if (scan.Ss == 0)
        return scan.Ah == 0 ? DcWork : JpegDecisionWork;
    if (scan.Ah == 0)
        return band * AcCoefficientWork + JpegDecisionWork;
    // A refinement also looks back over the block from Se.
    return scan.Se + band * RefinementPositionWork;
}

} // namespace

qint64 JpegPixelBudget(qint64 scanBytes)
{
    return Allowance(JpegFreePixels, JpegPixelsPerScanByte, scanBytes);
}

qint64 JpegScanBlockWork(const JpegScanKind& scan)
{
    // libjpeg refuses bands outside 1..63; never charge less than one.
    const int band = std::clamp(scan.Se - scan.Ss + 1, 1, 63);
    if (scan.Arithmetic)
        return JpegBlockWork + ArithmeticBlockWork(scan, band);
    int positions = 64;
    if (scan.Progressive && scan.Ss == 0)
        positions = 1;
    else if (scan.Progressive) // a refinement goes over 1..Se whatever its band
        positions = scan.Ah == 0 ? band : std::clamp(scan.Se, 1, 63);
    return JpegBlockWork + positions;
}

qint64 JpegFrameWork(qint64 blocks, qint64 width, qint64 height, bool multiScan)
{
    const qint64 perBlock = JpegOutputBlockWork + (multiScan ? JpegBufferBlockWork : 0);
    return Plus(Times(perBlock, blocks), Times(JpegOutputPixelWork, Times(width, height)));
}

qint64 JpegWorkBudget(qint64 width, qint64 height, qint64 arithmeticBytes)
{
    const qint64 cells = Times((std::clamp<qint64>(width, 0, Most - 7) + 7) / 8, (std::clamp<qint64>(height, 0, Most - 7) + 7) / 8);
    const qint64 normal = Times(JpegNormalWork * JpegWorkRatioTimes2, cells) / 2;
    return Plus(Allowance(JpegFreeWork, 1, normal), Times(JpegArithmeticByteWork, arithmeticBytes));
}

long JpegDecoderMemory(const TInputLimits& limits)
{
    const qint64 bytes = Allowance(qint64(64) * 1024 * 1024, 8, limits.MaxPicturePixels);
    return long(std::min<qint64>(bytes, std::numeric_limits<long>::max()));
}
