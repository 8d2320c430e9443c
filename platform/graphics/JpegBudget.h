#pragma once
// How much decoding work a JPEG may ask for.
//
// Decoding costs time in proportion to the picture's pixels, and for files
// of several scans (progressive ones) also to the pixels every scan goes
// over, while the compressed data behind them can be tiny: 388 bytes can
// claim 21 megapixels (half a second and 150 MB), a few kilobytes of empty
// scans can have a picture gone over 500 times. So, beyond small free
// allowances, the data pays for the pixels and the pixels for the scans:
//
// - Pixels: at most JpegFreePixels + 2048 per byte of scan data (the
//   compressed data of the scans up to the end-of-image marker; headers,
//   tables and comments are no measure of the picture, and bytes after
//   the end marker are never read), checked before any pixel is decoded.
//   A complete Huffman-coded picture brings at least one bit for every
//   8 x 8 block of its first scan, so never less than a byte per 512
//   pixels: only files cut to below a quarter of the least any picture of
//   their size needs are refused. Files cut short above that still show as
//   far as their data goes. Arithmetic coding can beat a bit per block;
//   such files (rare, shown by few programs) of nearly one flat colour may
//   be refused.
// - Scans: each costs, for every 8 x 8 block it covers, about as much as
//   going over JpegBlockWork coefficient positions, plus the positions it
//   decodes: 1 for DC, its band Ss..Se for a first AC scan, and 1..Se for an
//   AC refinement (arithmetic decoding looks back over the block up to Se
//   whatever the band); 64 in a sequential file. Measured on hostile scans
//   of no data (arithmetic refinements, fed zeros) and on real ones, a unit
//   takes about the same time either way. Together the scans may cost
//   JpegMaxScanPasses passes over every block (a pass: JpegBlockWork + 64)
//   beyond JpegFreeScanWork. The standard script of libjpeg (cjpeg, Qt,
//   GIMP) costs 3.6 passes on the luma, mozjpeg's searched ones up to 4.4.
//   All scans are charged from their headers before any is decoded, and
//   again while libjpeg reads them, so the decoder stops before a scan
//   that would overspend.

#include "core/InputLimits.h"

#include <QtGlobal>

// Pixels decoded whatever the data: 2048 x 2048, a tenth of a second.
inline constexpr qint64 JpegFreePixels = qint64(1) << 22;
inline constexpr qint64 JpegPixelsPerScanByte = 2048;
inline constexpr qint64 JpegBlockWork = 16;
inline constexpr qint64 JpegPassWork = JpegBlockWork + 64;
inline constexpr qint64 JpegMaxScanPasses = 6;
// Scans over small pictures are free up to four passes over a free-sized
// grey one.
inline constexpr qint64 JpegFreeScanWork = 4 * JpegPassWork * (JpegFreePixels / 64);

// The most pixels a picture with scanBytes of scan data may have.
qint64 JpegPixelBudget(qint64 scanBytes);

// The work of a scan in each block it covers (see above); Ss, Se and Ah
// as its header gives them.
qint64 JpegScanBlockWork(bool progressive, int Ss, int Se, int Ah);

// The most work the scans may cost together, for a picture whose
// components hold blocks 8 x 8 blocks.
qint64 JpegScanBudget(qint64 blocks);

// libjpeg's working memory beside our picture: the coefficient buffer of a
// progressive 4:4:4 picture needs 6 bytes per pixel, plus block padding.
long JpegDecoderMemory(const TInputLimits& limits);
