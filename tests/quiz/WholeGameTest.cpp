// One game from "&New game" to GAME OVER on hand-driven time: a level won
// with a time bonus, a level lost on time with its reveal.
//
// Settings: 3 questions per level, 10 seconds per question: a countdown of
// 3 x 10 - 5 = 25 s, a bonus for the seconds beyond (3-1) x (10-3) = 14.
// Candidates: the six Land targets and Ghost, less the excluded Cape: n = 6,
// so the multiplier is 0.06 + 2.0 + 0.94 = 3.0 and a raw point is worth
// 0.3 (hit 100 -> 30, distance 100 -> -50 -> -15).

#include "QuizFixture.h"

namespace {

class WholeGame : public QuizFixture {
protected:
    void SetUp() override
    {
        QuizFixture::SetUp();
        // Each sound with the score panel as it stands when it is asked for.
        quiz->SetSoundPlayer([this](const QString& name) { sounds << name + " @ " + ScorePanel(); });
    }
    TPictozones& Zones() const { return *quiz->CurrentPictozone()->Pictozones(); }
    // Regions of Land.bmp in line order (the lines are sorted).
    enum Region { Cape, City, Continent, Country, Island, Lake };
};

TEST_F(WholeGame, FromNewGameThroughAWonAndALostLevelToGameOver)
{
    // Level 1 draws twice: at its set-up and when the window shows; the
    // second draw is played. Positions among the targets not drawn yet.
    picks = {0, 0, 0, /* played: */ 1, 2, 2, // Country, Island, Lake
             0, 0, 0, /* played: */ 0, 4, 1}; // Continent, Ghost, City

    // --- "&New game": the level message, then one second. ---
    NewGame();
    EXPECT_EQ(Texts(), QStringList{"Level 1\r\nScore 0"});
    EXPECT_FALSE(quiz->isVisible());
    StartNextLevel(); // t = 1 s
    ASSERT_TRUE(quiz->isVisible());
    EXPECT_EQ(quiz->windowTitle(), "Game in progress!");
    EXPECT_EQ(Buttons(), (QStringList{"Country", "Island", "Lake"}));
    EXPECT_EQ(Target(), "Country");
    EXPECT_EQ(quiz->ProgressBar1()->maximum(), 25);
    EXPECT_EQ(Seconds(), 25);
    EXPECT_DOUBLE_EQ(CurrentGame->Multiplier(), 3.0);
    ASSERT_EQ(Zones().width(), 402);
    ASSERT_EQ(Zones().height(), 302);

    // --- Level 1 ---
    timers.Advance(1000);
    EXPECT_EQ(Seconds(), 24);
    // Inside City, Country and Continent while Country is asked for. The
    // other two are 16 x 14 percent from Country's centre: distance 15,
    // -7 raw, -2.1 -> -2 each; Country scores 30.
    ClickMap(165, 125);
    EXPECT_EQ(quiz->StatusText(0), "City");
    EXPECT_EQ(quiz->StatusText(1), "Continent");
    EXPECT_EQ(quiz->StatusText(2), "Country");
    EXPECT_EQ(Score(), 26);
    EXPECT_EQ(TakeSounds(), QStringList{"Whistle @ Score : 26"});
    EXPECT_EQ(Zones().HotIndex(), Country);
    EXPECT_EQ(Buttons(), (QStringList{"Island", "Lake"}));
    EXPECT_EQ(Target(), "Island");

    timers.Advance(1000);
    // Lake while Island is asked for: 9 x 62 percent, distance 24, -12 raw.
    ClickMap(300, 50);
    EXPECT_EQ(Score(), 22);
    EXPECT_EQ(TakeSounds(), QStringList{"No2 @ Score : 22"});
    // Open ground: no region, no event.
    ClickMap(390, 10);
    EXPECT_EQ(TakeSounds(), QStringList{});
    ClickMap(340, 240);
    EXPECT_EQ(Score(), 52);
    EXPECT_EQ(TakeSounds(), QStringList{"Whistle @ Score : 52"});
    EXPECT_EQ(Target(), "Lake");

    timers.Advance(2000); // t = 5 s, 4 s into the level
    EXPECT_EQ(Seconds(), 21);
    // The last target: 21 - 14 = 7 bonus first, then the hit.
    ClickMap(260, 30);
    EXPECT_EQ(TakeSounds(), (QStringList{"Applaude @ Score : 59", "Whistle @ Score : 89"}));
    EXPECT_EQ(Score(), 89);
    EXPECT_EQ(ScorePanel(), "Score : 89");
    EXPECT_EQ(Buttons(), QStringList{});
    EXPECT_TRUE(quiz->LevelWon());
    EXPECT_FALSE(quiz->ProgressBarTimer().Enabled());
    EXPECT_TRUE(quiz->CloseFormTimer().Enabled());

    // The pause: no target, so the old target's region is a miss at
    // distance 100, and closing is refused without a question.
    ClickMap(340, 240);
    EXPECT_EQ(Score(), 74);
    EXPECT_EQ(TakeSounds(), QStringList{"No2 @ Score : 74"});
    quiz->close();
    EXPECT_TRUE(quiz->isVisible());
    timers.Advance(2499);
    EXPECT_TRUE(quiz->isVisible());
    EXPECT_EQ(Seconds(), 21); // the countdown stopped at the win
    timers.Advance(1);
    EXPECT_EQ(Texts(), (QStringList{"Level 1\r\nScore 0", "Level 2\r\nScore 74"}));
    EXPECT_FALSE(quiz->isVisible());
    EXPECT_FALSE(AnyQuizTimerRuns());

    // --- Level 2 ---
    StartNextLevel(); // t = 8.5 s
    ASSERT_TRUE(quiz->isVisible());
    EXPECT_EQ(Buttons(), (QStringList{"Continent", "Ghost", "City"}));
    EXPECT_EQ(Seconds(), 25);
    EXPECT_EQ(ScorePanel(), "Score : 74"); // kept until the first click
    ClickButton(3);
    EXPECT_EQ(Target(), "City");
    // Close to City's centre: the regions around it cost nothing.
    ClickMap(169, 129);
    EXPECT_EQ(Score(), 104);
    EXPECT_EQ(TakeSounds(), QStringList{"Whistle @ Score : 104"});
    EXPECT_EQ(Buttons(), (QStringList{"Continent", "Ghost"}));
    EXPECT_EQ(Target(), "Continent");

    timers.Advance(24000);
    EXPECT_EQ(Seconds(), 1);
    EXPECT_EQ(TakeSounds(), QStringList{});
    timers.Advance(1000); // t = 33.5 s: time is up
    EXPECT_EQ(TakeSounds(), QStringList{"Sound10 @ Score : 104"});
    EXPECT_EQ(Seconds(), 25); // shown full again
    EXPECT_TRUE(quiz->TimedOut());
    EXPECT_TRUE(quiz->EndLevelTimer().Enabled());
    // Waiting for the reveal: clicks and close requests do nothing.
    ClickMap(340, 240);
    quiz->close();
    EXPECT_EQ(Score(), 104);
    EXPECT_EQ(TakeSounds(), QStringList{});
    EXPECT_TRUE(quiz->isVisible());

    timers.Advance(4000); // the first step: the button current at the time-out
    EXPECT_EQ(quiz->CurrentTarget(), "Continent");
    EXPECT_EQ(Buttons(), (QStringList{"[Continent]", "Ghost"}));
    EXPECT_EQ(Zones().HotIndex(), Continent);
    EXPECT_FALSE(quiz->TimedOut());
    EXPECT_TRUE(quiz->isVisible());

    // Ghost is on no map: told once and passed over; then nothing is left.
    timers.Advance(4000);
    EXPECT_EQ(quiz->CurrentTarget(), "Ghost");
    EXPECT_EQ(dialogs.Errors, QStringList{"Hotspot not found"});
    EXPECT_TRUE(quiz->isVisible());
    timers.Advance(4000);
    EXPECT_FALSE(quiz->isVisible());
    EXPECT_TRUE(quiz->GameEnded());
    EXPECT_TRUE(CurrentGame->Ended());
    EXPECT_FALSE(AnyQuizTimerRuns());
    EXPECT_EQ(Texts(), (QStringList{"Level 1\r\nScore 0", "Level 2\r\nScore 74", "GAME OVER\r\nScore 104"}));
    EXPECT_EQ(dialogs.Errors, QStringList{"Hotspot not found"});
    EXPECT_EQ(ScoreFile(), QByteArray("default=104\r\n"));

    // Nothing of the game is left to fire.
    timers.Advance(60000);
    EXPECT_EQ(dialogs.Messages.size(), 3u);
    EXPECT_EQ(TakeSounds(), QStringList{});
}

} // namespace
