#include "graphics/JpegScans.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr uchar StartOfScan = 0xDA;
constexpr uchar EndOfImage = 0xD9;

// Markers without a length: restarts and TEM. libjpeg passes over them
// (inside a scan's data they are part of it).
bool ParameterLess(uchar code)
{
    return code == 0x01 || (code >= 0xD0 && code <= 0xD7);
}

// The scan header whose segment (length bytes on) is segment[0, length).
JpegScanHeader ScanHeaderOf(const uchar* segment, qsizetype length)
{
    JpegScanHeader header;
    if (length < 3)
        return header;
    header.Components = segment[2];
    const qsizetype kept = std::min(header.Components, int(header.ComponentIds.size()));
    for (qsizetype i = 0; i < kept && 3 + 2 * i < length; ++i)
        header.ComponentIds[size_t(i)] = segment[3 + 2 * i];
    const qsizetype spectral = 3 + 2 * qsizetype(header.Components);
    if (spectral + 2 < length) {
        header.Ss = segment[spectral];
        header.Se = segment[spectral + 1];
        header.Ah = segment[spectral + 2] >> 4;
        header.Al = segment[spectral + 2] & 0x0F;
    }
    return header;
}

constexpr int NewByteTableBits = 16;

} // namespace

JpegNewByteCounter::JpegNewByteCounter(const uchar* buffer) : FBuffer(buffer), FLast(size_t(1) << NewByteTableBits, 0) {}

void JpegNewByteCounter::Add(qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i) {
        const uchar byte = FBuffer[i];
        if (FMatch >= 0 && FBuffer[FMatch] == byte) {
            ++FMatch;
        } else {
            FMatch = -1;
            ++FCount;
        }
        FContext = (FContext << 8) | byte;
        if (++FContextBytes < 4)
            continue;
        quint32& last = FLast[(FContext * 2654435761u) >> (32 - NewByteTableBits)];
        if (FMatch < 0 && last != 0) {
            // A hash names a place; the four bytes before it must be these.
            const qsizetype at = qsizetype(last) - 1;
            if (at >= 4 && std::memcmp(FBuffer + at - 4, FBuffer + i - 3, 4) == 0)
                FMatch = at;
        }
        last = quint32(i + 2); // the offset after these four, plus one (a QByteArray stays below 2 GiB)
    }
}

JpegScanWalk WalkJpegScans(const QByteArray& data, qsizetype from, int maxScans, bool countNewBytes)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype end = data.size();
    JpegScanWalk walk;
    std::optional<JpegNewByteCounter> newBytes;
    if (countNewBytes)
        newBytes.emplace(bytes);
    const auto addData = [&](qsizetype start, qsizetype stop) {
        walk.EntropyBytes += stop - start;
        if (newBytes) {
            newBytes->Add(start, stop);
            walk.NewBytes = newBytes->Count();
        }
    };
    qsizetype at = std::clamp<qsizetype>(from, 0, end);
    qsizetype scanStart = at; // inside a scan's data while >= 0
    qsizetype dataEnd = end;
    for (;;) {
        const void* found = at < end ? std::memchr(bytes + at, 0xFF, size_t(end - at)) : nullptr;
        if (!found)
            break;
        const qsizetype marker = static_cast<const uchar*>(found) - bytes;
        qsizetype code = marker + 1;
        while (code < end && bytes[code] == 0xFF) // fill bytes
            ++code;
        if (code == end) {
            dataEnd = marker; // trailing fill bytes are no data
            break;
        }
        at = code + 1;
        if (bytes[code] == 0x00 || ParameterLess(bytes[code]))
            continue; // a stuffed 0xFF, or a marker that belongs to the data
        if (scanStart >= 0) {
            addData(scanStart, marker);
            scanStart = -1;
        }
        if (bytes[code] == EndOfImage || code + 2 >= end)
            return walk;
        const qsizetype length = (qsizetype(bytes[code + 1]) << 8) | bytes[code + 2];
        if (length < 2)
            return walk; // libjpeg refuses it
        const qsizetype next = code + 1 + length;
        if (bytes[code] == StartOfScan) {
            if (next > end)
                return walk; // a header cut short: no data follows
            if (int(walk.Scans.size()) >= maxScans) {
                walk.TooManyScans = true;
                return walk;
            }
            walk.Scans.push_back(ScanHeaderOf(bytes + code + 1, length));
            scanStart = next;
        }
        at = std::min(next, end);
    }
    if (scanStart >= 0) // the data ends without an end marker
        addData(scanStart, std::max(dataEnd, scanStart));
    return walk;
}
