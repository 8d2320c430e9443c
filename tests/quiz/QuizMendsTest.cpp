// What the quiz does where the old program went wrong: a new game stops
// everything of the running one, and clicks outside a level score nothing.

#include "QuizFixture.h"

namespace {

class QuizMends : public QuizFixture {
protected:
    int BoxesReferred() const
    {
        int count = 0;
        for (TTreeNode* node = quiz->TreeView()->FirstNode(); node; node = node->GetNext())
            count += TBrowseMaps::BoxOf(node) != nullptr;
        return count;
    }
};

enum class Phase { Playing, WonPause, BetweenLevels, WaitingForReveal, Revealing };

struct NewGameCase {
    const char* name;
    Phase phase;
};

class NewGameDuringAGame : public QuizMends, public ::testing::WithParamInterface<NewGameCase> {};

TEST_P(NewGameDuringAGame, StopsTheOldGameWithoutAScoreAndTheNewOnePlaysNormally)
{
    StartGame(); // Continent, Country, City at every draw
    switch (GetParam().phase) {
    case Phase::Playing:
        timers.Advance(5000);
        break;
    case Phase::WonPause:
        WinLevel();
        timers.Advance(1000);
        break;
    case Phase::BetweenLevels:
        WinLevel();
        timers.Advance(2500);
        ASSERT_TRUE(main->Timer1().Enabled());
        break;
    case Phase::WaitingForReveal:
        timers.Advance(25000);
        ASSERT_TRUE(quiz->TimedOut());
        break;
    case Phase::Revealing:
        timers.Advance(25000 + 4000);
        ASSERT_TRUE(Panel().RevealMode());
        break;
    }
    dialogs.Messages.clear();
    TakeSounds();

    NewGame();
    EXPECT_FALSE(quiz->isVisible());
    EXPECT_FALSE(AnyQuizTimerRuns());
    EXPECT_FALSE(quiz->TimedOut());
    EXPECT_FALSE(quiz->LevelWon());
    EXPECT_EQ(BoxesReferred(), 0); // closed, not just hidden
    EXPECT_EQ(Texts(), QStringList{"Level 1\r\nScore 0"}); // no GAME OVER
    EXPECT_FALSE(QFile::exists(Path("score.dat")));
    EXPECT_EQ(CurrentGame->Level(), 1);
    EXPECT_TRUE(main->Timer1().Enabled());

    // The new game's first level runs on its own: winnable, with its bonus.
    StartNextLevel();
    ASSERT_TRUE(quiz->isVisible());
    EXPECT_FALSE(Panel().RevealMode());
    EXPECT_EQ(Buttons(), (QStringList{"Continent", "Country", "City"}));
    EXPECT_EQ(Seconds(), 25);
    WinLevel(); // 25 s left: 3 x 30 + 11
    EXPECT_EQ(TakeSounds(), (QStringList{"Whistle", "Whistle", "Applaude", "Whistle"}));
    EXPECT_EQ(Score(), 101);
    timers.Advance(2500);
    EXPECT_EQ(Texts(), (QStringList{"Level 1\r\nScore 0", "Level 2\r\nScore 101"}));
    EXPECT_EQ(dialogs.Errors, QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Quiz, NewGameDuringAGame,
                         ::testing::Values(NewGameCase{"Playing", Phase::Playing}, NewGameCase{"WonPause", Phase::WonPause},
                                           NewGameCase{"BetweenLevels", Phase::BetweenLevels},
                                           NewGameCase{"WaitingForReveal", Phase::WaitingForReveal},
                                           NewGameCase{"Revealing", Phase::Revealing}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuizMends, WithoutACurrentTargetNoRegionHits)
{
    StartGame();
    WinLevel();
    TakeSounds();
    const int won = Score();
    // The last target's region again, in the pause: a miss at distance 100
    // for each region under the point: City, Continent and Country.
    ClickMap(CentreOf("City"));
    EXPECT_EQ(TakeSounds(), QStringList{"No2"});
    EXPECT_EQ(Score(), won - 3 * 15);
    EXPECT_EQ(CurrentGame->Level(), 1);
    EXPECT_EQ(Buttons(), QStringList{});
}

TEST_F(QuizMends, ARegionWithoutANameIsNoTargetInThePause)
{
    // A line without a target name covers the whole map; its empty name is
    // excluded from the candidates, so it is never asked for.
    WriteBytes(Path("Land/Blank.hsf"), "Land.bmp/=-1;0,0;400,300;\r\n");
    ZarnController->SelectedFiles.insert(1, Path("Land/Blank.hsf"));
    ZarnController->ExcludedTargets = QStringList{"cape", ""};
    StartGame();
    ASSERT_EQ(Panel().PossibleValuesList().size(), 6);
    WinLevel();
    TakeSounds();
    const int won = Score();
    // No target now: the empty name under the point is no hit.
    ClickMap(390, 290);
    EXPECT_EQ(TakeSounds(), QStringList{"No2"});
    EXPECT_EQ(Score(), won);
}

TEST_F(QuizMends, ClicksAfterTheGameEndedChangeNothing)
{
    StartGame();
    ClickMap(CentreOf("Continent"));
    dialogs.Answers = {mrYes};
    quiz->close();
    ASSERT_TRUE(CurrentGame->Ended());
    TakeSounds();
    const QString panel = ScorePanel();
    // What a box would report, were one still clickable.
    quiz->HotSpotClicked(nullptr, "Island", 10, 10);
    quiz->HotSpotsClicked({"Island"});
    quiz->HotSpotsClicked({"Country"});
    EXPECT_EQ(Score(), 30);
    EXPECT_EQ(ScorePanel(), panel);
    EXPECT_EQ(TakeSounds(), QStringList{});
    EXPECT_EQ(quiz->StatusText(0), "Continent");
    EXPECT_EQ(ScoreFile(), QByteArray("default=30\r\n"));
}

// Targets on no map: each is told once, a step at a time, and then the
// reveal ends the game as always.
TEST_F(QuizMends, RevealTellsOfEachTargetOnNoMapAndEndsTheGame)
{
    // Ghost twice: the only targets left once Continent is found.
    WriteBytes(Path("Empty/Ghost.hsf"), "Nowhere.bmp/Ghost=-1;0,0;10,10;\r\nNowhere.bmp/Spectre=-1;0,0;10,10;\r\n");
    ZarnController->ExcludedTargets = QStringList{"cape", "country", "city", "island", "lake"};
    picks = {0, 0, 0, 0, 0, 0}; // Continent, Ghost, Spectre
    StartGame();
    ASSERT_EQ(Buttons(), (QStringList{"Continent", "Ghost", "Spectre"}));
    ClickMap(CentreOf("Continent"));
    timers.Advance(25000);
    ASSERT_TRUE(quiz->TimedOut());
    timers.Advance(4000);
    EXPECT_EQ(quiz->CurrentTarget(), "Ghost");
    EXPECT_EQ(dialogs.Errors, QStringList{"Hotspot not found"});
    EXPECT_TRUE(quiz->isVisible());
    timers.Advance(4000);
    EXPECT_EQ(quiz->CurrentTarget(), "Spectre");
    EXPECT_EQ(dialogs.Errors, (QStringList{"Hotspot not found", "Hotspot not found"}));
    timers.Advance(4000);
    EXPECT_FALSE(quiz->isVisible());
    EXPECT_EQ(Buttons(), (QStringList{"[Ghost]", "[Spectre]"}));
    EXPECT_EQ(dialogs.Errors.size(), 2);
    EXPECT_EQ(Texts(), (QStringList{"Level 1\r\nScore 0", "GAME OVER\r\nScore 30"}));
}

} // namespace
