/*
 * Checks how TZarngame scores a quiz level: the weighted points for each answer, the time bonus,
 * the countdown it hands to the owner and the level multiplier. Each fixture builds a fresh
 * controller, a fake owner and a game bound to both. Table-driven tests set QPL, SPQ and
 * ClearedMaps on the controller before calling the game. The game reads these on each call, so
 * they can change between calls.
 */
#include "GameTestSupport.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

class Scoring : public ::testing::Test {
protected:
    ScratchController controller;
    FakeOwner owner;
    // The game takes the owner and the controller by reference. It is declared after them, so both
    // exist before it is built and outlive it.
    TZarngame game{owner, *controller};
};

TEST_F(Scoring, NewGameStartsAtLevelZeroScoreZeroMultiplierOne)
{
    EXPECT_EQ(game.Level(), 0);
    EXPECT_EQ(game.Score(), 0);
    EXPECT_EQ(game.Multiplier(), 1.0);
    EXPECT_EQ(&game.Owner(), &owner);
    EXPECT_FALSE(game.Ended());
    EXPECT_TRUE(owner.log.isEmpty());
}

struct PointsCase {
    double multiplier;
    bool clearedMaps;
    double x;
    int points;
};

class PointsTable : public Scoring, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(PointsTable, WeightedDividedAndRoundedHalfToEven)
{
    const PointsCase c = GetParam();
    controller->ClearedMaps = c.clearedMaps;
    game.SetMultiplier(c.multiplier);
    game.AddPoints(c.x);
    EXPECT_EQ(game.Score(), c.points);
}

// In the halves rows, 1 × 15 / 10 = 1.5 rounds up to 2, but 25 / 10 = 2.5 rounds down to 2. Plain
// rounding would give 3, and truncation would turn 1.6 into 1.
INSTANTIATE_TEST_SUITE_P(
    Game, PointsTable,
    ::testing::Values(
        // The worked values: 200 candidates, QPL 8, SPQ 12 give 4.64.
        PointsCase{4.64, false, 100, 46}, PointsCase{4.64, true, 100, 464},
        PointsCase{4.64, false, -15, -7}, PointsCase{4.64, true, -15, -70},
        PointsCase{4.64, false, -50, -23}, PointsCase{4.64, true, -50, -232},
        // A hit at multiplier 1 counts 10, or 100 on blank maps.
        PointsCase{1.0, false, 100, 10}, PointsCase{1.0, true, 100, 100},
        // Halves go to the even neighbour, both signs.
        PointsCase{1.0, false, 5, 0}, PointsCase{1.0, false, 15, 2}, PointsCase{1.0, false, 25, 2},
        PointsCase{1.0, false, 35, 4}, PointsCase{1.0, false, -5, 0}, PointsCase{1.0, false, -15, -2},
        PointsCase{1.0, false, -25, -2}, PointsCase{1.0, false, -35, -4}, PointsCase{1.0, true, 2.5, 2},
        PointsCase{1.0, true, 3.5, 4}, PointsCase{0.05, false, 100, 0}, PointsCase{0.15, false, 100, 2},
        // Wrong hotspots at distance 0 or 1: -(D div 2) is 0, nothing lost.
        PointsCase{4.64, false, -(1 / 2), 0}, PointsCase{4.64, true, 0, 0},
        // Not rounded toward zero nor by truncation.
        PointsCase{1.0, false, 16, 2}, PointsCase{1.0, false, -16, -2}, PointsCase{1.0, false, 14, 1}));

// Scores accumulate with no floor at zero: 46 - 23 - 23 - 7 = -7. Switching to blank maps then
// adds the undivided 464, so the total is 457.
TEST_F(Scoring, PointsAddUpAndTheScoreMayGoNegative)
{
    game.SetMultiplier(4.64);
    game.AddPoints(100); // 46
    game.AddPoints(-50); // -23
    game.AddPoints(-50); // -23
    game.AddPoints(-15); // -7
    EXPECT_EQ(game.Score(), -7);
    controller->ClearedMaps = true; // read at every call
    game.AddPoints(100);
    EXPECT_EQ(game.Score(), 457);
}

// 1e12 × 100 / 10 is 1e13, which is far beyond int. The sum is clamped to INT_MAX and stays there.
// The first -1e13 then drives it down to INT_MIN, where it stays as well.
TEST_F(Scoring, AbsurdWeightsSaturateInsteadOfOverflowing)
{
    game.SetMultiplier(1e12);
    game.AddPoints(100);
    EXPECT_EQ(game.Score(), INT_MAX);
    game.AddPoints(100);
    EXPECT_EQ(game.Score(), INT_MAX);
    game.AddPoints(-100);
    game.AddPoints(-100);
    game.AddPoints(-100);
    EXPECT_EQ(game.Score(), INT_MIN);
}

