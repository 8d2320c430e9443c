/*
 * Wraps one SDL_mixer music object that plays on the shared AudioSystem. The constructor obtains
 * the device, loads the file and works out its length. Start claims the device's single music
 * stream. Pause, Resume, Halt and Finished act only while HoldsStream confirms that claim is still
 * current, so a track whose stream was taken by another track's Start leaves the new music alone.
 * The shared device pointer keeps the device open for as long as the track exists.
 */
#include "audio/MusicTrack.h"

#include "audio/MCIDeviceError.h"
#include "audio/MidiDuration.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// MIDI files are small; anything larger is not worth reading for its length.
constexpr qint64 MaxMidiBytes = 16 * 1024 * 1024;

QString MixError(const SdlMixerLibrary& library)
{
    return QString::fromUtf8(library.SDL_GetError()); // SDL_mixer reports through SDL
}

std::optional<int> MidiFileLength(const QString& fileName)
{
    QFile file(fileName);
    // An unreadable or oversized file gives no length, which the constructor then reports as not a
    // MIDI file.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxMidiBytes)
        return std::nullopt;
    return MidiDurationMs(file.readAll());
}

std::optional<int> TrackLength(const SdlMixerLibrary& library, Mix_Music* music)
{
    const double seconds = library.Mix_MusicDuration(music);
    // A negative duration means SDL_mixer cannot tell; the player then learns the length by
    // playing to the end. Example: 183.4567 s becomes 183457 ms.
    if (seconds < 0)
        return std::nullopt;
    return static_cast<int>(std::llround(std::min<double>(seconds * 1000.0, std::numeric_limits<int>::max())));
}

} // namespace

MusicTrack::MusicTrack(const QString& fileName) : FFileName(fileName)
{
    QString noDevice;
    // Only the first Get in a run tries to open the device, so every later track repeats that
    // first failure reason.
    FAudio = AudioSystem::Get(&noDevice);
    if (!FAudio)
        throw EMCIDeviceError(
            QStringLiteral("There is no audio device for the media player (%1).").arg(noDevice));
    // Only regular files: a named pipe would block the caller.
    if (!QFileInfo(fileName).isFile())
        throw EMCIDeviceError(
            QStringLiteral("Cannot open the media file \"%1\": there is no such file.").arg(fileName));
    const SdlMixerLibrary& library = FAudio->Library();
    FMusic = MixMusicPtr(library.Mix_LoadMUS(QFile::encodeName(fileName).constData()),
                         MixMusicDeleter{library.Mix_FreeMusic});
    if (!FMusic)
        throw EMCIDeviceError(
            QStringLiteral("Cannot open the media file \"%1\": %2").arg(fileName, MixError(library)));
    if (library.Mix_GetMusicType(FMusic.get()) == MUS_MID) {
        // SDL_mixer takes any file named *.mid for MIDI, and its FluidSynth
        // player knows no duration: both come from reading the file.
        FLength = MidiFileLength(fileName);
        if (!FLength)
            throw EMCIDeviceError(
                QStringLiteral("Cannot open the media file \"%1\": it is not a MIDI file.").arg(fileName));
    } else {
        FLength = TrackLength(library, FMusic.get());
    }
}

MusicTrack::~MusicTrack()
{
    // Stops the stream only if this track still holds it, and does so before FMusic is freed.
    Halt();
}

void MusicTrack::Start(int fromMs)
{
    const SdlMixerLibrary& library = FAudio->Library();
    // A nonzero position starts through a fade-in of 0 ms so that a start offset in seconds can be
    // given; 2500 ms becomes 2.5 s. Both calls play the track once.
    const int started = fromMs > 0 ? library.Mix_FadeInMusicPos(FMusic.get(), 0, 0, fromMs / 1000.0)
                                   : library.Mix_PlayMusic(FMusic.get(), 0);
    if (started != 0) {
        const QString reason = MixError(library);
        // SDL may have replaced the stream's music before it failed.
        FClaim = FAudio->ClaimMusic();
        Halt();
        throw EMCIDeviceError(QStringLiteral("Cannot play the media file \"%1\" from %2 ms: %3")
                                  .arg(FFileName).arg(fromMs).arg(reason));
    }
    // Each new claim replaces the previous one, so any other track then finds that HoldsStream is
    // false.
    FClaim = FAudio->ClaimMusic();
}

void MusicTrack::Pause()
{
    if (HoldsStream())
        FAudio->Library().Mix_PauseMusic();
}

void MusicTrack::Resume()
{
    if (HoldsStream())
        FAudio->Library().Mix_ResumeMusic();
}

void MusicTrack::Halt()
{
    if (HoldsStream()) {
        FAudio->Library().Mix_HaltMusic();
        FAudio->ReleaseMusic(FClaim);
    }
    // Cleared even when another track holds the stream, so this track never touches that stream
    // again.
    FClaim = 0;
}

bool MusicTrack::HoldsStream() const
{
    return FAudio->HoldsMusic(FClaim);
}

bool MusicTrack::Finished() const
{
    // A stream lost to another track does not count as finished here; the player treats that case
    // as a stop instead.
    return HoldsStream() && FAudio->Library().Mix_PlayingMusic() == 0;
}
