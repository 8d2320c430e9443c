#pragma once
// The scans of a JPEG found from its markers, without decoding anything.
// libjpeg's header read stops inside the first scan's compressed data; from
// there the walk goes from marker to marker as libjpeg's reader does (fill
// bytes, stuffed zeros and restart markers inside the data, segments
// skipped by their length) up to the end-of-image marker. Whatever follows
// that marker is never read, so it is no part of the picture.

#include <QByteArray>
#include <QtGlobal>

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
    // Of EntropyBytes, those that the four bytes before them do not
    // foretell (see JpegNewByteCounter): coded data counts nearly whole,
    // runs of one byte and stretches repeated within the file about once.
    // Counted when the walk is asked to.
    qint64 NewBytes = 0;
};

// Counts the new bytes of stretches of one buffer: a byte is not new when
// it goes on a match, that is when the bytes before it stood earlier in
// the buffer and the byte after them was this one. Matches are found by
// the four bytes before a byte, as zip finds them. What zip packs into next
// to nothing (runs, stretches repeated) counts next to nothing here; coded
// data counts nearly whole.
class JpegNewByteCounter {
public:
    explicit JpegNewByteCounter(const uchar* buffer);
    // Bytes [from, to) of the buffer, after those added before.
    void Add(qsizetype from, qsizetype to);
    qint64 Count() const { return FCount; }

private:
    const uchar* FBuffer;
    std::vector<quint32> FLast; // by the hash of four bytes: the offset after them, plus one
    qsizetype FMatch = -1; // the offset whose byte the next one should equal
    quint32 FContext = 0;
    int FContextBytes = 0;
    qint64 FCount = 0;
};

// Walks data from offset from, the first byte of the first scan's
// compressed data. Keeps at most maxScans headers; counts NewBytes when
// countNewBytes.
JpegScanWalk WalkJpegScans(const QByteArray& data, qsizetype from, int maxScans, bool countNewBytes = false);
