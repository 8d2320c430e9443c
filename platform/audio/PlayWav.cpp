#include "audio/PlayWav.h"

#include "audio/AudioSystem.h"

void PlayWav(const QString& fileName) noexcept
{
    try {
        if (const auto audio = AudioSystem::Get())
            audio->PlayEffect(fileName);
    } catch (...) {
        // Out of memory while loading a sound: an effect is not worth more.
    }
}