struct BonusCase {
    int qpl;
    int spq;
    double secondsLeft;
    int bonus;
};

class BonusTable : public Scoring, public ::testing::WithParamInterface<BonusCase> {};

// The bonus is the seconds left minus a threshold of (QPL - 1) × (SPQ - 3), with a floor of zero
// and rounding half to even. With QPL 8 and SPQ 12 the threshold is 63, so 64.5 leaves 1.5, which
// becomes 2, and 65.5 leaves 2.5, which also becomes 2.
TEST_P(BonusTable, SecondsBeyondTheThreshold)
{
    const BonusCase c = GetParam();
    controller->QPL = c.qpl;
    controller->SPQ = c.spq;
    game.SetMultiplier(4.64); // the bonus is not weighted
    game.AddPoints(100);      // 46
    game.AddTimeBonus(c.secondsLeft);
    // The 46 from the weighted answer is subtracted, so only the unweighted bonus is compared.
    EXPECT_EQ(game.Score() - 46, c.bonus);
}

// With SPQ 2 the factor SPQ - 3 is -1, so the threshold becomes negative. For QPL 50 that gives 10
// + 49 = 59. QPL 50 with SPQ 30 puts the threshold at 49 × 27 = 1323.
INSTANTIATE_TEST_SUITE_P(Game, BonusTable,
                         ::testing::Values(BonusCase{8, 12, 70, 7}, // 70 - 7 x 9
                                           BonusCase{8, 12, 63, 0}, BonusCase{8, 12, 64, 1}, BonusCase{8, 12, 0, 0},
                                           BonusCase{8, 12, 90, 27}, BonusCase{8, 12, 63.5, 0},
                                           BonusCase{8, 12, 64.5, 2}, BonusCase{8, 12, 65.5, 2},
                                           // SPQ 2: T is negative, the bonus is S + (QPL - 1).
                                           BonusCase{3, 2, 0, 2}, BonusCase{50, 2, 10, 59},
                                           BonusCase{50, 30, 1323, 0}, BonusCase{50, 30, 1324, 1}));

// On blank maps the bonus keeps its unweighted value: 70 - 63 = 7, even at multiplier 4.64.
TEST_F(Scoring, BonusIsTheSameOnBlankMaps)
{
    controller->ClearedMaps = true;
    game.SetMultiplier(4.64);
    game.AddTimeBonus(70);
    EXPECT_EQ(game.Score(), 7);
}

struct CountdownCase {
    int qpl;
    int spq;
    int seconds;
};

class CountdownTable : public Scoring, public ::testing::WithParamInterface<CountdownCase> {};

// Each row fits QPL × SPQ - SPQ div 2. For example, 8 × 12 - 6 = 90 and 3 × 3 - 1 = 8.
TEST_P(CountdownTable, StartLevelHandsQuestionsAndCountdownToTheOwner)
{
    const CountdownCase c = GetParam();
    controller->QPL = c.qpl;
    controller->SPQ = c.spq;
    EXPECT_EQ(TZarngame::CountdownSeconds(c.qpl, c.spq), c.seconds);
    game.StartLevel();
    // StartLevel must make exactly one owner call, passing QPL as the button count along with the
    // countdown seconds.
    EXPECT_EQ(owner.log, QStringList{QString("StartLevel %1 %2").arg(c.qpl).arg(c.seconds)});
}

INSTANTIATE_TEST_SUITE_P(Game, CountdownTable,
                         ::testing::Values(CountdownCase{8, 12, 90}, CountdownCase{50, 30, 1485},
                                           CountdownCase{3, 2, 5}, CountdownCase{3, 3, 8},
                                           CountdownCase{10, 7, 67}));

struct MultiplierCase {
    int candidates;
    int spq;
    int qpl;
    double multiplier;
};

class MultiplierTable : public ::testing::TestWithParam<MultiplierCase> {};

// LevelMultiplier is a static function, so this needs no fixture and no controller. It is compared
// with EXPECT_DOUBLE_EQ, which allows floating-point error.
TEST_P(MultiplierTable, FromCandidatesSpeedAndQuestions)
{
    const MultiplierCase c = GetParam();
    EXPECT_DOUBLE_EQ(TZarngame::LevelMultiplier(c.candidates, c.spq, c.qpl), c.multiplier);
}

// With zero candidates the multiplier is 0.0, so every later AddPoints call would add nothing.
INSTANTIATE_TEST_SUITE_P(Game, MultiplierTable,
                         ::testing::Values(MultiplierCase{200, 12, 8, 4.64}, MultiplierCase{250, 30, 50, 2.5},
                                           MultiplierCase{7, 2, 3, 3.81}, MultiplierCase{9, 12, 8, 2.73},
                                           MultiplierCase{0, 30, 50, 0.0}));

} // namespace
