// The quiz window's music check: every 3 s from its creation, shown or
// not; it restarts the music once it has played to its end, but only
// after a game was started in this run, and no media error ever shows.

#include "../game/GameTestSupport.h"
#include "QuizFixture.h"

namespace {

struct MusicCase {
    const char* name;
    bool musicOn;
    bool game;      // a game was started
    bool ended;     // and is over
    int position;   // of a 1000 ms tune
    const char* failOn;
    bool restarts;  // Stop, then the tune from its start
    QStringList log; // otherwise
};

class MusicCheck : public QuizFixture, public ::testing::WithParamInterface<MusicCase> {
protected:
    FakeOwner owner;
};

TEST_P(MusicCheck, RestartsOnlyAtTheEndOfTheMusicOnceAGameStarted)
{
    const MusicCase c = GetParam();
    ZarnController->MusicOn = c.musicOn;
    if (c.game) {
        CurrentGame = std::make_unique<TZarngame>(owner, *ZarnController);
        if (c.ended)
            CurrentGame->GameOver();
    }
    owner.log.clear();
    owner.player.queries = 0;
    owner.player.position = c.position;
    owner.player.failOn = c.failOn;
    const QStringList expected =
        c.restarts ? QStringList{"player Stop", "player FileName " + ZarnController->MusicFileName, "player Open",
                                 "player Position 0", "player Play"}
                   : QStringList(c.log).replaceInStrings("MUSIC", ZarnController->MusicFileName);

    timers.Advance(2999);
    EXPECT_EQ(owner.log, QStringList{});
    EXPECT_EQ(owner.player.queries, 0);
    timers.Advance(1); // the window has never been shown
    EXPECT_EQ(owner.log, expected);
    timers.Advance(3000); // and again
    EXPECT_EQ(owner.log, expected + expected);
    EXPECT_EQ(dialogs.Errors, QStringList{});
    EXPECT_TRUE(dialogs.Messages.empty());
    if (!c.musicOn || !c.game) {
        EXPECT_EQ(owner.player.queries, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Quiz, MusicCheck,
    ::testing::Values(MusicCase{"NoGameStartedYet", true, false, false, 1000, "", false, {}},
                      MusicCase{"MusicOff", false, true, false, 1000, "", false, {}},
                      MusicCase{"StillPlaying", true, true, false, 999, "", false, {}},
                      MusicCase{"AtTheEnd", true, true, false, 1000, "", true, {}},
                      MusicCase{"BeyondTheEnd", true, true, false, 1500, "", true, {}},
                      // GameOver stopped a tune that had ended: it starts again.
                      MusicCase{"AfterGameOver", true, true, true, 1000, "", true, {}},
                      // A device that is not open: one more Open.
                      MusicCase{"DeviceNotOpen", true, true, false, 1000, "Position", false, {"player Open"}},
                      MusicCase{"StopFails", true, true, false, 1000, "Stop", false, {"player Open"}},
                      // Both Opens fail: nothing more is tried, nothing is said.
                      MusicCase{"OpenFailsTwice", true, true, false, 1000, "Open", false,
                                {"player Stop", "player FileName MUSIC"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
