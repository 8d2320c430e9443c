#include "audio/AudioSystem.h"

#include "audio/SoundFonts.h"
#include "core/Exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <SDL2/SDL.h>

namespace {

constexpr int Frequency = 44100;
constexpr int Channels = 2;
constexpr int BytesPerFrame = Channels * 2;
constexpr int EffectChannel = 0;

// Why the device could not start; caught by the holder.
class EAudioStart : public Exception {
public:
    using Exception::Exception;
};

QString SdlError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(SDL_GetError()));
}

// Owns the device for the rest of the run: created by the first Get, shut
// down with the other statics at exit.
struct DeviceHolder {
    std::shared_ptr<AudioSystem> Device;
    QString Failure;

    template <typename Open>
    explicit DeviceHolder(Open open)
    {
        try {
            Device = open();
        } catch (const EAudioStart& error) {
            Failure = error.Message();
        }
    }
};

} // namespace

std::shared_ptr<AudioSystem> AudioSystem::Get(QString* failure)
{
    static DeviceHolder holder([] { return std::make_shared<AudioSystem>(Key{}); });
    if (failure)
        *failure = holder.Failure;
    return holder.Device;
}

AudioSystem::SdlAudio::SdlAudio()
{
    // SDL would otherwise take over Ctrl+C and termination from Qt.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        const QString reason = SdlError("Cannot start SDL audio");
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
        throw EAudioStart(reason);
    }
}

AudioSystem::SdlAudio::~SdlAudio()
{
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit(); // also frees SDL's hints and other leftovers
}

AudioSystem::MixerLibrary::MixerLibrary()
{
    const QString fonts = ChooseSoundFonts(DefaultSoundFontPlaces());
    if (!fonts.isEmpty())
        Mix_SetSoundFonts(QFile::encodeName(fonts).constData());
    // Codecs that fail to load only make their formats unplayable.
    Mix_Init(MIX_INIT_MID | MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC | MIX_INIT_OPUS);
}

AudioSystem::MixerLibrary::~MixerLibrary()
{
    Mix_Quit();
    Mix_SetSoundFonts(nullptr);
}

AudioSystem::MixerDevice::MixerDevice()
{
    // A fixed format (no changes allowed): SDL converts for the hardware.
    if (Mix_OpenAudioDevice(Frequency, AUDIO_S16SYS, Channels, 1024, nullptr, 0) != 0)
        throw EAudioStart(SdlError("Cannot open the audio device"));
    Mix_AllocateChannels(1);
}

AudioSystem::MixerDevice::~MixerDevice()
{
    Mix_CloseAudio();
}

AudioSystem::AudioSystem(Key)
{
    Mix_SetPostMix(&AudioSystem::CountMixed, this);
}

AudioSystem::~AudioSystem()
{
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    FEffect.reset();
}

void AudioSystem::CountMixed(void* self, std::uint8_t*, int length)
{
    static_cast<AudioSystem*>(self)->FMixedFrames.fetch_add(static_cast<std::uint64_t>(length / BytesPerFrame),
                                                             std::memory_order_relaxed);
}

std::int64_t AudioSystem::MixedMs() const
{
    return static_cast<std::int64_t>(FMixedFrames.load(std::memory_order_relaxed) * 1000 / Frequency);
}

void AudioSystem::PlayEffect(const QString& fileName)
{
    // Only regular files: a named pipe would block the caller.
    MixChunkPtr effect;
    if (QFileInfo(fileName).isFile())
        effect.reset(Mix_LoadWAV(QFile::encodeName(fileName).constData()));
    Mix_HaltChannel(EffectChannel);
    FEffect = std::move(effect); // frees the sound just cut off
    if (FEffect)
        Mix_PlayChannel(EffectChannel, FEffect.get(), 0);
}

std::uint64_t AudioSystem::ClaimMusic()
{
    FMusicClaim = ++FLastClaim;
    return FMusicClaim;
}

void AudioSystem::ReleaseMusic(std::uint64_t claim)
{
    if (HoldsMusic(claim))
        FMusicClaim = 0;
}
