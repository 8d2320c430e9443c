#pragma once
// Owners for the SDL_mixer objects we load. Internal to the audio layer.
// Each carries the library's free function it was loaded with.

#include "audio/SdlMixerLibrary.h"

#include <memory>

struct MixChunkDeleter {
    decltype(SdlMixerLibrary::Mix_FreeChunk) Free = nullptr;
    void operator()(Mix_Chunk* chunk) const noexcept { Free(chunk); }
};
struct MixMusicDeleter {
    decltype(SdlMixerLibrary::Mix_FreeMusic) Free = nullptr;
    void operator()(Mix_Music* music) const noexcept { Free(music); }
};

using MixChunkPtr = std::unique_ptr<Mix_Chunk, MixChunkDeleter>;
using MixMusicPtr = std::unique_ptr<Mix_Music, MixMusicDeleter>;
