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
// - Pixels: at most JpegFreePixels + 2048 per byte of scan data (the bytes
//   from the first scan on; headers are no measure of the picture),
//   checked from the header before any pixel is decoded. A complete
//   Huffman-coded picture brings at least one bit for every 8 x 8 block of
//   its first scan, so never less than a byte per 512 pixels: only files
//   cut to below a quarter of the least any picture of their size needs
//   are refused. Files cut short above that still show as far as their
//   data goes. Arithmetic coding can beat a bit per block; such files
//   (rare, shown by few programs) of nearly one flat colour may be refused.
// - Scans: together they may go over the picture's coefficients (each
//   component at its own resolution) at most 32 times beyond
//   JpegFreeScanPixels, counted while the scans are read, so the decoder
//   stops as soon as that is spent. Common progressive files go over each
//   component 4 to 10 times. Scans then cost about what decoding the
//   pixels does, and a hostile file about what a real picture of the size
//   its data pays for costs.

#include "core/InputLimits.h"

#include <QtGlobal>

// Pixels decoded whatever the data: 2048 x 2048, a tenth of a second.
inline constexpr qint64 JpegFreePixels = qint64(1) << 22;
inline constexpr qint64 JpegPixelsPerScanByte = 2048;
// Scans over small pictures are free up to four passes over a free-sized one.
inline constexpr qint64 JpegFreeScanPixels = 4 * JpegFreePixels;
inline constexpr qint64 JpegMaxScanPasses = 32;

// The most pixels a picture with scanBytes of scan data may have.
qint64 JpegPixelBudget(qint64 scanBytes);

// The most pixels the scans may go over together, for a picture whose
// components hold coefficientPixels (64 for each 8 x 8 block).
qint64 JpegScanBudget(qint64 coefficientPixels);

// libjpeg's working memory beside our picture: the coefficient buffer of a
// progressive 4:4:4 picture needs 6 bytes per pixel, plus block padding.
long JpegDecoderMemory(const TInputLimits& limits);
