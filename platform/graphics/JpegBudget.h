#pragma once
// How much decoding work a JPEG may ask for.
//
// Decoding costs time in proportion to the picture's pixels, and for files
// of several scans also to the blocks every scan goes over, while the
// compressed data behind them can be tiny: 388 bytes can claim 21
// megapixels, a few kilobytes of scans can have a picture gone over
// hundreds of times, and arithmetic coding can have a block decoded bit by
// bit for next to no data. So, beyond small free allowances, the data pays
// for the pixels and the work is bounded by that of a normal picture:
//
// - Pixels: at most JpegFreePixels + 2048 per byte of scan data (the
//   compressed data of the scans up to the end-of-image marker; headers,
//   tables and comments are no measure of the picture, and bytes after
//   the end marker are never read), checked before any pixel is decoded.
//   A complete Huffman-coded picture brings at least one bit for every
//   8 x 8 block of its first scan, so never less than a byte per 512
//   pixels: only files cut to below a quarter of the least any picture of
//   their size needs are refused. Files cut short above that still show as
//   far as their data goes.
// - Work, in units of about a nanosecond of libjpeg-turbo on the machine
//   the weights were measured on (bench_hostile_pictures):
//   * every block of every component: its inverse DCT and upsampling
//     (JpegOutputBlockWork), every pixel its colour conversion
//     (JpegOutputPixelWork); in a file of several scans every block also
//     has its place in libjpeg's coefficient buffer, 128 bytes that are
//     mapped, zeroed and read back (JpegBufferBlockWork);
//   * every scan, for each block it covers: JpegBlockWork plus the
//     coefficient positions it goes over (1 for DC, its band for a first AC
//     scan, 1..Se for an AC refinement, 64 in a sequential file) when it is
//     Huffman-coded; JpegArithmeticBlockWork plus its binary decisions
//     (JpegDecisionWork each; a refinement also looks back over 1..Se)
//     when it is arithmetic-coded; every restart of the decoder
//     JpegRestartWork;
//   * for arithmetic-coded scans, every byte of their data passed over
//     (JpegScanByteWork), and every byte the decoder reads as data
//     (JpegReadByteWork: each bit is a step of its own, hard to predict;
//     restart markers are passed over, their restart pays for them).
//   All this may come to 1.5 times the work of a normal progressive
//   picture of the same width and height (JpegNormalWork per 8 x 8
//   pixels: three components at full resolution, its Huffman data
//   decoded) beyond JpegFreeWork. Huffman data pays for its own symbols
//   (every one costs at least a bit), so a Huffman-coded file is charged
//   from its frame and scan headers before anything is decoded, and again
//   as libjpeg reads each scan. Arithmetic coding does not: a decision can
//   cost far less than a bit, and libjpeg decodes zeros, in the file or
//   fed once a scan's data ends, like any data, so a scan of a few bytes,
//   or of megabytes of zeros, can decode every block at its worst
//   (alternating DC values, the last coefficient of every block set, the
//   largest coefficients), while a real picture of large flat areas
//   decides little more than the end of every block. Neither its bytes nor
//   its headers tell its work, so an arithmetic-coded file is charged from
//   its headers at the most decisions they allow (a DC difference up to
//   32, an AC coefficient up to 33, a refinement position up to 3) and
//   every byte of its data read, and when that is over the budget, its AC
//   decisions and the bytes read are counted as they are decoded
//   (JpegArithmeticMeter.h): the rest (frame, blocks, DC values at their
//   most, restarts, look-backs) must fit the budget before anything is
//   decoded, and the counted work may spend the budget's remainder as it
//   covers its share of the worst case the headers allow, beyond a lead of
//   JpegFreeWork; the decoder stops at the first block beyond that.
//   Dense arithmetic-coded data (a detailed photograph at a high quality)
//   costs about twice and a half what the same picture costs
//   Huffman-coded, more than the budget: every new byte of it (one that
//   the four bytes before it do not foretell, JpegNewByteCounter) adds
//   JpegArithmeticByteWork to the budget. Runs of zeros and repeated
//   stretches, which a zipped map set carries for next to nothing, add
//   next to nothing.

#include "core/InputLimits.h"

#include <QtGlobal>

// Pixels decoded whatever the data: 2048 x 2048, a tenth of a second.
inline constexpr qint64 JpegFreePixels = qint64(1) << 22;
inline constexpr qint64 JpegPixelsPerScanByte = 2048;

// Work weights (see above).
inline constexpr qint64 JpegBlockWork = 16;
inline constexpr qint64 JpegArithmeticBlockWork = 32;
inline constexpr qint64 JpegDecisionWork = 3;
inline constexpr qint64 JpegRestartWork = 40;
inline constexpr qint64 JpegScanByteWork = 1;
inline constexpr qint64 JpegReadByteWork = 128;
inline constexpr qint64 JpegOutputBlockWork = 250;
inline constexpr qint64 JpegOutputPixelWork = 5;
inline constexpr qint64 JpegBufferBlockWork = 500;
inline constexpr qint64 JpegNormalWork = 3200;
inline constexpr qint64 JpegWorkRatioTimes2 = 3; // 1.5
inline constexpr qint64 JpegArithmeticByteWork = 256;
// A quarter of a normal picture of the free pixels.
inline constexpr qint64 JpegFreeWork = JpegNormalWork * (JpegFreePixels / 64) / 4;

// The most decisions libjpeg's arithmetic decoder makes (see above).
inline constexpr int JpegMostDcDecisions = 32;
inline constexpr int JpegMostCoefficientDecisions = 33;
inline constexpr int JpegMostRefinementDecisions = 3; // a position

// The most pixels a picture with scanBytes of scan data may have.
qint64 JpegPixelBudget(qint64 scanBytes);

// What a scan header asks of the decoder.
struct JpegScanKind {
    bool Progressive = false;
    bool Arithmetic = false;
    int Ss = 0;
    int Se = 63;
    int Ah = 0;
};

// The most work a scan costs in each block it covers (see above), beyond
// the bytes an arithmetic-coded one reads.
qint64 JpegScanBlockWork(const JpegScanKind& scan);

// The part of it charged whatever the data: all of a Huffman-coded scan;
// of an arithmetic-coded one, the block, its DC value at its most and a
// refinement's look-back, so that what is left are its AC decisions.
qint64 JpegScanFixedBlockWork(const JpegScanKind& scan);

// The work of `mcus` MCUs restarted every `interval` (0: never).
qint64 JpegRestartsWork(qint64 mcus, qint64 interval);

// The work of the frame whatever its scans: blocks of all components,
// width x height pixels, several scans or one.
qint64 JpegFrameWork(qint64 blocks, qint64 width, qint64 height, bool multiScan);

// The most work a picture of width x height pixels may cost, with
// newArithmeticBytes new bytes of arithmetic-coded data (see above).
qint64 JpegWorkBudget(qint64 width, qint64 height, qint64 newArithmeticBytes = 0);

// libjpeg's working memory beside our picture: the coefficient buffer of a
// progressive 4:4:4 picture needs 6 bytes per pixel, plus block padding.
long JpegDecoderMemory(const TInputLimits& limits);
