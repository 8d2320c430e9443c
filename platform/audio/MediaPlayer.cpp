/*
 * Runs the player as a state machine over one MusicTrack. Open creates the track, and Play, Stop
 * and SetPosition move it between Opened, Playing, Stopped and Ended. Positions come from a clock
 * rather than from the track: a run records where it began and the clock reading then, and its
 * position is that start plus the time elapsed, capped at the known length. Every call except
 * Close, and every getter once a track is open, first runs Observe, which notices the end of a run
 * or the loss of the shared stream and records it, so even const getters can change the state.
 * FSeek keeps a position set while not playing until the next StartRun uses it.
 */
#include "audio/MediaPlayer.h"

#include "audio/MusicTrack.h"

#include <algorithm>
#include <limits>

namespace {
// Used wherever the length is unknown, so clamping to it leaves positions practically unbounded.
constexpr int UnknownLength = std::numeric_limits<int>::max();
}

TMediaPlayer::TMediaPlayer(TMusicClock clock) : FClock(std::move(clock)) {}

TMediaPlayer::~TMediaPlayer() = default;

void TMediaPlayer::Open()
{
    // Closing first means that a constructor failure below leaves the player closed rather than
    // still holding the previous file.
    Close();
    if (FFileName.isEmpty())
        throw EMCIDeviceError(QStringLiteral("No file name is set for the media player."));
    FTrack = std::make_unique<MusicTrack>(FFileName);
    FState = TState::Opened;
}

void TMediaPlayer::Close() noexcept
{
    FTrack.reset();
    FState = TState::Closed;
    FStopPosition = 0;
    FObservedLength.reset();
    FSeek.reset();
}

void TMediaPlayer::Play()
{
    CheckOpen();
    Observe();
    if (FState == TState::Playing)
        return;
    // Resuming needs a stop made by Stop, no pending seek and a stream this track still holds; in
    // every other case the run restarts from the seek, the stop position (stopped after losing the
    // stream) or 0 (just opened, or ended).
    if (!FSeek && FState == TState::Stopped && FTrack->HoldsStream()) {
        FTrack->Resume();
        FRunStart = FStopPosition;
        FRunClock = ClockMs();
        FState = TState::Playing;
        return;
    }
    StartRun(FSeek.value_or(FState == TState::Stopped ? FStopPosition : 0));
}

void TMediaPlayer::Stop()
{
    CheckOpen();
    Observe();
    if (FState == TState::Playing) {
        // Taken before pausing so that Position reports it while stopped and Play can resume from
        // it.
        FStopPosition = RunPosition();
        FTrack->Pause();
        FState = TState::Stopped;
    } else if (FState == TState::Ended) {
        // After the end the track may still hold the stream while notes ring; Halt silences it and
        // releases the claim.
        FTrack->Halt();
    }
}

int TMediaPlayer::Position() const
{
    CheckOpen();
    Observe();
    if (FSeek)
        return *FSeek;
    switch (FState) {
    case TState::Playing:
        return RunPosition();
    case TState::Stopped:
        return FStopPosition;
    case TState::Ended:
        return KnownLength().value_or(UnknownLength);
    case TState::Closed:
    case TState::Opened:
        break;
    }
    return 0;
}

void TMediaPlayer::SetPosition(int ms)
{
    CheckOpen();
    Observe();
    // With a length of 90000, SetPosition(120000) gives 90000; a later Play then reaches StartRun,
    // which marks the run Ended without starting it.
    const int target = std::clamp(ms, 0, KnownLength().value_or(UnknownLength));
    if (FState == TState::Playing) {
        FStopPosition = RunPosition(); // where it stands should the new start fail
        StartRun(target);
    } else {
        FSeek = target;
    }
}

int TMediaPlayer::Length() const
{
    CheckOpen();
    Observe();
    return KnownLength().value_or(UnknownLength);
}

TMPModes TMediaPlayer::Mode() const
{
    if (!FTrack)
        return TMPModes::mpNotReady;
    Observe();
    switch (FState) {
    case TState::Opened:
        return TMPModes::mpOpen;
    case TState::Playing:
        return TMPModes::mpPlaying;
    case TState::Stopped:
    case TState::Ended:
        return TMPModes::mpStopped;
    case TState::Closed:
        break;
    }
    return TMPModes::mpNotReady;
}

void TMediaPlayer::CheckOpen() const
{
    if (!FTrack)
        throw EMCIDeviceError(QStringLiteral("The media device is not open."));
}

std::int64_t TMediaPlayer::ClockMs() const
{
    // A clock passed to the constructor takes precedence over the device's count of mixed audio.
    return FClock ? FClock() : FTrack->DeviceClockMs();
}

std::optional<int> TMediaPlayer::KnownLength() const
{
    const auto told = FTrack->LengthMs();
    // A length the format reports wins; the observed one only fills in after an unknown-length
    // track has been played to its end.
    return told ? told : FObservedLength;
}

int TMediaPlayer::RunPosition() const
{
    // Elapsed time is kept from going negative. Example: a run that began at 5000 ms with the
    // clock at 20000 and a clock now at 23500 stands at 8500, capped at the length.
    const std::int64_t played = std::max<std::int64_t>(0, ClockMs() - FRunClock);
    return static_cast<int>(std::min<std::int64_t>(FRunStart + played, KnownLength().value_or(UnknownLength)));
}

void TMediaPlayer::Observe() const
{
    if (FState != TState::Playing)
        return;
    const int position = RunPosition();
    if (!FTrack->HoldsStream()) {
        // Another player took the stream (or a failed start dropped it).
        FStopPosition = position;
        FState = TState::Stopped;
        return;
    }
    const auto length = KnownLength();
    if (FTrack->Finished() || (length && position >= *length)) {
        // When the length is unknown, the position at which the end was seen becomes the length,
        // so Position and Length then agree.
        if (!length)
            FObservedLength = position;
        FState = TState::Ended;
    }
}

void TMediaPlayer::StartRun(int from)
{
    const auto length = KnownLength();
    if (length && from >= *length) {
        // Nothing left to play from there.
        FTrack->Halt();
        FState = TState::Ended;
    } else {
        FTrack->Start(from);
        FRunStart = from;
        FRunClock = ClockMs();
        FState = TState::Playing;
    }
    // If Start throws, this line is never reached, so the seek and the state both stay as they
    // were.
    FSeek.reset();
}
