#pragma once
// The running game: level, score and the score multiplier of the current
// level, and the scoring rules. The game owns no window and no timer: it
// sequences a game by calling the window that started it, which sets up
// and shows the quiz window for every level.

#include "quiz/uZarnGameMusic.h"
#include "quiz/uZarnGameOwner.h"

#include <memory>

class TZarnController;

class TZarngame {
public:
    // Level 0, score 0, multiplier 1.0. Settings (QPL, SPQ, ClearedMaps,
    // MusicOn, MusicFileName) are read from the controller whenever used.
    TZarngame(IZarnGameOwner& owner, const TZarnController& controller);
    ~TZarngame();
    TZarngame(const TZarngame&) = delete;
    TZarngame& operator=(const TZarngame&) = delete;

    int Level() const { return FLevel; }
    int Score() const { return FScore; }
    double Multiplier() const { return FMultiplier; }
    // Replaced at the set-up of every level (see LevelMultiplier).
    void SetMultiplier(double multiplier) { FMultiplier = multiplier; }
    IZarnGameOwner& Owner() const { return FOwner; }
    // GameOver has run; the game does not advance any more.
    bool Ended() const { return FEnded; }

    // Next level: its message, then the level-start timer, then the music.
    void NextLevel();
    // Hands the questions per level and the countdown to the owner.
    void StartLevel();
    // The owner's game over, then the music stops. Runs once per game.
    void GameOver();

    // x: 100 for a hit, -(distance div 2) for a wrong hotspot. Weighted by
    // the multiplier, divided by 10 unless blank maps are played.
    void AddPoints(double x);
    // Adds the seconds left beyond (QPL - 1) x (SPQ - 3), when positive.
    void AddTimeBonus(double secondsLeft);

    // Countdown of a level in seconds: QPL x SPQ - SPQ div 2.
    static int CountdownSeconds(int qpl, int spq);
    // Score multiplier of a level with `candidates` target names (after
    // the exclusions, duplicates counted).
    static double LevelMultiplier(int candidates, int spq, int qpl);

private:
    void StartLevelMusic();

    IZarnGameOwner& FOwner;
    const TZarnController& FController;
    int FLevel = 0;
    int FScore = 0;
    double FMultiplier = 1.0;
    bool FEnded = false;
    // Cleared when the game is released, so an operation that waited in a
    // modal message of the owner can tell that it was replaced meanwhile.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The game of this run: none until the first "New game", then the latest
// game, kept after it ended. Replacing it releases the previous game.
extern std::unique_ptr<TZarngame> CurrentGame;
