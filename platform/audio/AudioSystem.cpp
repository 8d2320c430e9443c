#include "audio/AudioSystem.h"

#include "audio/SoundFonts.h"
#include "core/Exceptions.h"

#include <QFile>
#include <QFileInfo>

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

QString SdlError(const SdlMixerLibrary& library, const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(library.SDL_GetError()));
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
    static DeviceHolder holder([] {
        QString reason;
        auto library = SdlMixerLibrary::Load(SdlMixerLibrary::SystemNames, &reason);
        if (!library)
            throw EAudioStart(reason);
        return std::make_shared<AudioSystem>(Key{}, std::move(library));
    });
    if (failure)
        *failure = holder.Failure;
    return holder.Device;
}

AudioSystem::SdlAudio::SdlAudio(const SdlMixerLibrary& library) : Library(library)
{
    // SDL would otherwise take over Ctrl+C and termination from Qt.
    Library.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (Library.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        const QString reason = SdlError(Library, "Cannot start SDL audio");
        if (Library.SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            Library.SDL_Quit();
        throw EAudioStart(reason);
    }
}

AudioSystem::SdlAudio::~SdlAudio()
{
    Library.SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (Library.SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        Library.SDL_Quit(); // also frees SDL's hints and other leftovers
}

AudioSystem::MixerCodecs::MixerCodecs(const SdlMixerLibrary& library) : Library(library)
{
    const QString fonts = ChooseSoundFonts(DefaultSoundFontPlaces());
    if (!fonts.isEmpty())
        Library.Mix_SetSoundFonts(QFile::encodeName(fonts).constData());
    // Codecs that fail to load only make their formats unplayable.
    Library.Mix_Init(MIX_INIT_MID | MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC | MIX_INIT_OPUS);
}

AudioSystem::MixerCodecs::~MixerCodecs()
{
    Library.Mix_Quit();
    Library.Mix_SetSoundFonts(nullptr);
}

AudioSystem::MixerDevice::MixerDevice(const SdlMixerLibrary& library) : Library(library)
{
    // A fixed format (no changes allowed): SDL converts for the hardware.
    if (Library.Mix_OpenAudioDevice(Frequency, AUDIO_S16SYS, Channels, 1024, nullptr, 0) != 0)
        throw EAudioStart(SdlError(Library, "Cannot open the audio device"));
    Library.Mix_AllocateChannels(1);
}

AudioSystem::MixerDevice::~MixerDevice()
{
    Library.Mix_CloseAudio();
}

AudioSystem::AudioSystem(Key, std::unique_ptr<const SdlMixerLibrary> library)
    : FLibrary(std::move(library)), FSdl(*FLibrary), FCodecs(*FLibrary), FDevice(*FLibrary),
      FEffect(nullptr, MixChunkDeleter{FLibrary->Mix_FreeChunk})
{
    FLibrary->Mix_SetPostMix(&AudioSystem::CountMixed, this);
}

AudioSystem::~AudioSystem()
{
    FLibrary->Mix_SetPostMix(nullptr, nullptr);
    FLibrary->Mix_HaltChannel(-1);
    FLibrary->Mix_HaltMusic();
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
    MixChunkPtr effect(nullptr, MixChunkDeleter{FLibrary->Mix_FreeChunk});
    if (QFileInfo(fileName).isFile())
        effect.reset(FLibrary->Mix_LoadWAV(QFile::encodeName(fileName).constData()));
    FLibrary->Mix_HaltChannel(EffectChannel);
    FEffect = std::move(effect); // frees the sound just cut off
    if (FEffect)
        FLibrary->Mix_PlayChannel(EffectChannel, FEffect.get(), 0);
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
