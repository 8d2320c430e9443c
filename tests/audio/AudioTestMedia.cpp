/*
 * Builds audio test media byte by byte and puts it on disk: sine-tone RIFF WAVE files, MIDI track
 * bodies, Standard MIDI Files and their RIFF RMID wrapper. Every MidiTrackWriter method appends to
 * FBytes and returns the writer, so calls chain; Note, Tempo, Meta and End are built on Event.
 * MidiFile frames the finished track bodies with Chunk after an MThd header. WriteMediaFile and
 * MakeNamedPipe stop the program with qFatal rather than return a bad path, and WaitUntil polls a
 * condition while processing Qt events.
 */
#include "AudioTestMedia.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cmath>
#include <numbers>

#include <sys/stat.h>

namespace {

// Least significant byte first; only the low `bytes` bytes of value are written, and higher bits
// are dropped.
void PutLittleEndian(QByteArray& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Most significant of the low `bytes` bytes first, as the MIDI header and tempo fields use.
void PutBigEndian(QByteArray& out, std::uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

QByteArray ToneWave(int frequencyHz, int milliseconds, int sampleRate)
{
    // Integer division truncates, e.g. 22050 * 300 / 1000 = 6615 samples.
    const int samples = sampleRate * milliseconds / 1000;
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        // Amplitude 0.5 puts the peak near 16383, half of full scale.
        const double value = 0.5 * std::sin(2 * std::numbers::pi * frequencyHz * i / sampleRate);
        // Going through int16 then uint16 keeps the two's-complement bit pattern of negative
        // samples.
        PutLittleEndian(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767)), 2);
    }
    QByteArray format;
    PutLittleEndian(format, 1, 2);              // PCM
    PutLittleEndian(format, 1, 2);              // mono
    PutLittleEndian(format, sampleRate, 4);
    PutLittleEndian(format, sampleRate * 2, 4); // bytes per second
    PutLittleEndian(format, 2, 2);              // bytes per frame
    PutLittleEndian(format, 16, 2);             // bits per sample

    QByteArray wave("WAVE");
    wave += "fmt ";
    // A chunk's size counts only its body: 16 for this format block.
    PutLittleEndian(wave, format.size(), 4);
    wave += format;
    wave += "data";
    PutLittleEndian(wave, data.size(), 4);
    wave += data;
    QByteArray file("RIFF");
    // The RIFF size covers everything after this field, "WAVE" included.
    PutLittleEndian(file, wave.size(), 4);
    return file + wave;
}

QByteArray VarLen(std::uint64_t value)
{
    // The last 7-bit group is made first with its high bit clear, and each higher group is
    // prepended with the high bit set: 200 = 1 * 128 + 72 gives 0x81 0x48, and 0 gives the single
    // byte 0x00.
    QByteArray bytes(1, static_cast<char>(value & 0x7F));
    while ((value >>= 7) != 0)
        bytes.prepend(static_cast<char>((value & 0x7F) | 0x80));
    return bytes;
}

MidiTrackWriter& MidiTrackWriter::Event(std::uint32_t delta, std::initializer_list<int> bytes)
{
    // Each given int is truncated to one byte.
    FBytes += VarLen(delta);
    for (const int byte : bytes)
        FBytes.append(static_cast<char>(byte));
    return *this;
}

MidiTrackWriter& MidiTrackWriter::Meta(std::uint32_t delta, int type, const QByteArray& data)
{
    // A meta event is FF and its type, then the data length as a variable-length quantity, then
    // the data.
    Event(delta, {0xFF, type});
    FBytes += VarLen(data.size()) + data;
    return *this;
}

MidiTrackWriter& MidiTrackWriter::Tempo(std::uint32_t delta, std::uint32_t microsPerQuarter)
{
    QByteArray data;
    PutBigEndian(data, microsPerQuarter, 3);
    return Meta(delta, 0x51, data);
}

MidiTrackWriter& MidiTrackWriter::Note(std::uint32_t delta, int key, std::uint32_t ticks)
{
    // Velocity 100 on, velocity 0 off; the next event's delta counts from the note off, so notes
    // with delta 0 follow one another.
    return Event(delta, {0x90, key, 100}).Event(ticks, {0x80, key, 0});
}

MidiTrackWriter& MidiTrackWriter::SysEx(std::uint32_t delta, const QByteArray& data)
{
    // The length and data follow the F0 status just as in a meta event.
    Event(delta, {0xF0});
    FBytes += VarLen(data.size()) + data;
    return *this;
}

MidiTrackWriter& MidiTrackWriter::End(std::uint32_t delta)
{
    // End of track is meta type 0x2F with no data.
    return Meta(delta, 0x2F, {});
}

MidiTrackWriter& MidiTrackWriter::Raw(const QByteArray& bytes)
{
    FBytes += bytes;
    return *this;
}

QByteArray Chunk(const char* id, const QByteArray& body)
{
    // Takes exactly four bytes of id.
    QByteArray chunk(id, 4);
    PutBigEndian(chunk, body.size(), 4);
    return chunk + body;
}

QByteArray MidiFile(int format, std::uint16_t division, const std::vector<MidiTrackWriter>& tracks)
{
    QByteArray header;
    PutBigEndian(header, format, 2);
    PutBigEndian(header, static_cast<std::uint32_t>(tracks.size()), 2);
    PutBigEndian(header, division, 2);
    QByteArray file = Chunk("MThd", header);
    for (const MidiTrackWriter& track : tracks)
        file += Chunk("MTrk", track.Bytes());
    return file;
}

QByteArray RmidFile(const QByteArray& midi)
{
    QByteArray data("data");
    PutLittleEndian(data, midi.size(), 4);
    data += midi;
    // RIFF bodies are padded to an even size; the pad byte is counted by the RIFF size below but
    // not by the data chunk's size.
    if (midi.size() % 2 != 0)
        data.append('\0');
    QByteArray file("RIFF");
    // The extra 4 is the "RMID" form type.
    PutLittleEndian(file, data.size() + 4, 4);
    return file + "RMID" + data;
}

QByteArray ShortTune()
{
    MidiTrackWriter track;
    // 500000 microseconds per quarter is 120 beats per minute; the program change sets channel 0
    // to program 0.
    track.Tempo(0, 500000).Event(0, {0xC0, 0}); // piano
    for (const int key : {60, 64, 67, 72})
        track.Note(0, key, 120);                // a semiquaver at 480 ticks per quarter
    track.End();
    return MidiFile(0, 480, {track});
}

QString WriteMediaFile(const QString& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(dir).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write test file %s", qPrintable(path));
    return path;
}

QString MakeNamedPipe(const QString& dir, const QString& name)
{
    const QString path = QDir(dir).filePath(name);
    if (mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        qFatal("cannot make named pipe %s", qPrintable(path));
    return path;
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so a condition already true returns true even with
    // timeout 0.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return true;
}
