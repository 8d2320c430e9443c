// Choice of the General MIDI sound font handed to FluidSynth.
#include "audio/SoundFonts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Places relative to a temporary folder: "name" stands for folder/name.
struct FontCase {
    // Shown as the test's name.
    const char* Name;
    // Made empty, so a font is chosen by its existence and name, never by its contents.
    QStringList Existing;   // files made before choosing
    // An empty string stays empty and names no preferred font.
    QString Preferred;
    // Both ':' and ';' separate entries.
    QString Environment;    // entries separated as the user wrote them
    // Searched in this order.
    QStringList Folders;
    // An empty string means no font is found.
    QString Expected;       // ';'-separated, relative
};

std::ostream& operator<<(std::ostream& out, const FontCase& c)
{
    return out << c.Name;
}

// The preferred font wins if it exists; otherwise the existing environment entries in their order;
// otherwise one font from the first folder holding an .sf2 or .sf3 file. Suffixes must match
// exactly, and a folder named like a font is never a font.
const FontCase Cases[] = {
    {"PreferredWhenPresent", {"sf2/TimGM6mb.sf2", "env.sf2", "sf2/a.sf2"}, "sf2/TimGM6mb.sf2", "env.sf2", {"sf2"},
     "sf2/TimGM6mb.sf2"},
    {"EnvironmentWhenPreferredMissing", {"env.sf2", "sf2/a.sf2"}, "sf2/TimGM6mb.sf2", "env.sf2", {"sf2"}, "env.sf2"},
    {"EnvironmentListKeepsOrderAndDropsMissing", {"b.sf2", "c.sf3"}, "", "missing.sf2:c.sf3;b.sf2", {}, "c.sf3;b.sf2"},
    {"FolderWhenEnvironmentNamesNothing", {"sf2/b.sf2", "sf2/A.sf3", "sf2/readme.txt"}, "", "gone.sf2", {"sf2"},
     "sf2/A.sf3"},
    {"FirstFolderWithAFont", {"two/z.sf2", "three/a.sf2"}, "", "", {"one", "two", "three"}, "two/z.sf2"},
    {"FoldersIgnoreOtherFiles", {"sf2/x.txt", "sf2/y.sf2.bak"}, "", "", {"sf2"}, ""},
    {"FolderIsNotAFont", {"sf2/dir.sf2/inner.txt"}, "", "sf2/dir.sf2", {"sf2"}, ""},
    {"NothingAnywhere", {}, "none.sf2", "", {"nowhere"}, ""},
};

class SoundFontChoice : public testing::TestWithParam<FontCase> {};

TEST_P(SoundFontChoice, PicksFont)
{
    const FontCase& c = GetParam();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QDir root(temp.path());
    for (const QString& name : c.Existing) {
        // For "env.sf2" the parent path is ".", and mkpath of the existing root succeeds.
        ASSERT_TRUE(root.mkpath(QFileInfo(name).path()));
        QFile file(root.filePath(name));
        // Opening for writing creates the empty file; it is closed when file goes out of scope.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Leaves an empty name empty, so it cannot turn into the temporary folder itself.
    const auto absolute = [&](const QString& name) { return name.isEmpty() ? name : root.filePath(name); };

    SoundFontPlaces places;
    places.Preferred = absolute(c.Preferred);
    // Makes each entry absolute but keeps each separator as written: "missing.sf2:c.sf3;b.sf2"
    // becomes root/missing.sf2:root/c.sf3;root/b.sf2.
    QString entry;
    for (const QChar ch : c.Environment) {
        if (ch == u':' || ch == u';') {
            places.Environment += absolute(entry) + ch;
            entry.clear();
        } else {
            entry += ch;
        }
    }
    // Appends the entry after the last separator; an empty Environment stays empty.
    places.Environment += absolute(entry);
    for (const QString& folder : c.Folders)
        places.Folders << absolute(folder);

    QStringList expected;
    // SkipEmptyParts turns an empty Expected into an empty list, which joins to an empty string.
    for (const QString& entry : c.Expected.split(u';', Qt::SkipEmptyParts))
        expected << absolute(entry);
    EXPECT_EQ(ChooseSoundFonts(places), expected.join(u';'));
}

INSTANTIATE_TEST_SUITE_P(Places, SoundFontChoice, testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SoundFontDefaults, DebianFontFirstThenUserThenSystemFolders)
{
    // DefaultSoundFontPlaces reads SDL_SOUNDFONTS when called, so the variable is set just before
    // and put back before any check.
    const QByteArray saved = qgetenv("SDL_SOUNDFONTS");
    qputenv("SDL_SOUNDFONTS", "/some/user.sf2");
    const SoundFontPlaces places = DefaultSoundFontPlaces();
    // qgetenv gives a null array when the variable is unset, so an unset variable is unset again
    // rather than left set to empty.
    if (saved.isNull())
        qunsetenv("SDL_SOUNDFONTS");
    else
        qputenv("SDL_SOUNDFONTS", saved);
    EXPECT_EQ(places.Preferred, "/usr/share/sounds/sf2/TimGM6mb.sf2");
    // The variable's value is passed on as it is, not split or checked.
    EXPECT_EQ(places.Environment, "/some/user.sf2");
    EXPECT_TRUE(places.Folders.contains("/usr/share/sounds/sf2"));
}

} // namespace
