#pragma once
// Bounds on what the program reads from map sets, which come from the web:
// a picture's decoded size, checked from its header before any pixel is
// decoded, and the size of a hotspot file, checked before it is read. The
// program key of the settings store can raise or lower both
// ("MaxPictureMegapixels", "MaxHotspotFileMegabytes").

#include <QtGlobal>

struct TInputLimits {
    // 64 megapixels: 256 MB as 32-bit pixels; the largest real maps are a
    // few megapixels.
    qint64 MaxPicturePixels = qint64(64) * 1000 * 1000;
    // A hotspot file of 250 bytes a line holds 130,000 lines in 32 MB.
    qint64 MaxHotspotFileBytes = qint64(32) * 1024 * 1024;

    friend bool operator==(const TInputLimits&, const TInputLimits&) = default;
};
