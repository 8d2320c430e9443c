#pragma once
// The quiz window, where a level is played. A browse window whose tree
// holds only the folders of the hotspot files selected for the quiz, with
// the answer buttons in a strip below the maps and the level's countdown
// above the overview. Clicking the current target on a map scores, wrong
// regions cost points by their distance from it; finding every target ends
// the level early with a time bonus, and when the time runs out the
// remaining targets are revealed one every 4 s and the game ends.

#include "gui/Timer.h"
#include "browse/uBrowseMaps.h"
#include "quiz/uOvalButtonsPanel.h"

#include <functional>

class QLabel;
class QProgressBar;
class QScrollArea;

class TQuizMaps : public TBrowseMaps {
    Q_OBJECT
public:
    // timers: the source of the four timers; random: the source of the
    // test draws (the system's when empty).
    explicit TQuizMaps(TAppForms& forms, ITimerSource& timers = QtTimers(), TRandomIndex random = {},
                       QWidget* parent = nullptr);
    ~TQuizMaps() override;

    // --- The operations that differ from the browse window ---------------------
    // The selected hotspot files of that folder.
    QStringList WhichHsf(const QString& dir) override;
    // Penalty for a region that is not the current target.
    void HotSpotClicked(QObject* sender, const QString& hotSpot, int x, int y) override;
    // Whether the click found the current target.
    void HotSpotsClicked(const QStringList& hotSpots) override;
    // Only the folders of the selected hotspot files keep their pictures.
    void PruneBadDirs(TPictozonesTreeView& tree) override;
    // The base's, then every ".jpg" node but the first node goes.
    void RefreshTree() override;
    // "Browse Maps" leaves the quiz (a close request).
    void SpeedButton4Click() override { ExitBtnClick(); }

    // Sets up a level of `buttons` questions and a countdown of `seconds`.
    // False when there are too few hotspots: the game has ended and the
    // window must not be shown. Raises ENoValues (after ending the game)
    // when too few distinct targets are left for a test.
    bool SetupLevel(int buttons, int seconds);
    // A new game replaces the running one: every timer of the level stops
    // and the window closes without a question and without a score.
    void AbortWithoutScore();

    // Handlers of the strip, the panel and the four timers.
    void ScrollBox1Resize();
    void OvalButtonsPanel1AllGuessed();
    void ProgressBarTimerTimer();
    void CloseFormTimerTimer();
    void EndLevelTimerTimer();
    void Timer1Timer();

    // Plays one of the game's sound effects; ZarnController's PlaySound
    // unless replaced (tests record the names).
    using TSoundPlayer = std::function<void(const QString& name)>;
    void SetSoundPlayer(TSoundPlayer player) { FSoundPlayer = std::move(player); }

    QLabel* Label1() const { return FLabel1; }
    QProgressBar* ProgressBar1() const { return FProgressBar1; }
    QScrollArea* ScrollBox1() const { return FScrollBox1; }
    TOvalButtonsPanel* OvalButtonsPanel1() const { return FOvalButtonsPanel1; }
    const TTimer& ProgressBarTimer() const { return FProgressBarTimer; }
    const TTimer& CloseFormTimer() const { return FCloseFormTimer; }
    const TTimer& EndLevelTimer() const { return FEndLevelTimer; }
    const TTimer& Timer1() const { return FTimer1; }
    const QString& CurrentTarget() const { return FCurrentTarget; }
    bool TimedOut() const { return FTimedOut; }
    bool LevelWon() const { return FLevelWon; }
    bool GameEnded() const { return FGameEnded; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void FormShow() override;
    // The level's candidates go with the window.
    void FormHide() override;

private:
    // The closing rules: whether the window may close now.
    bool FormCloseQuery();
    void PlaySound(const QString& name) const;
    void ShowScore();
    // Whether clicks count: a game runs and the reveal does not.
    bool Playing() const;
    // The node of the last picture box in tree order that holds the name.
    TTreeNode* NodeHolding(const QString& target) const;
    // The reveal moved on by one button: the strip follows it.
    void ScrollStrip(int previousIndex);
    void EndReveal();
    // The panel holds no candidates until the next level sets it up.
    void DropCandidates();
    // Frees the boxes no tree node refers to any more (earlier fills, and
    // the ".jpg" nodes just deleted).

    QLabel* FLabel1;
    QProgressBar* FProgressBar1;
    QScrollArea* FScrollBox1;
    TOvalButtonsPanel* FOvalButtonsPanel1;
    TTimer FProgressBarTimer;
    TTimer FCloseFormTimer;
    TTimer FEndLevelTimer;
    TTimer FTimer1;
    TSoundPlayer FSoundPlayer;
    QString FCurrentTarget;
    bool FTimedOut = false;
    bool FLevelWon = false;
    bool FGameEnded = false;
    bool FAborting = false;
};
