#pragma once
// The scans of a JPEG found from its markers, without decoding anything.
// libjpeg's header read stops inside the first scan's compressed data; from
// there the walk goes from marker to marker as libjpeg's reader does (fill
// bytes, stuffed zeros and restart markers inside the data, segments
// skipped by their length) up to the end-of-image marker. Whatever follows
// that marker is never read, so it is no part of the picture.

#include <QByteArray>

#include <array>
#include <vector>

struct JpegScanHeader {
    int Components = 0; // as the header says, at most 4 kept
    std::array<int, 4> ComponentIds{};
    int Ss = 0;
    int Se = 0;
    int Ah = 0;
    int Al = 0;
};

struct JpegScanWalk {
    // Compressed data of the scans before the end marker, restart markers
    // and stuffed bytes inside it included; tables, comments and fill bytes
    // between scans are not.
    qint64 EntropyBytes = 0;
    // The headers of the scans after the first, in file order.
    std::vector<JpegScanHeader> Scans;
    // The walk stopped at a header beyond maxScans.
    bool TooManyScans = false;
};

// Walks data from offset from, the first byte of the first scan's
// compressed data. Keeps at most maxScans headers.
JpegScanWalk WalkJpegScans(const QByteArray& data, qsizetype from, int maxScans);
