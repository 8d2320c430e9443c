// Playing a level: hits and misses, the countdown, the reveal after a
// time-out and the closing rules.

#include "QuizFixture.h"

#include <QScrollBar>

namespace {

class QuizPlay : public QuizFixture {
protected:
    TPictozones& Zones() const { return *quiz->CurrentPictozone()->Pictozones(); }
    QString ShownPicture() const { return quiz->CurrentPictozone() ? quiz->CurrentPictozone()->PicturePath() : QString(); }
    int StripPosition() const { return quiz->ScrollBox1()->horizontalScrollBar()->value(); }
    // Regions of Land.bmp in line order (the lines are sorted).
    enum Region { Cape, City, Continent, Country, Island, Lake };
};

// --- Hits and misses ------------------------------------------------------------

struct ClickCase {
    const char* name;
    const char* target;
    const char* map; // tree node to show
    QPoint point;
    int score; // after the click, from 0
    const char* sound;
    QStringList status; // panels 0 to 2
};

class Clicks : public QuizPlay, public ::testing::WithParamInterface<ClickCase> {};

// Land and Sea selected, Cape excluded: 7 candidates, multiplier 3.01, so
// a hit gives 30.1 -> 30 and a miss at distance 100 -50 x 0.301 -> -15.
TEST_P(Clicks, ScoreByTheTargetAndTheDistanceFromIt)
{
    const ClickCase c = GetParam();
    ZarnController->SelectedFiles = QStringList{Path("Land/Land.hsf"), Path("Sea/Sea.hsf")};
    picks = {0, 0, 0, 1, 2, 2}; // played: Country, Island, Lake
    StartGame();
    EXPECT_DOUBLE_EQ(CurrentGame->Multiplier(), 3.01);
    AskFor(c.target);
    ShowMap(c.map);
    ClickMap(c.point);
    EXPECT_EQ(Score(), c.score);
    EXPECT_EQ(ScorePanel(), QString("Score : %1").arg(c.score));
    EXPECT_EQ(TakeSounds(), QStringList{c.sound});
    EXPECT_EQ((QStringList{quiz->StatusText(0), quiz->StatusText(1), quiz->StatusText(2)}), c.status);
    const bool hit = QString(c.sound) == "Whistle";
    EXPECT_EQ(Buttons().contains(c.target), !hit);
}

INSTANTIATE_TEST_SUITE_P(
    Quiz, Clicks,
    ::testing::Values(
        // The two regions around the target: 16 x 14 percent off, distance
        // 15, -7 raw, -2 each; the target 30.
        ClickCase{"NestedRegionsAroundTheTarget", "Country", "Land", {165, 125}, 26, "Whistle", {"City", "Continent", "Country"}},
        ClickCase{"TargetAlone", "Island", "Land", {340, 240}, 30, "Whistle", {"Island", "", ""}},
        // 9 x 62 percent: distance 24, -12 raw.
        ClickCase{"WrongRegionFarFromTheTarget", "Island", "Land", {300, 50}, -4, "No2", {"Lake", "", ""}},
        // Level with the target's centre: distance 0 costs nothing.
        ClickCase{"WrongRegionLevelWithTheTarget", "Country", "Land", {100, 145}, 0, "No2", {"Continent", "", ""}},
        // A map that does not hold the target: distance 100, -50 raw.
        ClickCase{"MapWithoutTheTarget", "Island", "Sea", {50, 50}, -15, "No2", {"Bay", "", ""}},
        // LAKE is not Lake: a miss, and Sea has no region named Lake.
        ClickCase{"NameDiffersOnlyInCase", "Lake", "Sea", {150, 150}, -15, "No2", {"LAKE", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuizPlay, AnotherButtonMakesItsTargetTheOneToFind)
{
    StartGame(); // Continent, Country, City
    ClickButton(3);
    EXPECT_EQ(Target(), "City");
    ClickMap(CentreOf("Country")); // Continent and Country: misses now
    EXPECT_EQ(TakeSounds(), QStringList{"No2"});
    EXPECT_LT(Score(), 0);
    ClickMap(CentreOf("City"));
    EXPECT_EQ(TakeSounds(), QStringList{"Whistle"});
    EXPECT_EQ(Buttons(), (QStringList{"Continent", "Country"}));
    EXPECT_EQ(Target(), "Continent"); // the next button after City, wrapping
}

// --- The countdown and the reveal ---------------------------------------------

TEST_F(QuizPlay, CountdownRunsOutAfterItsSecondsAndTheRevealFollowsEveryFourSeconds)
{
    StartGame(); // Continent, Country, City; 25 s
    ClickButton(3);
    for (int left = 24; left >= 1; --left) {
        timers.Advance(1000);
        ASSERT_EQ(Seconds(), left);
    }
    EXPECT_EQ(TakeSounds(), QStringList{});
    timers.Advance(1000);
    EXPECT_EQ(TakeSounds(), QStringList{"Sound10"});
    EXPECT_EQ(Seconds(), 25);
    EXPECT_TRUE(quiz->TimedOut());
    EXPECT_FALSE(quiz->ProgressBarTimer().Enabled());
    EXPECT_TRUE(quiz->EndLevelTimer().Enabled());

    // From the button current at the time-out, on in slot order, wrapping.
    const QStringList expected[] = {{"[Continent]", "Country", "[City]"}, {"[Continent]", "[Country]", "[City]"}};
    const char* targets[] = {"City", "Continent", "Country"};
    const int regions[] = {City, Continent, Country};
    for (int step = 0; step < 3; ++step) {
        timers.Advance(3999);
        ASSERT_EQ(quiz->CurrentTarget(), step == 0 ? QString() : QString(targets[step - 1]));
        timers.Advance(1);
        EXPECT_EQ(quiz->CurrentTarget(), targets[step]);
        EXPECT_EQ(Zones().HotIndex(), regions[step]);
        EXPECT_TRUE(Panel().RevealMode());
        if (step > 0) {
            EXPECT_EQ(Buttons(), expected[step - 1]);
        }
        // Clicks count for nothing while the reveal runs.
        ClickMap(CentreOf("Island"));
        EXPECT_EQ(Score(), 0);
    }
    EXPECT_EQ(TakeSounds(), QStringList{});
    EXPECT_TRUE(quiz->isVisible());
    // One more step finds nothing left: 4 s x (3 + 1) after the time-out.
    timers.Advance(4000);
    EXPECT_FALSE(quiz->isVisible());
    EXPECT_TRUE(quiz->GameEnded());
    EXPECT_EQ(Texts(), (QStringList{"Level 1\r\nScore 0", "GAME OVER\r\nScore 0"}));
    EXPECT_EQ(ScoreFile(), QByteArray());
    EXPECT_EQ(dialogs.Errors, QStringList{});
}

// A target that no map holds is told once, in the error box, and passed
// over; the reveal waits while the box is open and goes on after it.
TEST_F(QuizPlay, RevealTellsOfATargetOnNoMapOnceAndTheStripFollows)
{
    ZarnController->QPL = 5; // 45 s
    picks = {0, 0, 0, 0, 0, /* played: */ 0, 0, 0, 0, 1}; // Continent, Country, City, Island, Ghost
    StartGame();
    ASSERT_EQ(Buttons(), (QStringList{"Continent", "Country", "City", "Island", "Ghost"}));
    ClickButton(4);
    timers.Advance(45000);
    ASSERT_TRUE(quiz->TimedOut());
    ASSERT_GT(quiz->ScrollBox1()->horizontalScrollBar()->maximum(), 600);

    timers.Advance(4000); // Island, from button 4: the strip moves one button on
    EXPECT_EQ(quiz->CurrentTarget(), "Island");
    EXPECT_EQ(StripPosition(), 270);

    ModalDialogs modal(dialogs);
    bool revealOffWhileOpen = false;
    modal.WhileOpen = [&](const QString& text) {
        if (text != "Hotspot not found")
            return;
        revealOffWhileOpen = !quiz->EndLevelTimer().Enabled();
        timers.Advance(20000); // the box stays open a while
    };
    timers.Advance(4000); // Ghost: no map holds it
    EXPECT_EQ(dialogs.Errors, QStringList{"Hotspot not found"});
    EXPECT_TRUE(revealOffWhileOpen);
    EXPECT_EQ(quiz->CurrentTarget(), "Ghost") << "no step ran under the box";
    EXPECT_EQ(Buttons(), (QStringList{"Continent", "Country", "City", "[Island]", "[Ghost]"}));
    EXPECT_TRUE(quiz->EndLevelTimer().Enabled());
    modal.WhileOpen = nullptr;

    timers.Advance(4000); // on with Continent, wrapping
    EXPECT_EQ(quiz->CurrentTarget(), "Continent");
    EXPECT_EQ(Buttons(), (QStringList{"[Continent]", "Country", "City", "[Island]", "[Ghost]"}));
    EXPECT_EQ(StripPosition(), 0);
    EXPECT_EQ(Zones().HotIndex(), Continent);
    timers.Advance(4000);
    EXPECT_EQ(quiz->CurrentTarget(), "Country");
    EXPECT_EQ(StripPosition(), 270);
    timers.Advance(4000);
    EXPECT_EQ(quiz->CurrentTarget(), "City");
    EXPECT_EQ(StripPosition(), 540);
    EXPECT_TRUE(quiz->isVisible());
    timers.Advance(4000);
    EXPECT_FALSE(quiz->isVisible());
    EXPECT_EQ(StripPosition(), 0);
    EXPECT_EQ(dialogs.Errors, QStringList{"Hotspot not found"}) << "told once";
    EXPECT_EQ(Texts(), (QStringList{"Level 1\r\nScore 0", "GAME OVER\r\nScore 0"}));
}

TEST_F(QuizPlay, RevealShowsEachTargetOnTheLastMapThatHoldsIt)
{
    // Cape on both maps: Land's and a second file of Sea's folder.
    WriteBytes(Path("Sea/Capes.hsf"), "Sea.bmp/Cape=-1;150,0;200,50;\r\n");
    ZarnController->SelectedFiles = QStringList{Path("Land/Land.hsf"), Path("Sea/Sea.hsf"), Path("Sea/Capes.hsf")};
    ZarnController->ExcludedTargets.clear();
    picks = {0, 0, 0, 6, 1, 4}; // played: Bay, Country, Cape
    StartGame();
    ASSERT_EQ(Buttons(), (QStringList{"Bay", "Country", "Cape"}));
    EXPECT_EQ(ShownPicture(), Path("Sea/Sea.bmp")); // the last node
    TPictozonesScrollBox* sea = quiz->CurrentPictozone();
    timers.Advance(25000 + 4000);
    EXPECT_EQ(quiz->CurrentTarget(), "Bay");
    EXPECT_EQ(quiz->CurrentPictozone(), sea);
    EXPECT_EQ(Zones().HotIndex(), 0);
    timers.Advance(4000);
    EXPECT_EQ(quiz->CurrentTarget(), "Country");
    EXPECT_EQ(ShownPicture(), Path("Land/Land.bmp"));
    EXPECT_TRUE(quiz->CurrentPictozone()->isVisible());
    EXPECT_FALSE(sea->isVisible());
    EXPECT_EQ(Zones().HotIndex(), Country);
    timers.Advance(4000); // Sea comes after Land in the tree
    EXPECT_EQ(quiz->CurrentTarget(), "Cape");
    EXPECT_EQ(quiz->CurrentPictozone(), sea);
    EXPECT_TRUE(sea->isVisible());
    EXPECT_EQ(Zones().HotIndex(), 1); // Bay, Cape, LAKE
}

TEST_F(QuizPlay, RevealCentresEachTargetWhileAHitDoesNotScroll)
{
    {
        TRegistryBracket bracket(*AppRegistry);
        AppRegistry->WriteInteger("Scales", "Land.bmp", 200); // 802 x 602: larger than the box
    }
    picks = {0, 0, 0, 3, 0, 0}; // played: Island, Continent, Country
    StartGame();
    ASSERT_EQ(Zones().Scale(), 200);
    QScrollBar* h = quiz->CurrentPictozone()->horizontalScrollBar();
    QScrollBar* v = quiz->CurrentPictozone()->verticalScrollBar();
    ASSERT_GT(h->maximum(), 0);
    ASSERT_GT(v->maximum(), 0);
    const QPoint start(h->value(), v->value());
    ASSERT_LT(start.x(), h->maximum());
    ASSERT_LT(start.y(), v->maximum());
    ClickMap(680, 480); // Island's centre, zoomed
    EXPECT_EQ(TakeSounds(), QStringList{"Whistle"});
    EXPECT_EQ(QPoint(h->value(), v->value()), start);
    AskFor("Country");
    timers.Advance(25000 + 4000);
    ASSERT_EQ(quiz->CurrentTarget(), "Country");
    // Country's centre (200, 160) lies near the top left: as centred as can be.
    EXPECT_EQ(h->value(), 0);
    EXPECT_EQ(v->value(), 0);
}

TEST_F(QuizPlay, WinningStopsTheCountdownAndTheNextLevelFollowsAfterTheLevelMessage)
{
    StartGame();
    timers.Advance(3000); // 22 s left: 22 - 14 = 8 bonus
    // Each centre lies in the regions around it at distance 0: no cost.
    ClickMap(CentreOf("Continent"));
    ClickMap(CentreOf("Country"));
    ClickMap(CentreOf("City"));
    EXPECT_EQ(TakeSounds(), (QStringList{"Whistle", "Whistle", "Applaude", "Whistle"}));
    EXPECT_TRUE(quiz->LevelWon());
    EXPECT_EQ(Score(), 3 * 30 + 8);
    EXPECT_EQ(Seconds(), 22);
    timers.Advance(2000);
    EXPECT_EQ(Seconds(), 22);
    timers.Advance(500);
    EXPECT_EQ(Texts().last(), "Level 2\r\nScore 98");
    EXPECT_FALSE(quiz->isVisible());
    EXPECT_TRUE(main->Timer1().Enabled());
    EXPECT_EQ(CurrentGame->Level(), 2);
    StartNextLevel();
    EXPECT_TRUE(quiz->isVisible());
    EXPECT_FALSE(quiz->LevelWon());
    EXPECT_EQ(Seconds(), 25);
    EXPECT_EQ(Buttons().size(), 3);
}

TEST_F(QuizPlay, TimeBonusCountsTheWholeSecondsLeftBeyondTheThreshold)
{
    // 25 s, bonus beyond 14: with 14 left nothing, with 15 left one point.
    for (const int left : {14, 15}) {
        StartGame();
        timers.Advance((25 - left) * 1000);
        ClickMap(CentreOf("Continent"));
        ClickMap(CentreOf("Country"));
        const int before = Score();
        ClickMap(CentreOf("City")); // City's centre lies inside Continent and Country
        EXPECT_EQ(Score() - before, 30 + (left - 14)) << left;
        EXPECT_EQ(TakeSounds(), (QStringList{"Whistle", "Whistle", "Applaude", "Whistle"}));
    }
}

// --- Closing --------------------------------------------------------------------

enum class CloseBy { ExitButton, BrowseMapsButton, Frame };

struct AbortCase {
    const char* name;
    CloseBy by;
    int answer;
};

class Abort : public QuizPlay, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(Abort, AsksAndEndsTheGameOnlyOnYes)
{
    const AbortCase c = GetParam();
    StartGame();
    ClickMap(CentreOf("City")); // Continent hit, City and Country around it missed
    ClickMap(CentreOf("Island")); // a miss
    dialogs.Messages.clear();
    const int score = Score();
    dialogs.Answers = {c.answer};
    switch (c.by) {
    case CloseBy::ExitButton:
        QTest::mouseClick(quiz->ExitBtn, Qt::LeftButton);
        break;
    case CloseBy::BrowseMapsButton:
        QTest::mouseClick(quiz->SpeedButton4, Qt::LeftButton);
        break;
    case CloseBy::Frame:
        quiz->close();
        break;
    }
    ASSERT_EQ(dialogs.Messages.size(), c.answer == mrYes ? 2u : 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, "Abort Current Game ?");
    EXPECT_EQ(dialogs.Messages[0].Type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(dialogs.Messages[0].Buttons, TMsgDlgButtons(mbYes | mbNo));
    if (c.answer == mrYes) {
        EXPECT_EQ(dialogs.Messages[1].Text, QString("GAME OVER\r\nScore %1").arg(score));
        EXPECT_FALSE(quiz->isVisible());
        EXPECT_FALSE(AnyQuizTimerRuns());
        EXPECT_TRUE(CurrentGame->Ended());
    } else {
        EXPECT_TRUE(quiz->isVisible());
        EXPECT_TRUE(quiz->ProgressBarTimer().Enabled());
        timers.Advance(1000);
        EXPECT_EQ(Seconds(), 24);
        EXPECT_FALSE(CurrentGame->Ended());
    }
}

INSTANTIATE_TEST_SUITE_P(Quiz, Abort,
                         ::testing::Values(AbortCase{"ExitYes", CloseBy::ExitButton, mrYes},
                                           AbortCase{"ExitNo", CloseBy::ExitButton, mrNo},
                                           AbortCase{"BrowseMapsYes", CloseBy::BrowseMapsButton, mrYes},
                                           AbortCase{"BrowseMapsNo", CloseBy::BrowseMapsButton, mrNo},
                                           AbortCase{"FrameYes", CloseBy::Frame, mrYes},
                                           AbortCase{"FrameNo", CloseBy::Frame, mrNo}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuizPlay, AbortWritesTheScoreOnce)
{
    StartGame();
    ClickMap(CentreOf("Continent"));
    dialogs.Answers = {mrYes};
    quiz->close();
    EXPECT_EQ(ScoreFile(), QByteArray("default=30\r\n"));
    quiz->close(); // hidden already: the game is not ended again
    EXPECT_EQ(ScoreFile(), QByteArray("default=30\r\n"));
    ASSERT_EQ(scores->Entries().size(), 1u);
}

// A high-score list that cannot be saved: its error is told after the
// game-over message, and the game is over all the same. The window closes
// as after a good save, and closing it again asks nothing.
TEST_F(QuizPlay, AScoreListThatCannotBeSavedStillEndsTheGame)
{
    enum class End { Abort, Reveal };
    for (const End end : {End::Abort, End::Reveal}) {
        SCOPED_TRACE(end == End::Abort ? "abort" : "reveal");
        // The list's folder is gone: score.dat cannot be written.
        scores = std::make_unique<TScoreForm>(Path("gone/"));
        forms.ScoreForm = scores.get();
        dialogs.Messages.clear();
        dialogs.Errors.clear();
        StartGame();
        ClickMap(CentreOf("Continent"));
        if (end == End::Abort) {
            dialogs.Answers = {mrYes};
            quiz->close();
        } else {
            timers.Advance(25000 + 4 * 4000); // time-out, then the reveal's steps
        }
        EXPECT_EQ(Texts().filter("GAME OVER").size(), 1);
        ASSERT_EQ(dialogs.Errors.size(), 1u);
        EXPECT_TRUE(dialogs.Errors[0].startsWith("Cannot create file " + Path("gone/score.dat")))
            << dialogs.Errors[0].toStdString();
        EXPECT_FALSE(quiz->isVisible());
        EXPECT_FALSE(AnyQuizTimerRuns());
        EXPECT_TRUE(CurrentGame->Ended());
        dialogs.Messages.clear();
        quiz->close();
        EXPECT_EQ(Texts(), QStringList{});
        EXPECT_EQ(dialogs.Errors.size(), 1u);
    }
}

struct QuestionCase {
    const char* name;
    int answer;
    int openFor; // ms that pass while the question is open, from 10 s into the level
};

class QuestionOpen : public QuizPlay, public ::testing::WithParamInterface<QuestionCase> {};

// The countdown (and the reveal) run on under the question.
TEST_P(QuestionOpen, GameEndsOnceWhateverRanUnderTheQuestion)
{
    const QuestionCase c = GetParam();
    StartGame();
    timers.Advance(10000);
    ModalDialogs modal(dialogs);
    modal.WhileOpen = [&](const QString& text) {
        if (text == "Abort Current Game ?")
            timers.Advance(c.openFor);
    };
    dialogs.Answers = {c.answer};
    quiz->close();

    const bool timedOut = c.openFor >= 15000;
    const bool revealEnded = c.openFor >= 15000 + 4 * 4000;
    EXPECT_EQ(TakeSounds(), timedOut ? QStringList{"Sound10"} : QStringList{});
    // Yes ends the game at once; No leaves the level (or its reveal) running.
    const bool endsNow = c.answer == mrYes || revealEnded;
    EXPECT_EQ(quiz->isVisible(), !endsNow);
    EXPECT_EQ(CurrentGame->Ended(), endsNow);
    const QString revealed = quiz->CurrentTarget();
    modal.WhileOpen = nullptr;
    timers.Advance(60000);
    EXPECT_FALSE(quiz->isVisible());
    EXPECT_EQ(Texts().filter("GAME OVER").size(), 1);
    EXPECT_EQ(ScoreFile(), QByteArray());
    // An ended game reveals nothing more.
    if (endsNow) {
        EXPECT_EQ(quiz->CurrentTarget(), revealed);
    }
}

INSTANTIATE_TEST_SUITE_P(Quiz, QuestionOpen,
                         ::testing::Values(QuestionCase{"YesInTime", mrYes, 1000},
                                           QuestionCase{"NoInTime", mrNo, 1000},
                                           QuestionCase{"YesAfterTimeOut", mrYes, 15000},
                                           QuestionCase{"NoAfterTimeOut", mrNo, 15000},
                                           QuestionCase{"YesDuringReveal", mrYes, 24000},
                                           QuestionCase{"NoDuringReveal", mrNo, 24000},
                                           QuestionCase{"YesAfterRevealEnded", mrYes, 40000},
                                           QuestionCase{"NoAfterRevealEnded", mrNo, 40000}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
