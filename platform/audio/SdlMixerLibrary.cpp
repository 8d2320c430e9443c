/*
 * Builds the table of SDL and SDL_mixer entry points. Load opens both shared libraries and fills
 * each function pointer member by name, all inside LoadDynamicLibrary, so the first library that
 * cannot be opened or the first missing function ends the load with a reason instead of leaving a
 * half-filled table. The constructor takes the private Key, so only code inside the class, here
 * Load through make_unique, can create one.
 */
#include "audio/SdlMixerLibrary.h"

std::unique_ptr<const SdlMixerLibrary> SdlMixerLibrary::Load(Names names, QString* failure)
{
    // The lambda captures names by value. A DynamicLibrary::Failure thrown by Open or by a resolve
    // unwinds made, and its destructor closes whatever was already opened.
    return LoadDynamicLibrary([names] {
        auto made = std::make_unique<SdlMixerLibrary>(Key{});
        // Stored in made's own members rather than locals, so the handles stay open exactly as
        // long as the returned table whose pointers lead into them.
        made->FSdl = DynamicLibrary::Open(names.Sdl);
        made->FMixer = DynamicLibrary::Open(names.Mixer);

        const DynamicLibrary& sdl = made->FSdl;
        ZARN_RESOLVE(sdl, *made, SDL_SetHint);
        ZARN_RESOLVE(sdl, *made, SDL_InitSubSystem);
        ZARN_RESOLVE(sdl, *made, SDL_QuitSubSystem);
        ZARN_RESOLVE(sdl, *made, SDL_WasInit);
        ZARN_RESOLVE(sdl, *made, SDL_Quit);
        ZARN_RESOLVE(sdl, *made, SDL_GetError);

        const DynamicLibrary& mixer = made->FMixer;
        ZARN_RESOLVE(mixer, *made, Mix_SetSoundFonts);
        ZARN_RESOLVE(mixer, *made, Mix_Init);
        ZARN_RESOLVE(mixer, *made, Mix_Quit);
        ZARN_RESOLVE(mixer, *made, Mix_OpenAudioDevice);
        ZARN_RESOLVE(mixer, *made, Mix_AllocateChannels);
        ZARN_RESOLVE(mixer, *made, Mix_CloseAudio);
        ZARN_RESOLVE(mixer, *made, Mix_SetPostMix);
        ZARN_RESOLVE(mixer, *made, Mix_LoadWAV);
        ZARN_RESOLVE(mixer, *made, Mix_FreeChunk);
        ZARN_RESOLVE(mixer, *made, Mix_PlayChannel);
        ZARN_RESOLVE(mixer, *made, Mix_HaltChannel);
        ZARN_RESOLVE(mixer, *made, Mix_LoadMUS);
        ZARN_RESOLVE(mixer, *made, Mix_FreeMusic);
        ZARN_RESOLVE(mixer, *made, Mix_GetMusicType);
        ZARN_RESOLVE(mixer, *made, Mix_MusicDuration);
        ZARN_RESOLVE(mixer, *made, Mix_PlayMusic);
        ZARN_RESOLVE(mixer, *made, Mix_FadeInMusicPos);
        ZARN_RESOLVE(mixer, *made, Mix_PauseMusic);
        ZARN_RESOLVE(mixer, *made, Mix_ResumeMusic);
        ZARN_RESOLVE(mixer, *made, Mix_HaltMusic);
        ZARN_RESOLVE(mixer, *made, Mix_PlayingMusic);
        return std::unique_ptr<const SdlMixerLibrary>(std::move(made));
    }, failure);
}

SdlMixerLibrary::SdlMixerLibrary(Key) {}

SdlMixerLibrary::~SdlMixerLibrary() = default;
