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

// The most AC decisions of libjpeg's arithmetic decoder in a block of the
// scan.
qint64 MostAcDecisions(const JpegScanKind& scan, int band)
{
    if (!scan.Progressive)
        return 63 * JpegMostCoefficientDecisions;
    if (scan.Ss == 0)
        return 0;
    if (scan.Ah == 0)
        return band * JpegMostCoefficientDecisions;
    return band * JpegMostRefinementDecisions + 1; // and the end of the block
}

// libjpeg refuses bands outside 1..63; never charge less than one.
int BandOf(const JpegScanKind& scan)
{
    return std::clamp(scan.Se - scan.Ss + 1, 1, 63);
}

} // namespace

qint64 JpegPixelBudget(qint64 scanBytes)
{
    return Allowance(JpegFreePixels, JpegPixelsPerScanByte, scanBytes);
}

qint64 JpegScanBlockWork(const JpegScanKind& scan)
{
    const int band = BandOf(scan);
    if (scan.Arithmetic)
        return JpegScanFixedBlockWork(scan) + MostAcDecisions(scan, band) * JpegDecisionWork;
    int positions = 64;
    if (scan.Progressive && scan.Ss == 0)
        positions = 1;
    else if (scan.Progressive) // a refinement goes over 1..Se whatever its band
        positions = scan.Ah == 0 ? band : std::clamp(scan.Se, 1, 63);
    return JpegBlockWork + positions;
}

qint64 JpegScanFixedBlockWork(const JpegScanKind& scan)
{
    if (!scan.Arithmetic)
        return JpegScanBlockWork(scan);
    qint64 work = JpegArithmeticBlockWork;
    if (!scan.Progressive || (scan.Ss == 0 && scan.Ah == 0))
        work += JpegMostDcDecisions * JpegDecisionWork;
    else if (scan.Ss == 0) // a DC refinement: one bit
        work += JpegDecisionWork;
    else if (scan.Ah != 0) // an AC refinement looks back from Se
        work += std::clamp(scan.Se, 0, 63);
    return work;
}

qint64 JpegRestartsWork(qint64 mcus, qint64 interval)
{
    return interval > 0 ? Times(std::max<qint64>(mcus, 0) / interval, JpegRestartWork) : 0;
}

qint64 JpegFrameWork(qint64 blocks, qint64 width, qint64 height, bool multiScan)
{
    const qint64 perBlock = JpegOutputBlockWork + (multiScan ? JpegBufferBlockWork : 0);
    return Plus(Times(perBlock, blocks), Times(JpegOutputPixelWork, Times(width, height)));
}

qint64 JpegWorkBudget(qint64 width, qint64 height, qint64 newArithmeticBytes)
{
    const qint64 cells = Times((std::clamp<qint64>(width, 0, Most - 7) + 7) / 8, (std::clamp<qint64>(height, 0, Most - 7) + 7) / 8);
    const qint64 twice = Times(JpegNormalWork * JpegWorkRatioTimes2, cells);
    return Allowance(Plus(JpegFreeWork, twice == Most ? Most : twice / 2), JpegArithmeticByteWork, newArithmeticBytes);
}

long JpegDecoderMemory(const TInputLimits& limits)
{
    const qint64 bytes = Allowance(qint64(64) * 1024 * 1024, 8, limits.MaxPicturePixels);
    return long(std::min<qint64>(bytes, std::numeric_limits<long>::max()));
}
