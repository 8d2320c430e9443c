#pragma once
// The one audio device of the program, shared by sound effects and music.
// Internal to the audio layer: the rest of the program uses PlayWav and
// TMediaPlayer.
//
// The device is opened on first use, at 44.1 kHz, 16-bit, stereo, with one
// effects channel and the music stream; SDL and SDL_mixer are loaded then
// (SdlMixerLibrary), so a run without sound never maps them. A process-wide holder keeps it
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
    // The shared device, or null when there is none (the libraries could
    // not be loaded, SDL could not start its audio or open a device). Only
    // the first call tries; when it failed, failure receives the reason on
    // every call.
    static std::shared_ptr<AudioSystem> Get(QString* failure = nullptr);

    AudioSystem(Key, std::unique_ptr<const SdlMixerLibrary> library);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The loaded functions, for the music tracks on this device.
    const SdlMixerLibrary& Library() const { return *FLibrary; }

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
        explicit SdlAudio(const SdlMixerLibrary& library);
        ~SdlAudio();
        SdlAudio(const SdlAudio&) = delete;
        SdlAudio& operator=(const SdlAudio&) = delete;
        const SdlMixerLibrary& Library;
    };
    struct MixerCodecs {
        explicit MixerCodecs(const SdlMixerLibrary& library);
        ~MixerCodecs();
        MixerCodecs(const MixerCodecs&) = delete;
        MixerCodecs& operator=(const MixerCodecs&) = delete;
        const SdlMixerLibrary& Library;
    };
    struct MixerDevice {
        explicit MixerDevice(const SdlMixerLibrary& library);
        ~MixerDevice();
        MixerDevice(const MixerDevice&) = delete;
        MixerDevice& operator=(const MixerDevice&) = delete;
        const SdlMixerLibrary& Library;
    };

    static void CountMixed(void* self, std::uint8_t* stream, int length);

    const std::unique_ptr<const SdlMixerLibrary> FLibrary; // first in, last out
    SdlAudio FSdl;
    MixerCodecs FCodecs;
    MixerDevice FDevice;
    MixChunkPtr FEffect;
    std::atomic<std::uint64_t> FMixedFrames{0}; // written by the audio thread
    std::uint64_t FMusicClaim = 0;
    std::uint64_t FLastClaim = 0;
};
