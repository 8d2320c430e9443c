#include "audio/SdlMixerLibrary.h"

#include <dlfcn.h>

namespace {

// Why loading stopped; caught in Load.
struct LoadFailure {
    QString Reason;
};

void* Open(const char* name)
{
    // RTLD_NODELETE: SDL's threads and whatever its codecs registered may
    // still point into them at exit, so they stay mapped after dlclose.
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library)
        throw LoadFailure{QStringLiteral("Cannot load %1: %2").arg(QString::fromLocal8Bit(name),
                                                                    QString::fromLocal8Bit(dlerror()))};
    return library;
}

template <typename Function>
void Resolve(void* library, const char* libraryName, const char* name, Function& function)
{
    dlerror();
    void* address = dlsym(library, name);
    if (!address)
        throw LoadFailure{QStringLiteral("%1 has no function %2").arg(QString::fromLocal8Bit(libraryName),
                                                                      QLatin1String(name))};
    function = reinterpret_cast<Function>(address);
}

} // namespace

#define ZARN_RESOLVE(handle, libraryName, function) Resolve(handle, libraryName, #function, made->function)

std::unique_ptr<const SdlMixerLibrary> SdlMixerLibrary::Load(Names names, QString* failure)
{
    try {
        auto made = std::make_unique<SdlMixerLibrary>(Key{});
        made->FSdl.Library = Open(names.Sdl);
        made->FMixer.Library = Open(names.Mixer);

        void* const sdl = made->FSdl.Library;
        ZARN_RESOLVE(sdl, names.Sdl, SDL_SetHint);
        ZARN_RESOLVE(sdl, names.Sdl, SDL_InitSubSystem);
        ZARN_RESOLVE(sdl, names.Sdl, SDL_QuitSubSystem);
        ZARN_RESOLVE(sdl, names.Sdl, SDL_WasInit);
        ZARN_RESOLVE(sdl, names.Sdl, SDL_Quit);
        ZARN_RESOLVE(sdl, names.Sdl, SDL_GetError);

        void* const mixer = made->FMixer.Library;
        ZARN_RESOLVE(mixer, names.Mixer, Mix_SetSoundFonts);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_Init);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_Quit);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_OpenAudioDevice);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_AllocateChannels);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_CloseAudio);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_SetPostMix);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_LoadWAV);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_FreeChunk);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_PlayChannel);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_HaltChannel);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_LoadMUS);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_FreeMusic);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_GetMusicType);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_MusicDuration);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_PlayMusic);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_FadeInMusicPos);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_PauseMusic);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_ResumeMusic);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_HaltMusic);
        ZARN_RESOLVE(mixer, names.Mixer, Mix_PlayingMusic);
        if (failure)
            failure->clear();
        return made;
    } catch (const LoadFailure& error) {
        if (failure)
            *failure = error.Reason;
        return nullptr;
    }
}

#undef ZARN_RESOLVE

SdlMixerLibrary::SdlMixerLibrary(Key) {}

SdlMixerLibrary::~SdlMixerLibrary() = default;

SdlMixerLibrary::Handle::~Handle()
{
    if (Library)
        dlclose(Library);
}
