#pragma once
// The one audio device of the program, shared by sound effects and music.
// Internal to the audio layer: the rest of the program uses PlayWav and
// TMediaPlayer.
//
// The device is opened on first use, at 44.1 kHz, 16-bit, stereo, with one
// effects channel and the music stream. A process-wide holder keeps it
// until exit; a music track also keeps it while the track is loaded, so the
// device never goes before the music that plays on it. Used from the GUI
// thread only; SDL's mixer thread touches nothing but the frame count.

#include "audio/SdlHandles.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

class AudioSystem {
    struct Key {};

public:
    // The shared device, or null when there is none (SDL could not start
    // its audio or open a device). Only the first call tries; when it
    // failed, failure receives the reason on every call.
    static std::shared_ptr<AudioSystem> Get(QString* failure = nullptr);

    explicit AudioSystem(Key);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Cuts off the effect playing and starts fileName; a file that cannot
    // be loaded plays nothing.
    void PlayEffect(const QString& fileName);

    // Milliseconds of audio the device has mixed so far: the clock music
    // positions are measured with.
    std::int64_t MixedMs() const;

    // The music stream plays one track at a time. A track claims it on
    // every start and holds it until another claim or its release.
    std::uint64_t ClaimMusic();
    void ReleaseMusic(std::uint64_t claim);
    bool HoldsMusic(std::uint64_t claim) const { return claim != 0 && claim == FMusicClaim; }

private:
    // Start-up steps, each undone by its destructor (in reverse order).
    struct SdlAudio {
        SdlAudio();
        ~SdlAudio();
        SdlAudio(const SdlAudio&) = delete;
        SdlAudio& operator=(const SdlAudio&) = delete;
    };
    struct MixerLibrary {
        MixerLibrary();
        ~MixerLibrary();
        MixerLibrary(const MixerLibrary&) = delete;
        MixerLibrary& operator=(const MixerLibrary&) = delete;
    };
    struct MixerDevice {
        MixerDevice();
        ~MixerDevice();
        MixerDevice(const MixerDevice&) = delete;
        MixerDevice& operator=(const MixerDevice&) = delete;
    };

    static void CountMixed(void* self, std::uint8_t* stream, int length);

    SdlAudio FSdl;
    MixerLibrary FMixer;
    MixerDevice FDevice;
    MixChunkPtr FEffect;
    std::atomic<std::uint64_t> FMixedFrames{0}; // written by the audio thread
    std::uint64_t FMusicClaim = 0;
    std::uint64_t FLastClaim = 0;
};
