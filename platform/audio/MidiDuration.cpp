#include "audio/MidiDuration.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr std::uint32_t DefaultTempo = 500000; // microseconds per quarter note

struct TempoChange {
    std::int64_t Tick;
    std::uint32_t MicrosPerQuarter;
};

// Bounds-checked reader over a byte range; every read fails rather than
// run past the end.
class Reader {
public:
    explicit Reader(QByteArrayView data) : FData(data) {}

    bool AtEnd() const { return FPos >= FData.size(); }

    bool Byte(std::uint8_t& value)
    {
        if (AtEnd())
            return false;
        value = static_cast<std::uint8_t>(FData[FPos++]);
        return true;
    }
    bool Bytes(std::uint32_t count, QByteArrayView& part)
    {
        if (FData.size() - FPos < static_cast<qint64>(count))
            return false;
        part = FData.sliced(FPos, count);
        FPos += count;
        return true;
    }
    bool Skip(std::uint32_t count)
    {
        QByteArrayView ignored;
        return Bytes(count, ignored);
    }
    bool BigEndian(int size, std::uint32_t& value)
    {
        QByteArrayView part;
        if (!Bytes(size, part))
            return false;
        value = 0;
        for (const char byte : part)
            value = (value << 8) | static_cast<std::uint8_t>(byte);
        return true;
    }
    bool LittleEndian32(std::uint32_t& value)
    {
        QByteArrayView part;
        if (!Bytes(4, part))
            return false;
        value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<std::uint8_t>(part[i]);
        return true;
    }
    // A variable-length quantity: at most four bytes of seven bits each.
    bool VarLen(std::uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t byte = 0;
            if (!Byte(byte))
                return false;
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                return true;
        }
        return false;
    }
    // A chunk: four-character id and a body that the file may cut short.
    bool Chunk(QByteArrayView& id, QByteArrayView& body, bool littleEndian)
    {
        std::uint32_t length = 0;
        if (!Bytes(4, id) || !(littleEndian ? LittleEndian32(length) : BigEndian(4, length)))
            return false;
        const auto available = static_cast<std::uint32_t>(std::min<qint64>(length, FData.size() - FPos));
        return Bytes(available, body);
    }

private:
    QByteArrayView FData;
    qsizetype FPos = 0;
};

// Data bytes that follow a channel status byte.
int ChannelDataBytes(std::uint8_t status)
{
    const int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Reads one track: returns the tick of its last complete event and adds
// its tempo changes to tempos. Stops quietly at the first damaged event.
std::int64_t ReadTrack(QByteArrayView body, std::vector<TempoChange>& tempos)
{
    Reader track(body);
    std::int64_t tick = 0;
    std::int64_t lastTick = 0;
    std::uint8_t running = 0;
    while (!track.AtEnd()) {
        std::uint32_t delta = 0;
        std::uint8_t status = 0;
        if (!track.VarLen(delta) || !track.Byte(status))
            break;
        tick += delta;
        if (status < 0x80) {
            // Running status: the byte just read was the first data byte.
            if (running == 0 || !track.Skip(ChannelDataBytes(running) - 1))
                break;
        } else if (status == 0xFF) {
            std::uint8_t type = 0;
            std::uint32_t length = 0;
            QByteArrayView data;
            if (!track.Byte(type) || !track.VarLen(length) || !track.Bytes(length, data))
                break;
            running = 0;
            if (type == 0x51 && data.size() >= 3) {
                const std::uint32_t micros = (static_cast<std::uint8_t>(data[0]) << 16)
                    | (static_cast<std::uint8_t>(data[1]) << 8) | static_cast<std::uint8_t>(data[2]);
                if (micros > 0)
                    tempos.push_back({tick, micros});
            }
            if (type == 0x2F) {
                lastTick = tick;
                break;
            }
        } else if (status == 0xF0 || status == 0xF7) {
            std::uint32_t length = 0;
            if (!track.VarLen(length) || !track.Skip(length))
                break;
            running = 0;
        } else if (status > 0xF0) {
            break; // system common and real-time messages have no place in a file
        } else {
            if (!track.Skip(ChannelDataBytes(status)))
                break;
            running = status;
        }
        lastTick = tick;
    }
    return lastTick;
}

// The Standard MIDI File inside a RIFF "RMID" file, or the data itself.
QByteArrayView UnwrapRmid(QByteArrayView data)
{
    if (!data.startsWith("RIFF") || data.size() < 12 || data.sliced(8, 4) != "RMID")
        return data;
    Reader riff(data.sliced(12));
    QByteArrayView id;
    QByteArrayView body;
    while (riff.Chunk(id, body, true)) {
        if (id == "data")
            return body;
        if (body.size() % 2 != 0 && !riff.Skip(1)) // RIFF chunks are padded to even sizes
            break;
    }
    return {};
}

double TicksToMicros(std::int64_t endTick, std::uint16_t division, std::vector<TempoChange> tempos)
{
    if ((division & 0x8000) != 0) {
        // SMPTE time base: frames per second (negative byte) and ticks per frame.
        const int framesCode = -static_cast<std::int8_t>(division >> 8);
        const double frames = framesCode == 29 ? 30000.0 / 1001.0 : framesCode;
        const int ticksPerFrame = division & 0xFF;
        return endTick * 1e6 / (frames * ticksPerFrame);
    }
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.Tick < b.Tick; });
    double micros = 0;
    std::int64_t tick = 0;
    double tempo = DefaultTempo;
    for (const TempoChange& change : tempos) {
        if (change.Tick >= endTick)
            break;
        micros += (change.Tick - tick) * tempo / division;
        tick = change.Tick;
        tempo = change.MicrosPerQuarter;
    }
    return micros + (endTick - tick) * tempo / division;
}

bool ValidDivision(std::uint16_t division)
{
    if ((division & 0x8000) == 0)
        return division != 0;
    const int framesCode = -static_cast<std::int8_t>(division >> 8);
    const bool knownRate = framesCode == 24 || framesCode == 25 || framesCode == 29 || framesCode == 30;
    return knownRate && (division & 0xFF) != 0;
}

} // namespace

std::optional<int> MidiDurationMs(QByteArrayView data)
{
    Reader file(UnwrapRmid(data));
    QByteArrayView id;
    QByteArrayView header;
    if (!file.Chunk(id, header, false) || id != "MThd" || header.size() < 6)
        return std::nullopt;
    Reader fields(header);
    std::uint32_t format = 0;
    std::uint32_t trackCount = 0;
    std::uint32_t division = 0;
    fields.BigEndian(2, format);
    fields.BigEndian(2, trackCount);
    fields.BigEndian(2, division);
    if (!ValidDivision(static_cast<std::uint16_t>(division)))
        return std::nullopt;

    // Format 2 tracks are separate songs; players sound them together, so
    // all formats are timed alike.
    std::vector<TempoChange> tempos;
    std::int64_t endTick = 0;
    std::uint32_t tracksRead = 0;
    QByteArrayView body;
    while (tracksRead < trackCount && file.Chunk(id, body, false)) {
        if (id != "MTrk")
            continue; // chunks of unknown kinds are skipped
        endTick = std::max(endTick, ReadTrack(body, tempos));
        ++tracksRead;
    }
    const double millis = TicksToMicros(endTick, static_cast<std::uint16_t>(division), std::move(tempos)) / 1000.0;
    // Lengths are handed on as int milliseconds; absurd files saturate.
    return static_cast<int>(std::llround(std::min<double>(millis, std::numeric_limits<int>::max())));
}
