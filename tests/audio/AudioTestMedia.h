#pragma once
// Media the audio tests make for themselves: sine-tone wave files and small
// MIDI files from a tiny writer.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

// 16-bit PCM mono wave file of a sine tone at half of full scale.
QByteArray ToneWave(int frequencyHz, int milliseconds, int sampleRate = 22050);

// MIDI variable-length quantity (no limit on its size, so tests can write
// malformed ones too).
QByteArray VarLen(std::uint64_t value);

// One MTrk body, event by event; every event starts with its delta time.
class MidiTrackWriter {
public:
    MidiTrackWriter& Event(std::uint32_t delta, std::initializer_list<int> bytes);
    MidiTrackWriter& Meta(std::uint32_t delta, int type, const QByteArray& data);
    MidiTrackWriter& Tempo(std::uint32_t delta, std::uint32_t microsPerQuarter);
    // Note on after delta, note off ticks later (channel 0).
    MidiTrackWriter& Note(std::uint32_t delta, int key, std::uint32_t ticks);
    MidiTrackWriter& SysEx(std::uint32_t delta, const QByteArray& data);
    MidiTrackWriter& End(std::uint32_t delta = 0);
    // Bytes as they are, for damaged tracks.
    MidiTrackWriter& Raw(const QByteArray& bytes);
    const QByteArray& Bytes() const { return FBytes; }

private:
    QByteArray FBytes;
};

QByteArray Chunk(const char* id, const QByteArray& body);
// MThd (declaring as many tracks as given) followed by one MTrk per track.
QByteArray MidiFile(int format, std::uint16_t division, const std::vector<MidiTrackWriter>& tracks);
// The same file inside a RIFF "RMID" wrapper.
QByteArray RmidFile(const QByteArray& midi);

// Four piano semiquavers at 120 beats per minute: 500 ms.
constexpr int ShortTuneMs = 500;
QByteArray ShortTune();

// Writes bytes to dir/name and returns the path.
QString WriteMediaFile(const QString& dir, const QString& name, const QByteArray& bytes);

// Makes a named pipe dir/name (opening it for reading would block).
QString MakeNamedPipe(const QString& dir, const QString& name);

// Polls condition every 10 ms, processing Qt events, for up to timeoutMs.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);
