/*
 * Drives a game through a fake owner that logs each call and player command, with settings from a
 * scratch controller. The tests check the order of the level message, timer and music for each
 * level. They check which player failures are swallowed and which reach the caller. They check
 * that a game ends only once and that CurrentGame may be replaced from inside the owner's
 * callbacks.
 */
#include "GameTestSupport.h"

#include "core/Exceptions.h"

#include <gtest/gtest.h>

namespace {

class Flow : public ::testing::Test {
protected:
    // Games in CurrentGame hold this fixture's owner and controller, so they are released here
    // before those members go.
    void TearDown() override { CurrentGame.reset(); }
    QString Music() const { return "player FileName " + controller->MusicFileName; }
    // The player commands that start the music from the beginning.
    QStringList StartOfMusic() const { return {Music(), "player Open", "player Position 0", "player Play"}; }

    ScratchController controller;
    FakeOwner owner;
    // Declared after controller and owner, so it is built after the objects it refers to.
    TZarngame game{owner, *controller};
};

TEST_F(Flow, FirstLevelShowsTheMessageThenStartsTheTimerThenTheMusic)
{
    game.NextLevel();
    EXPECT_EQ(game.Level(), 1);
    EXPECT_EQ(owner.log, QStringList({"ShowLevelScore 1 0", "StartLevelTimer"}) + StartOfMusic());
    EXPECT_EQ(owner.player.queries, 0); // level 1 plays whatever the player says
}

TEST_F(Flow, LevelMessageCarriesTheScoreSoFar)
{
    game.NextLevel();
    game.SetMultiplier(2.0);
    game.AddPoints(100);
    owner.log.clear();
    // The music is mid-tune, so the log opens with the level message and nothing else comes before
    // it.
    owner.player.position = 10;
    game.NextLevel();
    EXPECT_EQ(owner.log.first(), "ShowLevelScore 2 20");
}

struct MusicCase {
    const char* name;
    bool musicOn;
    // 999 and 0 keep playing; 1000 or more counts as ended and restarts the tune.
    int position; // of a 1000 ms tune, at level 2
    bool restarted;
};

class LaterLevelMusic : public Flow, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(LaterLevelMusic, RestartsOnlyAtTheEnd)
{
    const MusicCase c = GetParam();
    controller->MusicOn = c.musicOn;
    game.NextLevel();
    owner.log.clear();
    owner.player.queries = 0;
    owner.player.position = c.position;
    game.NextLevel();
    QStringList expected{"ShowLevelScore 2 0", "StartLevelTimer"};
    if (c.restarted)
        expected += StartOfMusic();
    EXPECT_EQ(owner.log, expected);
    // With music on the game asks the player where it is, so queries are checked only when music
    // is off.
    if (!c.musicOn) {
        EXPECT_EQ(owner.player.queries, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Game, LaterLevelMusic,
                         ::testing::Values(MusicCase{"StillPlaying", true, 999, false},
                                           MusicCase{"AtTheStart", true, 0, false},
                                           MusicCase{"AtTheEnd", true, 1000, true},
                                           MusicCase{"BeyondTheEnd", true, 1500, true},
                                           MusicCase{"OffAndEnded", false, 1000, false},
                                           MusicCase{"OffAndPlaying", false, 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Flow, MusicOffLeavesThePlayerAloneAtTheStartAndTheEnd)
{
    controller->MusicOn = false;
    game.NextLevel();
    game.GameOver();
    EXPECT_EQ(owner.log, QStringList({"ShowLevelScore 1 0", "StartLevelTimer", "GameOver"}));
    EXPECT_EQ(owner.player.queries, 0);
}

class DeviceErrors : public Flow, public ::testing::WithParamInterface<const char*> {};

TEST_P(DeviceErrors, AreSwallowedAndTheLevelGoesOn)
{
    // The fake player fails the named command. The level must still go on: both timers start,
    // GameOver is logged, and the failed command never appears.
    owner.player.failOn = GetParam();
    game.NextLevel();           // level 1 plays from the start
    owner.player.position = 1000;
    game.NextLevel();           // level 2 asks where the music is
    game.GameOver();            // stops
    EXPECT_EQ(game.Level(), 2);
    EXPECT_TRUE(owner.log.contains("StartLevelTimer"));
    EXPECT_EQ(owner.log.count("StartLevelTimer"), 2);
    EXPECT_TRUE(owner.log.contains("GameOver"));
    EXPECT_FALSE(owner.log.contains("player " + QString(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Game, DeviceErrors,
                         ::testing::Values("FileName", "Open", "Position", "Play", "Stop", "Length"));

TEST_F(Flow, AFailedOpenPlaysNothing)
{
    owner.player.failOn = "Open";
    game.NextLevel();
    // After a failed Open only the file name was set; no Position or Play follows.
    EXPECT_EQ(owner.log, QStringList({"ShowLevelScore 1 0", "StartLevelTimer", Music()}));
}

TEST_F(Flow, OtherFailuresOfThePlayerReachTheCaller)
{
    owner.player.failOn = "Play";
    // A failure of another kind is not swallowed and reaches the caller from both NextLevel and
    // GameOver.
    owner.player.failWithOther = true;
    EXPECT_THROW(game.NextLevel(), std::runtime_error);
    owner.player.failOn = "Stop";
    EXPECT_THROW(game.GameOver(), std::runtime_error);
}

TEST_F(Flow, GameOverCallsTheOwnerThenStopsTheMusic)
{
    game.NextLevel();
    owner.log.clear();
    game.GameOver();
    // The owner hears of the end before the music stops.
    EXPECT_EQ(owner.log, QStringList({"GameOver", "player Stop"}));
    EXPECT_TRUE(game.Ended());
}

TEST_F(Flow, AGameEndsOnce)
{
    game.NextLevel();
    game.GameOver();
    owner.log.clear();
    // Once ended, GameOver, NextLevel and StartLevel log nothing.
    game.GameOver();
    game.NextLevel();
    game.StartLevel();
    EXPECT_TRUE(owner.log.isEmpty());
    EXPECT_EQ(game.Level(), 1); // kept after the end
}

TEST_F(Flow, GameOverInsideTheOwnersGameOverDoesNotRepeatIt)
{
    // A nested GameOver from the owner's callback adds neither a second GameOver nor a second
    // Stop.
    owner.duringGameOver = [&] { game.GameOver(); };
    game.GameOver();
    EXPECT_EQ(owner.log, QStringList({"GameOver", "player Stop"}));
}

TEST_F(Flow, AHighScoreFileThatCannotBeWrittenStillStopsTheMusic)
{
    // The owner's exception passes out of GameOver, yet Stop is still sent.
    owner.duringGameOver = [] { throw EFCreateError("Cannot create file /x/score.dat"); };
    EXPECT_THROW(game.GameOver(), EFCreateError);
    EXPECT_EQ(owner.log, QStringList({"GameOver", "player Stop"}));
}

TEST_F(Flow, StartLevelReadsTheSettingsOfTheMoment)
{
    game.StartLevel();
    controller->QPL = 20;
    controller->SPQ = 5;
    game.StartLevel();
    // Each StartLevel uses the controller's values at that moment, so the two calls log different
    // numbers.
    EXPECT_EQ(owner.log, QStringList({"StartLevel 8 90", "StartLevel 20 98"}));
}

TEST_F(Flow, CurrentGameKeepsTheGameAfterItEnded)
{
    EXPECT_EQ(CurrentGame, nullptr);
    CurrentGame = std::make_unique<TZarngame>(owner, *controller);
    CurrentGame->NextLevel();
    CurrentGame->GameOver();
    ASSERT_NE(CurrentGame, nullptr);
    EXPECT_EQ(CurrentGame->Level(), 1);
    CurrentGame = std::make_unique<TZarngame>(owner, *controller); // the first is released
    EXPECT_EQ(CurrentGame->Level(), 0);
    EXPECT_FALSE(CurrentGame->Ended());
}

TEST_F(Flow, AGameReplacedDuringItsLevelMessageStopsThere)
{
    CurrentGame = std::make_unique<TZarngame>(owner, *controller);
    TZarngame* const first = CurrentGame.get();
    // The callback clears itself first so the new game's NextLevel does not re-enter it. Replacing
    // CurrentGame releases the first game inside its own NextLevel. The log shows the first game's
    // message and then only the second game's full start.
    owner.duringLevelMessage = [&] {
        owner.duringLevelMessage = nullptr;
        CurrentGame = std::make_unique<TZarngame>(owner, *controller);
        CurrentGame->NextLevel();
    };
    first->NextLevel(); // released inside; must not touch itself afterwards
    EXPECT_EQ(owner.log, QStringList({"ShowLevelScore 1 0", "ShowLevelScore 1 0", "StartLevelTimer"}) + StartOfMusic());
}

TEST_F(Flow, AGameReplacedDuringItsGameOverStillStopsTheMusic)
{
    CurrentGame = std::make_unique<TZarngame>(owner, *controller);
    // Replacing the game during its own GameOver must still stop the music once.
    owner.duringGameOver = [&] { CurrentGame = std::make_unique<TZarngame>(owner, *controller); };
    CurrentGame->GameOver();
    EXPECT_EQ(owner.log, QStringList({"GameOver", "player Stop"}));
}

} // namespace
