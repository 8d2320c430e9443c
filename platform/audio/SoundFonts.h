#pragma once
// Which General MIDI sound font FluidSynth plays MIDI music with.

#include <QString>
#include <QStringList>

struct SoundFontPlaces {
    QString Preferred;    // used whenever it exists
    QString Environment;  // the user's SDL_SOUNDFONTS: paths split by ':' or ';'
    QStringList Folders;  // searched last for *.sf2 / *.sf3
};

// Debian's TimGM6mb first, then $SDL_SOUNDFONTS, then the usual folders.
SoundFontPlaces DefaultSoundFontPlaces();

// The sound font paths to hand to SDL_mixer, ';'-separated; empty when no
// candidate exists. FluidSynth gives the font loaded last priority, so a
// single font is chosen, except that the user's own list is kept as given
// (without the entries that do not exist).
QString ChooseSoundFonts(const SoundFontPlaces& places);
