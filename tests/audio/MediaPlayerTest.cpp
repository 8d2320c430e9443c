// The media player on the test device: errors, lengths, modes, positions
// and the end of the music. Most tests run the player on a clock of their
// own, so only the tests of the device's own clock wait for music to end.
// Waves are long where the device must not finish them during a test.
#include "AudioTestMedia.h"

#include "audio/MediaPlayer.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Tune and Tone write fixed names in the test's own directory, so a second Tone call replaces the
// first file.
class MediaPlayerTest : public testing::Test {
protected:
    // An assertion failing in SetUp keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

    QString Tune() { return WriteMediaFile(FDir.path(), "tune.mid", ShortTune()); }
    QString Tone(int ms) { return WriteMediaFile(FDir.path(), "tone.wav", ToneWave(440, ms)); }
    QString Dir() const { return FDir.path(); }

    // A player measuring positions with Now.
    std::unique_ptr<TMediaPlayer> Player(const QString& fileName)
    {
        // The lambda reads the member Now on each call, so tests move the player's clock by adding
        // to Now.
        auto player = std::make_unique<TMediaPlayer>([this] { return Now; });
        player->SetFileName(fileName);
        return player;
    }

    // Only differences of Now are ever compared with positions.
    std::int64_t Now = 1000;

private:
    QTemporaryDir FDir;
};

// ---- errors --------------------------------------------------------------

struct OpenFailure {
    const char* Name;
    QString (*Make)(const QString& dir); // the file name to open
};

std::ostream& operator<<(std::ostream& out, const OpenFailure& c)
{
    return out << c.Name;
}

// Each entry yields a name Open must reject: absent, empty, bytes that are not MIDI, an MThd
// header declaring 6 bytes with none following, a directory, and a named pipe.
const OpenFailure OpenFailures[] = {
    {"Missing", [](const QString& dir) { return QDir(dir).filePath("missing.mid"); }},
    {"EmptyFile", [](const QString& dir) { return WriteMediaFile(dir, "empty.mid", {}); }},
    {"Garbage", [](const QString& dir) { return WriteMediaFile(dir, "garbage.mid", QByteArray(3000, '\x5A')); }},
    {"HeaderOnly",
     [](const QString& dir) { return WriteMediaFile(dir, "header.mid", QByteArray("MThd\0\0\0\6", 8)); }},
    {"Folder", [](const QString& dir) { return dir; }},
    {"NamedPipe", [](const QString& dir) { return MakeNamedPipe(dir, "pipe.mid"); }},
};

class MediaPlayerOpenFailure : public MediaPlayerTest, public testing::WithParamInterface<OpenFailure> {};

TEST_P(MediaPlayerOpenFailure, RaisesDeviceErrorNamingFileAndStaysClosed)
{
    // The bad name is made first, and a good tune opened, so the test can see the failing Open
    // close it.
    const QString name = GetParam().Make(Dir());
    auto player = Player(Tune());
    player->Open();
    player->SetFileName(name);
    try {
        player->Open();
        FAIL() << "opened " << qPrintable(name);
    } catch (const EMCIDeviceError& error) {
        // The message must contain the whole path given.
        EXPECT_TRUE(error.Message().contains(name)) << qPrintable(error.Message());
    }
    // The file open before was closed by the attempt.
    EXPECT_EQ(player->Mode(), TMPModes::mpNotReady);
    EXPECT_THROW(player->Play(), EMCIDeviceError);
}

INSTANTIATE_TEST_SUITE_P(Files, MediaPlayerOpenFailure, testing::ValuesIn(OpenFailures),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MediaPlayerTest, OpenWithoutFileNameRaises)
{
    TMediaPlayer player;
    EXPECT_THROW(player.Open(), EMCIDeviceError);
    EXPECT_EQ(player.Mode(), TMPModes::mpNotReady);
}

struct ClosedUse {
    const char* Name;
    void (*Use)(TMediaPlayer& player);
};

std::ostream& operator<<(std::ostream& out, const ClosedUse& c)
{
    return out << c.Name;
}

const ClosedUse ClosedUses[] = {
    {"Play", [](TMediaPlayer& p) { p.Play(); }},
    {"Stop", [](TMediaPlayer& p) { p.Stop(); }},
    {"Position", [](TMediaPlayer& p) { (void)p.Position(); }},
    {"SetPosition", [](TMediaPlayer& p) { p.SetPosition(0); }},
    {"Length", [](TMediaPlayer& p) { (void)p.Length(); }},
};

