// The playing time of a music file. Besides not crashing: a length is never
// negative, and the same file inside a RIFF "RMID" wrapper has the same
// length.

#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "audio/MidiDuration.h"

#include <QByteArray>
#include <QtEndian>

namespace {

QByteArray LittleEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// data as the "data" chunk of an RMID file, padded to an even size.
QByteArray WrapRmid(const QByteArray& data)
{
    QByteArray chunk = "data" + LittleEndian32(static_cast<quint32>(data.size())) + data;
    if (data.size() % 2 != 0)
        chunk += '\0';
    return "RIFF" + LittleEndian32(static_cast<quint32>(chunk.size() + 4)) + "RMID" + chunk;
}

} // namespace

int FuzzMidiLength(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<int> length = MidiDurationMs(bytes);
    FUZZ_CHECK(!length || *length >= 0);

    // A wrapper inside a wrapper is opened only once.
    const bool wrapped = bytes.startsWith("RIFF") && bytes.size() >= 12 && bytes.mid(8, 4) == "RMID";
    if (!wrapped)
        FUZZ_CHECK(MidiDurationMs(WrapRmid(bytes)) == length);
    return 0;
}
