#pragma once
// What a game needs of the window that started it (the main window): the
// level message, the one-second level-start delay, the quiz window for a
// level, the end of the game and the media player for the music.

class IMusicPlayer;

class IZarnGameOwner {
public:
    // Modal message "Level <level>" CR LF "Score <score>"; returns once
    // the player has closed it.
    virtual void ShowLevelScore(int level, int score) = 0;
    // Switches on the one-shot level-start timer (1000 ms), whose firing
    // calls StartLevel of CurrentGame.
    virtual void StartLevelTimer() = 0;
    // Sets up and shows the quiz window for a level of `buttons` questions
    // and a countdown of `seconds`.
    virtual void StartLevel(int buttons, int seconds) = 0;
    // The "GAME OVER" message, the high-score entry and the saving of
    // "score.dat".
    virtual void GameOver() = 0;
    virtual IMusicPlayer& MediaPlayer() = 0;

protected:
    ~IZarnGameOwner() = default;
};
