#pragma once
// Bounds every picture decoder checks before it allocates, so a hostile
// header or a stray huge file ends in a clear error instead of exhausting
// memory. The largest real maps are well under these.

#include <QtGlobal>

// 16384 x 16384 pixels: 1 GiB as 32-bit pixels.
inline constexpr qint64 MaxPicturePixels = qint64(1) << 28;

// Largest picture file read into memory: room for an uncompressed bitmap of
// MaxPicturePixels at 32 bits per pixel plus its headers.
inline constexpr qint64 MaxPictureFileBytes = MaxPicturePixels * 4 + (qint64(1) << 20);
