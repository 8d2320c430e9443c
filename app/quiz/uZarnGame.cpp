#include "quiz/uZarnGame.h"

#include "core/Rounding.h"
#include "settings/uZarnController.h"

#include <climits>

std::unique_ptr<TZarngame> CurrentGame;

namespace {

// Scores stay within int whatever the multiplier: a value beyond the range
// saturates instead of overflowing.
int SaturatedSum(int score, double points)
{
    const double sum = static_cast<double>(score) + points;
    if (sum >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (sum <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(sum);
}

double HeldToInt(double value)
{
    if (value > static_cast<double>(INT_MAX))
        return static_cast<double>(INT_MAX);
    if (value < static_cast<double>(INT_MIN))
        return static_cast<double>(INT_MIN);
    return value;
}

void StopMusic(IZarnGameOwner& owner, const TZarnController& controller)
{
    if (!controller.MusicOn)
        return;
    try {
        owner.MediaPlayer().Stop();
    } catch (const EMCIDeviceError&) {
        // No music was playing.
    }
}

} // namespace

TZarngame::TZarngame(IZarnGameOwner& owner, const TZarnController& controller)
    : FOwner(owner), FController(controller)
{
}

TZarngame::~TZarngame()
{
    *FAlive = false;
}

void TZarngame::NextLevel()
{
    if (FEnded)
        return;
    ++FLevel;
    const std::shared_ptr<bool> alive = FAlive;
    FOwner.ShowLevelScore(FLevel, FScore);
    // The message is modal: a new game may have replaced this one meanwhile.
    if (!*alive || FEnded)
        return;
    FOwner.StartLevelTimer();
    StartLevelMusic();
}

void TZarngame::StartLevelMusic()
{
    if (!FController.MusicOn)
        return;
    try {
        IMusicPlayer& player = FOwner.MediaPlayer();
        if (FLevel == 1 || MusicAtEnd(player))
            PlayMusicFromStart(player, FController.MusicFileName);
    } catch (const EMCIDeviceError&) {
        // The level goes on without music.
    }
}

void TZarngame::StartLevel()
{
    if (FEnded)
        return;
    FOwner.StartLevel(FController.QPL, CountdownSeconds(FController.QPL, FController.SPQ));
}

void TZarngame::GameOver()
{
    if (FEnded)
        return;
    FEnded = true;
    // The owner's game over is modal; this game may be gone when it returns.
    IZarnGameOwner& owner = FOwner;
    const TZarnController& controller = FController;
    try {
        owner.GameOver();
    } catch (...) {
        // A high-score file that cannot be written still ends the music.
        StopMusic(owner, controller);
        throw;
    }
    StopMusic(owner, controller);
}

void TZarngame::AddPoints(double x)
{
    double points = x * FMultiplier;
    if (!FController.ClearedMaps)
        points = points / 10;
    FScore = SaturatedSum(FScore, RoundHalfEven(HeldToInt(points)));
}

void TZarngame::AddTimeBonus(double secondsLeft)
{
    const int threshold = (FController.QPL - 1) * (FController.SPQ - 3);
    const int bonus = RoundHalfEven(HeldToInt(secondsLeft - threshold));
    if (bonus > 0)
        FScore = SaturatedSum(FScore, bonus);
}

int TZarngame::CountdownSeconds(int qpl, int spq)
{
    return qpl * spq - spq / 2;
}

double TZarngame::LevelMultiplier(int candidates, int spq, int qpl)
{
    return candidates / 100.0 + (30 - spq) / 10.0 + (50 - qpl) / 50.0;
}
