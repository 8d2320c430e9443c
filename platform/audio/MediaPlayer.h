#pragma once
// The media player the quiz plays its background music with: one file at a
// time, opened, played, stopped and positioned in milliseconds. MIDI goes
// through FluidSynth with a General MIDI sound font; wave, Ogg, MP3, FLAC
// and Opus as SDL_mixer decodes them.
//
// Errors (no audio device, a file that cannot be opened or played, any use
// but Open of a player that is not open) raise EMCIDeviceError.

#include "audio/MCIDeviceError.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class MusicTrack;

enum class TMPModes {
    mpNotReady, // no file open
    mpStopped,  // stopped by Stop, or played to the end
    mpPlaying,
    mpOpen,     // opened and not played yet
};

// Milliseconds of audio played so far, counting on; positions are measured
// with it. The default is the audio device's own clock.
using TMusicClock = std::function<std::int64_t()>;

class TMediaPlayer {
public:
    explicit TMediaPlayer(TMusicClock clock = {});
    ~TMediaPlayer();
    TMediaPlayer(const TMediaPlayer&) = delete;
    TMediaPlayer& operator=(const TMediaPlayer&) = delete;

    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& fileName) { FFileName = fileName; }

    // Closes the file open, then opens FileName at position 0.
    void Open();
    // Plays from Position: after Stop it goes on where it stopped; at the
    // end it starts again from 0. Playing on already, it does nothing.
    // The device has one music stream: another player's Play takes it, and
    // this one then counts as stopped where it was.
    void Play();
    // Stops where it is (Position stays); after the end, silences what
    // the synthesizer still lets ring.
    void Stop();
    // Never raises; a player that is not open stays so.
    void Close() noexcept;

    // Once the music has reached its end, Mode is mpStopped and Position
    // equals Length. A file whose length its format does not tell has the
    // largest int as Length until it has been played to the end.
    int Position() const;
    // Clamped to 0..Length; while playing, playing goes on from there.
    // MIDI can be played from 0 only: Play raises for other positions.
    void SetPosition(int ms);
    int Length() const;
    TMPModes Mode() const;

private:
    enum class TState { Closed, Opened, Playing, Stopped, Ended };

    void CheckOpen() const;
    std::int64_t ClockMs() const;
    int RunPosition() const;
    // Notices the end of a run (or the loss of the stream) and records it.
    void Observe() const;
    std::optional<int> KnownLength() const;
    // Plays from the given position; raises with the state unchanged.
    void StartRun(int from);

    QString FFileName;
    TMusicClock FClock;
    std::unique_ptr<MusicTrack> FTrack;
    // What Observe learns changes what the getters report, so it is kept
    // by them too.
    mutable TState FState = TState::Closed;
    mutable int FStopPosition = 0;               // where a stopped run stands
    mutable std::optional<int> FObservedLength;  // for formats that do not tell
    int FRunStart = 0;                           // position the current run began at
    std::int64_t FRunClock = 0;                  // clock when it began
    std::optional<int> FSeek;                    // set while not playing
};