class MediaPlayerNotOpen : public MediaPlayerTest, public testing::WithParamInterface<ClosedUse> {};

TEST_P(MediaPlayerNotOpen, RaisesDeviceError)
{
    // Two ways to be closed: never opened, and opened, played and closed.
    auto never = Player(Tune());
    EXPECT_THROW(GetParam().Use(*never), EMCIDeviceError);

    auto closed = Player(Tune());
    closed->Open();
    closed->Play();
    closed->Close();
    EXPECT_EQ(closed->Mode(), TMPModes::mpNotReady);
    EXPECT_THROW(GetParam().Use(*closed), EMCIDeviceError);
    closed->Close(); // closing twice is harmless
}

INSTANTIATE_TEST_SUITE_P(Uses, MediaPlayerNotOpen, testing::ValuesIn(ClosedUses),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- lengths -------------------------------------------------------------

TEST_F(MediaPlayerTest, LengthOfMidiAndWave)
{
    auto midi = Player(Tune());
    midi->Open();
    // ShortTune lasts 500 ms; the length must be within 20 ms of it.
    EXPECT_NEAR(midi->Length(), ShortTuneMs, 20);
    auto wave = Player(Tone(300));
    wave->Open();
    // 6615 samples at 22050 Hz are 300 ms.
    EXPECT_NEAR(wave->Length(), 300, 5);
}

// ---- modes and positions on the test's clock -----------------------------

TEST_F(MediaPlayerTest, ModesAndPositionsThroughAPlayToTheEndAndARestart)
{
    auto player = Player(Tune());
    player->Open();
    const int length = player->Length();
    EXPECT_EQ(player->Mode(), TMPModes::mpOpen);
    EXPECT_EQ(player->Position(), 0);

    player->Play();
    EXPECT_EQ(player->Mode(), TMPModes::mpPlaying);
    Now += 200;
    EXPECT_EQ(player->Position(), 200);

    player->Stop();
    EXPECT_EQ(player->Mode(), TMPModes::mpStopped);
    Now += 5000; // stopped: the position stands
    EXPECT_EQ(player->Position(), 200);

    player->Play(); // goes on where it stopped
    EXPECT_EQ(player->Mode(), TMPModes::mpPlaying);
    Now += 100;
    EXPECT_EQ(player->Position(), 300);
    // 300 + (length - 301) = length - 1: one millisecond before the end it still plays.
    Now += length - 301;
    EXPECT_EQ(player->Mode(), TMPModes::mpPlaying);
    EXPECT_EQ(player->Position(), length - 1);

    // Reaching the length exactly stops the music, and the position then stays at the length
    // however far Now moves.
    Now += 1; // the end
    EXPECT_EQ(player->Mode(), TMPModes::mpStopped);
    EXPECT_EQ(player->Position(), length);
    Now += 5000;
    EXPECT_EQ(player->Position(), player->Length());

    // What the quiz's music check does once the music has ended.
    player->Stop();
    // Stop, Open and SetPosition(0) on an ended player bring it back to the start for Play.
    player->Open();
    player->SetPosition(0);
    EXPECT_EQ(player->Position(), 0);
    player->Play();
    EXPECT_EQ(player->Mode(), TMPModes::mpPlaying);
    Now += 100;
    EXPECT_EQ(player->Position(), 100);
}

TEST_F(MediaPlayerTest, PlayAfterTheEndStartsAgain)
{
    auto player = Player(Tune());
    player->Open();
    player->Play();
    // Ten times the tune's length is well past its end; Play then restarts at 0 with no
    // SetPosition.
    Now += 10 * ShortTuneMs;
    ASSERT_EQ(player->Mode(), TMPModes::mpStopped);
    player->Play();
    EXPECT_EQ(player->Mode(), TMPModes::mpPlaying);
    EXPECT_EQ(player->Position(), 0);
}

TEST_F(MediaPlayerTest, SetPositionClampsAndPlayingFromTheEndEndsAtOnce)
{
    auto player = Player(Tone(300));
    player->Open();
    // Negative positions clamp to 0 and positions past the end to Length; Play from the end stops
    // at once.
    player->SetPosition(-50);
    EXPECT_EQ(player->Position(), 0);
    player->SetPosition(1'000'000);
    EXPECT_EQ(player->Position(), player->Length());
    player->Play();
    EXPECT_EQ(player->Mode(), TMPModes::mpStopped);
    EXPECT_EQ(player->Position(), player->Length());
}

TEST_F(MediaPlayerTest, WaveMusicPlaysFromAPosition)
{
    auto player = Player(Tone(3000));
    player->Open();
    player->SetPosition(120);
    player->Play();
    EXPECT_EQ(player->Mode(), TMPModes::mpPlaying);
    Now += 30;
    // 120 + 30 = 150 ms.
    EXPECT_EQ(player->Position(), 150);
    player->SetPosition(40); // while playing: plays on from there
    EXPECT_EQ(player->Mode(), TMPModes::mpPlaying);
    Now += 10;
    // 40 + 10 = 50 ms after the move.
    EXPECT_EQ(player->Position(), 50);
}

TEST_F(MediaPlayerTest, MidiPlaysFromTheStartOnly)
{
    auto player = Player(Tune());
    player->Open();
    player->SetPosition(100);
    // A MIDI file plays only from 0; the refused Play leaves mode and position as they were.
    EXPECT_THROW(player->Play(), EMCIDeviceError);
    EXPECT_EQ(player->Mode(), TMPModes::mpOpen);
    EXPECT_EQ(player->Position(), 100);
    player->SetPosition(0);
    player->Play();
    EXPECT_EQ(player->Mode(), TMPModes::mpPlaying);
}

TEST_F(MediaPlayerTest, OpenReplacesThePlayingFile)
{
    auto player = Player(Tune());
    player->Open();
    player->Play();
    Now += 100;
    player->SetFileName(Tone(300));
    // Opening a new file over a playing one gives an open, unplayed player with the new length.
    player->Open();
    EXPECT_EQ(player->Mode(), TMPModes::mpOpen);
    EXPECT_EQ(player->Position(), 0);
    EXPECT_NEAR(player->Length(), 300, 5);
}

TEST_F(MediaPlayerTest, SecondPlayerTakesTheMusicStream)
{
    auto first = Player(Tone(3000));
    auto second = Player(Tune());
    first->Open();
    second->Open();
    first->Play();
    Now += 100;
    // Starting the second player stops the first, which keeps its position of 100.
    second->Play();
    EXPECT_EQ(first->Mode(), TMPModes::mpStopped);
    EXPECT_EQ(first->Position(), 100);
    EXPECT_EQ(second->Mode(), TMPModes::mpPlaying);

    // 100 + 50 = 150: the first resumes where it stopped and the second stops.
    first->Play(); // takes it back, from where it was
    EXPECT_EQ(first->Mode(), TMPModes::mpPlaying);
    EXPECT_EQ(second->Mode(), TMPModes::mpStopped);
    Now += 50;
    EXPECT_EQ(first->Position(), 150);
}

// ---- the device's own clock ----------------------------------------------

TEST_F(MediaPlayerTest, MidiReachesItsEndOnTheDeviceClockAndRestarts)
{
    // A player made without a clock function keeps its own, so WaitUntil waits real time, up to
    // 3000 ms for the 500 ms tune.
    TMediaPlayer player;
    player.SetFileName(Tune());
    player.Open();
    player.Play();
    EXPECT_EQ(player.Mode(), TMPModes::mpPlaying);
    ASSERT_TRUE(WaitUntil([&] { return player.Mode() == TMPModes::mpStopped; }, 3000));
    EXPECT_EQ(player.Position(), player.Length());

    player.SetPosition(0);
    player.Play();
    EXPECT_EQ(player.Mode(), TMPModes::mpPlaying);
    // Below Length right after Play shows the tune started again rather than staying at its end.
    EXPECT_LT(player.Position(), player.Length());
}

TEST_F(MediaPlayerTest, WaveMusicReachesItsEnd)
{
    TMediaPlayer player;
    // A 200 ms tone ends well inside the 3000 ms wait.
    player.SetFileName(Tone(200));
    player.Open();
    player.Play();
    ASSERT_TRUE(WaitUntil([&] { return player.Mode() == TMPModes::mpStopped; }, 3000));
    EXPECT_EQ(player.Position(), player.Length());
}

} // namespace
