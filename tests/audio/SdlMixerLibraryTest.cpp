// The sound library is opened on first use, not linked: what a missing or
// wrong library means (silence), and that the first sound is what opens it.
#include "AudioTestMedia.h"
#include "LoadedLibraries.h"

#include "audio/MediaPlayer.h"
#include "audio/PlayWav.h"
#include "audio/SdlMixerLibrary.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

struct BrokenLibrary {
    const char* Name;
    SdlMixerLibrary::Names Names;
    const char* Reason; // part of the failure's text
};

std::ostream& operator<<(std::ostream& out, const BrokenLibrary& c)
{
    return out << c.Name;
}

const BrokenLibrary BrokenLibraries[] = {
    {"MissingMixer", {"libSDL2-2.0.so.0", "libno-such-mixer.so.0"}, "Cannot load libno-such-mixer.so.0"},
    {"MissingSdl", {"libno-such-sdl.so.0", "libSDL2_mixer-2.0.so.0"}, "Cannot load libno-such-sdl.so.0"},
    // A library, but not the mixer: the first function missing is named.
    {"OtherLibrary", {"libSDL2-2.0.so.0", "libz.so.1"}, "libz.so.1 has no function Mix_SetSoundFonts"},
};

class SdlMixerLibraryLoad : public testing::TestWithParam<BrokenLibrary> {};

TEST_P(SdlMixerLibraryLoad, FailsWithTheReason)
{
    QString failure;
    EXPECT_EQ(SdlMixerLibrary::Load(GetParam().Names, &failure), nullptr);
    EXPECT_TRUE(failure.contains(QLatin1String(GetParam().Reason))) << qPrintable(failure);
}

INSTANTIATE_TEST_SUITE_P(Libraries, SdlMixerLibraryLoad, testing::ValuesIn(BrokenLibraries),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SdlMixerLibrary, SystemLibrariesResolve)
{
    QString failure;
    const auto library = SdlMixerLibrary::Load(SdlMixerLibrary::SystemNames, &failure);
    ASSERT_NE(library, nullptr) << qPrintable(failure);
    EXPECT_NE(library->Mix_OpenAudioDevice, nullptr);
    EXPECT_NE(library->SDL_GetError, nullptr);
}

constexpr char ChildVariable[] = "ZARN_AUDIO_LIBRARY_CHILD";

// Runs one of the DISABLED_ tests below in a new copy of this program.
void RunChild(const char* test, const QProcessEnvironment& environment)
{
    RunTestInChild(QStringLiteral("SdlMixerLibraryChild.%1").arg(QLatin1String(test)), environment);
}

TEST(SdlMixerLibraryInProcess, OpenedByTheFirstSoundOnly)
{
    RunChild("DISABLED_FirstSoundOpensTheLibrary", ChildEnvironment(ChildVariable));
}

// The dynamic loader finds a wrong library under the mixer's name first
// (a stand-in for a broken or missing one): sound is silence, music has no
// device, and nothing else goes wrong.
TEST(SdlMixerLibraryInProcess, WrongLibraryMeansSilence)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcessEnvironment environment = ChildEnvironment(ChildVariable);
    ASSERT_NO_FATAL_FAILURE(PutWrongLibrariesFirst(folder.path(), {"libSDL2_mixer-2.0.so.0"}, environment));
    RunChild("DISABLED_NoMixerMeansSilence", environment);
}

TEST(SdlMixerLibraryChild, DISABLED_FirstSoundOpensTheLibrary)
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        GTEST_SKIP() << "runs in a child of SdlMixerLibraryInProcess";
    EXPECT_FALSE(LibraryLoaded("libSDL2_mixer"));
    EXPECT_FALSE(LibraryLoaded("libSDL2-"));
    QTemporaryDir media;
    ASSERT_TRUE(media.isValid());
    PlayWav(WriteMediaFile(media.path(), "tone.wav", ToneWave(440, 50)));
    EXPECT_TRUE(LibraryLoaded("libSDL2_mixer"));
    EXPECT_TRUE(LibraryLoaded("libSDL2-"));
}

TEST(SdlMixerLibraryChild, DISABLED_NoMixerMeansSilence)
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        GTEST_SKIP() << "runs in a child of SdlMixerLibraryInProcess";
    QTemporaryDir media;
    ASSERT_TRUE(media.isValid());
    PlayWav(WriteMediaFile(media.path(), "tone.wav", ToneWave(440, 50))); // returns, silent
    TMediaPlayer player;
    player.SetFileName(WriteMediaFile(media.path(), "tune.mid", ShortTune()));
    try {
        player.Open();
        ADD_FAILURE() << "opened without the mixer";
    } catch (const EMCIDeviceError& error) {
        EXPECT_TRUE(error.Message().contains("no audio device")) << qPrintable(error.Message());
        EXPECT_TRUE(error.Message().contains("has no function Mix_")) << qPrintable(error.Message());
    }
    EXPECT_EQ(player.Mode(), TMPModes::mpNotReady);
}

} // namespace
