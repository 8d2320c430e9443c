#pragma once
// A music file loaded on the shared audio device, and its turns on the
// device's single music stream. Internal to the audio layer.

#include "audio/AudioSystem.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class MusicTrack {
public:
    // Throws EMCIDeviceError when there is no audio device or the file is
    // missing or cannot be decoded.
    explicit MusicTrack(const QString& fileName);
    ~MusicTrack();
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;

    // Playing time, when the format tells it.
    std::optional<int> LengthMs() const { return FLength; }

    // Plays once from fromMs, taking the stream from any other track.
    // Throws EMCIDeviceError when it cannot start or cannot seek there.
    void Start(int fromMs);
    // These act only while this track holds the stream.
    void Pause();
    void Resume();
    void Halt();

    bool HoldsStream() const;
    // Holds the stream and the mixer has played it to its end.
    bool Finished() const;
    std::int64_t DeviceClockMs() const { return FAudio->MixedMs(); }

private:
    std::shared_ptr<AudioSystem> FAudio; // outlives FMusic
    MixMusicPtr FMusic;
    QString FFileName;
    std::optional<int> FLength;
    std::uint64_t FClaim = 0;
};
