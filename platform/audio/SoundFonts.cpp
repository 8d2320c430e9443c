/*
 * Picks the sound font paths for SDL_mixer from three sources in a fixed order: a preferred file,
 * the user's environment list, then the first font in a series of folders. DefaultSoundFontPlaces
 * supplies the sources, and ChooseSoundFonts stops at the first one that yields anything.
 */
#include "audio/SoundFonts.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

SoundFontPlaces DefaultSoundFontPlaces()
{
    return {
        QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"),
        qEnvironmentVariable("SDL_SOUNDFONTS"),
        {QStringLiteral("/usr/share/sounds/sf2"), QStringLiteral("/usr/share/sounds/sf3"),
         QStringLiteral("/usr/share/soundfonts"), QStringLiteral("/usr/local/share/soundfonts")},
    };
}

static bool IsFontFile(const QString& path)
{
    // An empty path is refused before QFileInfo is asked, and a folder or a missing path does not
    // count as a font.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString ChooseSoundFonts(const SoundFontPlaces& places)
{
    if (IsFontFile(places.Preferred))
        return places.Preferred;

    QStringList fromEnvironment;
    // SkipEmptyParts drops blanks such as those from '::' or a trailing ';'. For example,
    // 'a.sf2:;b.sf2' with only b.sf2 existing gives 'b.sf2'.
    const auto entries = places.Environment.split(QRegularExpression(QStringLiteral("[:;]")), Qt::SkipEmptyParts);
    for (const QString& entry : entries)
        if (IsFontFile(entry))
            fromEnvironment.append(entry);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment.join(u';');

    for (const QString& folder : places.Folders) {
        const QDir dir(folder);
        // Sorting by name ignoring case makes the choice repeatable: between FluidR3.sf2 and
        // a.sf3, a.sf3 is taken.
        const auto names = dir.entryList({QStringLiteral("*.sf2"), QStringLiteral("*.sf3")}, QDir::Files,
                                         QDir::Name | QDir::IgnoreCase);
        if (!names.isEmpty())
            return dir.filePath(names.first());
    }
    return {};
}
