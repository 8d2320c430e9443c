#pragma once
// SDL2 and SDL2_mixer, opened with dlopen when the audio device is first
// needed instead of being linked: linked, they and the codecs they pull in
// (some forty libraries) would be mapped and relocated at every start.
// Internal to the audio layer; only the functions it calls are resolved.

#include "core/DynamicLibrary.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <QString>

#include <memory>

class SdlMixerLibrary {
    struct Key {};

public:
    // The library files to open, as dlopen takes them.
    struct Names {
        const char* Sdl;
        const char* Mixer;
    };
    // Debian's runtime libraries (libsdl2-2.0-0, libsdl2-mixer-2.0-0).
    static constexpr Names SystemNames{"libSDL2-2.0.so.0", "libSDL2_mixer-2.0.so.0"};

    // Opens both libraries and resolves every function below; null when a
    // library cannot be opened or lacks a function, with the reason in
    // failure. Nothing stays open after a failure.
    static std::unique_ptr<const SdlMixerLibrary> Load(Names names, QString* failure = nullptr);

    explicit SdlMixerLibrary(Key);
    ~SdlMixerLibrary();
    SdlMixerLibrary(const SdlMixerLibrary&) = delete;
    SdlMixerLibrary& operator=(const SdlMixerLibrary&) = delete;

    decltype(&::SDL_SetHint) SDL_SetHint = nullptr;
    decltype(&::SDL_InitSubSystem) SDL_InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) SDL_QuitSubSystem = nullptr;
    decltype(&::SDL_WasInit) SDL_WasInit = nullptr;
    decltype(&::SDL_Quit) SDL_Quit = nullptr;
    decltype(&::SDL_GetError) SDL_GetError = nullptr;

    decltype(&::Mix_SetSoundFonts) Mix_SetSoundFonts = nullptr;
    decltype(&::Mix_Init) Mix_Init = nullptr;
    decltype(&::Mix_Quit) Mix_Quit = nullptr;
    decltype(&::Mix_OpenAudioDevice) Mix_OpenAudioDevice = nullptr;
    decltype(&::Mix_AllocateChannels) Mix_AllocateChannels = nullptr;
    decltype(&::Mix_CloseAudio) Mix_CloseAudio = nullptr;
    decltype(&::Mix_SetPostMix) Mix_SetPostMix = nullptr;
    decltype(&::Mix_LoadWAV) Mix_LoadWAV = nullptr;
    decltype(&::Mix_FreeChunk) Mix_FreeChunk = nullptr;
    decltype(&::Mix_PlayChannel) Mix_PlayChannel = nullptr;
    decltype(&::Mix_HaltChannel) Mix_HaltChannel = nullptr;
    decltype(&::Mix_LoadMUS) Mix_LoadMUS = nullptr;
    decltype(&::Mix_FreeMusic) Mix_FreeMusic = nullptr;
    decltype(&::Mix_GetMusicType) Mix_GetMusicType = nullptr;
    decltype(&::Mix_MusicDuration) Mix_MusicDuration = nullptr;
    decltype(&::Mix_PlayMusic) Mix_PlayMusic = nullptr;
    decltype(&::Mix_FadeInMusicPos) Mix_FadeInMusicPos = nullptr;
    decltype(&::Mix_PauseMusic) Mix_PauseMusic = nullptr;
    decltype(&::Mix_ResumeMusic) Mix_ResumeMusic = nullptr;
    decltype(&::Mix_HaltMusic) Mix_HaltMusic = nullptr;
    decltype(&::Mix_PlayingMusic) Mix_PlayingMusic = nullptr;

private:
    // SDL first, so it is released after the mixer that uses it.
    DynamicLibrary FSdl;
    DynamicLibrary FMixer;
};
