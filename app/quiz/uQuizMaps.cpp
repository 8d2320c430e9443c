#include "quiz/uQuizMaps.h"

#include "PictozonesScrollBox.h"
#include "core/Exceptions.h"
#include "gui/Dialogs.h"
#include "gui/EventGuard.h"
#include "gui/SpeedButton.h"
#include "trees/uPictozonesTreeView.h"
#include "settings/uZarnController.h"
#include "quiz/uZarnGame.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <algorithm>

namespace {

constexpr TColor clNavy = 0x800000;
constexpr int kCountdownMs = 1000;
constexpr int kWonPauseMs = 2500;
constexpr int kRevealStepMs = 4000;
constexpr int kMusicCheckMs = 3000;

// The answer strip: a horizontally scrolling area that reports its resizes.
class TAnswerStrip final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    std::function<void()> OnResize;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        GuardEvent([this] {
            if (OnResize)
                OnResize();
        });
    }
};

void RequireController(const char* where)
{
    if (!ZarnController)
        throw EBrowseMapsException(QStringLiteral("TQuizMaps.%1 - ZarnController is nil").arg(QLatin1String(where)));
}

} // namespace

TQuizMaps::TQuizMaps(TAppForms& forms, ITimerSource& timers, TRandomIndex random, QWidget* parent)
    : TBrowseMaps(forms, parent),
      FProgressBarTimer(timers),
      FCloseFormTimer(timers),
      FEndLevelTimer(timers),
      FTimer1(timers)
{
    setWindowTitle(QStringLiteral("Game in progress!"));
    resize(811, 612);
    for (TSpeedButton* button : {NewBtn, UserBtn, SpeedButton2, SpeedButton3, DifficultySpeedButton})
        button->defaultAction()->setEnabled(false);

    // In the picture area (the form's 168, 160 below the tool bar), behind
    // the picture boxes, so it shows only while no map is shown.
    FLabel1 = new QLabel(QStringLiteral("Select map on right! "), PictureArea());
    QFont labelFont = FLabel1->font();
    labelFont.setBold(true);
    labelFont.setPixelSize(19);
    FLabel1->setFont(labelFont);
    FLabel1->move(168, 130);
    FLabel1->adjustSize();
    FLabel1->lower();

    // The countdown, just above the overview.
    FProgressBar1 = new QProgressBar(this);
    FProgressBar1->setFixedHeight(17);
    FProgressBar1->setRange(0, 100);
    FProgressBar1->setValue(0);
    FProgressBar1->setFormat(QStringLiteral("%v"));
    FProgressBar1->setTextVisible(true);
    InsertAboveOverview(FProgressBar1);

    // The answer strip below the maps.
    auto* strip = new TAnswerStrip(Splitter1());
    strip->setFixedHeight(133);
    strip->setWidgetResizable(false);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScrollBox1 = strip;
    FOvalButtonsPanel1 = new TOvalButtonsPanel(nullptr, std::move(random));
    FOvalButtonsPanel1->SetOvalDirection(TOvalDirection::OvalHorizontal);
    FOvalButtonsPanel1->SetDisappear(true);
    QFont buttonFont(QStringLiteral("MS Sans Serif"));
    buttonFont.setPixelSize(19);
    FOvalButtonsPanel1->SetButtonsFont(buttonFont, clNavy);
    FOvalButtonsPanel1->SetNButtons(1);
    FOvalButtonsPanel1->OnAllGuessed = [this] { OvalButtonsPanel1AllGuessed(); };
    strip->setWidget(FOvalButtonsPanel1); // the strip owns the panel
    Splitter1()->addWidget(strip);
    strip->OnResize = [this] { ScrollBox1Resize(); };

    FProgressBarTimer.SetInterval(kCountdownMs);
    FProgressBarTimer.OnTimer = [this] { ProgressBarTimerTimer(); };
    FCloseFormTimer.SetInterval(kWonPauseMs);
    FCloseFormTimer.OnTimer = [this] { CloseFormTimerTimer(); };
    FEndLevelTimer.SetInterval(kRevealStepMs);
    FEndLevelTimer.OnTimer = [this] { EndLevelTimerTimer(); };
    FTimer1.SetInterval(kMusicCheckMs);
    FTimer1.OnTimer = [this] { Timer1Timer(); };
    FTimer1.SetEnabled(true);
}

TQuizMaps::~TQuizMaps()
{
    // The strip and the panel outlive this part of the window.
    static_cast<TAnswerStrip*>(FScrollBox1)->OnResize = nullptr;
    FOvalButtonsPanel1->OnAllGuessed = nullptr;
}

// --- Tree and boxes -------------------------------------------------------------

QStringList TQuizMaps::WhichHsf(const QString& dir)
{
    RequireController("WhichHsf");
    return ZarnController->SelectedHsfInDir(dir);
}

void TQuizMaps::PruneBadDirs(TPictozonesTreeView& tree)
{
    RequireController("PruneBadDirs");
    tree.KeepDirectories(ZarnController->SelectedFolders());
}

void TQuizMaps::RefreshTree()
{
    TBrowseMaps::RefreshTree();
    TPictozonesTreeView* tree = TreeView();
    DisconnectTreeChange();
    const auto reconnect = qScopeGuard([this] { ConnectTreeChange(); });
    // ".jpg" maps are reached through their folder node; the first node stays.
    for (int i = tree->Count() - 1; i >= 1; --i) {
        TTreeNode* node = tree->Item(i);
        if (node && node->ImageIndex() == 3)
            tree->DeleteNode(node);
    }
    FreeUnusedPictozones();
}

TTreeNode* TQuizMaps::NodeHolding(const QString& target) const
{
    if (!TreeView())
        return nullptr;
    for (TTreeNode* node = TreeView()->LastNode(); node; node = node->GetPrev())
        if (TLazyPictozone* box = LazyPictozoneOf(node); box && box->IsHotspotIn(target))
            return node;
    return nullptr;
}

// --- Level set-up and showing ---------------------------------------------------

bool TQuizMaps::SetupLevel(int buttons, int seconds)
{
    RequireController("SetupLevel");
    FOvalButtonsPanel1->SetNButtons(buttons);
    FProgressBar1->setRange(0, std::max(0, seconds));
    FProgressBar1->setValue(std::max(0, seconds));

    // Every target name of the selected files, repetitions included. A
    // file a window shows gives them as parts of the lines its picture box
    // holds, so it is not held again; any other gives its names alone,
    // since most selected files are shown nowhere and their lines would be
    // held for nothing.
    TQuizCandidates candidates;
    const qint64 maxBytes = ZarnController->InputLimits.MaxHotspotFileBytes;
    for (const QString& file : ZarnController->SelectedFiles) {
        try {
            if (THotspotFileReadings::TReading held = Forms().HotspotReadings.Held(file, maxBytes))
                candidates.AppendNamesOf(std::move(held));
            else
                candidates.AppendNamesOfFile(file, maxBytes);
        } catch (const EFOpenError&) {
            // a file that cannot be opened adds none
        }
    }
    if (candidates.Count() <= buttons) {
        Dialogs().MessageBox(QStringLiteral("Not enough hotspots!"), QStringLiteral("Warning"), mbOK);
        if (CurrentGame)
            CurrentGame->GameOver();
        return false;
    }

    FProgressBarTimer.SetEnabled(true);
    candidates.Exclude(ZarnController->ExcludedTargets);
    if (CurrentGame)
        CurrentGame->SetMultiplier(
            TZarngame::LevelMultiplier(static_cast<int>(candidates.Count()), ZarnController->SPQ, ZarnController->QPL));
    FOvalButtonsPanel1->SetPossibleValues(std::move(candidates));
    try {
        FOvalButtonsPanel1->GenerateTest(FOvalButtonsPanel1->NButtons());
    } catch (const ENoValues&) {
        // The countdown stops before the game-over message, which is modal.
        FProgressBarTimer.SetEnabled(false);
        DropCandidates();
        if (CurrentGame)
            CurrentGame->GameOver();
        throw;
    }
    ScrollBox1Resize();
    return true;
}

void TQuizMaps::FormShow()
{
    RequireController("FormShow");
    TBrowseMaps::FormShow();
    FGameEnded = false;
    FLevelWon = false;
    FTimedOut = false;
    // A reveal cut short by an abort must not leave the next game unwinnable.
    FOvalButtonsPanel1->SetRevealMode(false);
    FOvalButtonsPanel1->OnAllGuessed = [this] { OvalButtonsPanel1AllGuessed(); };
    // Draws the test again: this draw is the one played.
    FOvalButtonsPanel1->SetButtonWidth(ZarnController->ButtonWidth);
    FOvalButtonsPanel1->SetFaceColor(ZarnController->FaceColor);
    FOvalButtonsPanel1->SetSelectColor(ZarnController->SelColor);
    FOvalButtonsPanel1->SetButtonsFont(ZarnController->ButtonFont, ZarnController->ButtonFontColor);
    ScrollBox1Resize();
    FOvalButtonsPanel1->HighlightFirst();
    if (TTreeNode* last = TreeView() ? TreeView()->LastNode() : nullptr) {
        if (TreeView()->Selected() == last)
            OnTreeChange(TreeView(), last);
        else
            TreeView()->SetSelected(last);
    }
}

void TQuizMaps::FormHide()
{
    DropCandidates();
    TBrowseMaps::FormHide();
}

void TQuizMaps::DropCandidates()
{
    // They serve the draws of the level shown (the next one reads its
    // own): held on, they would keep the names, or the lines of a window's
    // reading, for the rest of the run.
    FOvalButtonsPanel1->SetPossibleValues(TQuizCandidates());
}

void TQuizMaps::ScrollBox1Resize()
{
    FOvalButtonsPanel1->resize(FOvalButtonsPanel1->width(), FScrollBox1->viewport()->height());
    FOvalButtonsPanel1->Resize();
}

// --- Clicks ---------------------------------------------------------------------

bool TQuizMaps::Playing() const
{
    return !FEndLevelTimer.Enabled() && CurrentGame && !CurrentGame->Ended();
}

void TQuizMaps::HotSpotClicked(QObject* sender, const QString& hotSpot, int x, int y)
{
    if (!Playing())
        return;
    TBrowseMaps::HotSpotClicked(sender, hotSpot, x, y);
    const QString target = FOvalButtonsPanel1->GetCurrentValue();
    if (hotSpot != target) {
        // A box that does not hold the target at all gives 100.
        const auto* box = qobject_cast<const TPictozonesScrollBox*>(sender);
        const int distance = box ? box->HotspotDistance(target, x, y) : 100;
        CurrentGame->AddPoints(-(distance / 2));
    }
    ShowScore();
}

void TQuizMaps::HotSpotsClicked(const QStringList& hotSpots)
{
    if (!Playing())
        return;
    TBrowseMaps::HotSpotsClicked(hotSpots);
    const QString target = FOvalButtonsPanel1->GetCurrentValue();
    // Without a current target (the pause after a won level) nothing hits.
    if (target.isEmpty() || !hotSpots.contains(target, Qt::CaseSensitive)) {
        PlaySound(QStringLiteral("No2"));
        return;
    }
    if (TPictozonesScrollBox* box = CurrentPictozone())
        box->ShowHotspot(target, false);
    FOvalButtonsPanel1->CurrentGuessed(); // the last button wins the level here
    if (CurrentGame)
        CurrentGame->AddPoints(100);
    ShowScore();
    PlaySound(QStringLiteral("Whistle"));
}

void TQuizMaps::OvalButtonsPanel1AllGuessed()
{
    if (CurrentGame)
        CurrentGame->AddTimeBonus(FProgressBar1->value());
    ShowScore();
    PlaySound(QStringLiteral("Applaude"));
    FProgressBarTimer.SetEnabled(false);
    FLevelWon = true;
    FCloseFormTimer.SetEnabled(true);
}

// --- Timers ---------------------------------------------------------------------

void TQuizMaps::ProgressBarTimerTimer()
{
    FProgressBar1->setValue(std::max(FProgressBar1->minimum(), FProgressBar1->value() - 1));
    if (FProgressBar1->value() > 0)
        return;
    FProgressBarTimer.SetEnabled(false);
    FProgressBar1->setValue(FProgressBar1->maximum());
    FTimedOut = true;
    FEndLevelTimer.SetEnabled(true);
    PlaySound(QStringLiteral("Sound10"));
}

void TQuizMaps::CloseFormTimerTimer()
{
    // Off before the level message, which is modal while timers run on.
    FCloseFormTimer.SetEnabled(false);
    FProgressBarTimer.SetEnabled(false);
    if (CurrentGame)
        CurrentGame->NextLevel();
    close();
}

void TQuizMaps::EndLevelTimerTimer()
{
    // One target per step.
    const int previous = FOvalButtonsPanel1->CurrentIndex();
    FOvalButtonsPanel1->SetRevealMode(true);
    if (FTimedOut)
        FOvalButtonsPanel1->OnAllGuessed = nullptr;
    FCurrentTarget = FOvalButtonsPanel1->GetCurrentValue();
    if (FCurrentTarget.isEmpty()) {
        EndReveal();
        return;
    }
    TTreeNode* node = NodeHolding(FCurrentTarget);
    if (node && !IsShownNode(node))
        OnTreeChange(TreeView(), node);
    FOvalButtonsPanel1->CurrentGuessed();
    ScrollStrip(previous);
    FTimedOut = false;
    if (node) {
        if (TPictozonesScrollBox* box = CurrentPictozone())
            box->ShowHotspot(FCurrentTarget, true);
        return;
    }
    // No map holds the target. It is passed over already, so it is told
    // once; the reveal waits while the message is open (no step may run
    // under it) and goes on with the next target a step after it closes.
    FEndLevelTimer.SetEnabled(false);
    ShowUnhandled(std::make_exception_ptr(Exception(QStringLiteral("Hotspot not found"))));
    // Unless the game was ended meanwhile.
    if (isVisible() && FOvalButtonsPanel1->RevealMode() && !FGameEnded)
        FEndLevelTimer.SetEnabled(true);
}

void TQuizMaps::ScrollStrip(int previousIndex)
{
    QScrollBar* bar = FScrollBox1->horizontalScrollBar();
    bar->setValue(previousIndex == 1 ? 0 : bar->value() + 3 * FOvalButtonsPanel1->ButtonWidth() / 2);
}

void TQuizMaps::EndReveal()
{
    FEndLevelTimer.SetEnabled(false);
    FScrollBox1->horizontalScrollBar()->setValue(0);
    if (TPictozonesScrollBox* box = CurrentPictozone())
        box->hide();
    FOvalButtonsPanel1->OnAllGuessed = [this] { OvalButtonsPanel1AllGuessed(); };
    FLevelWon = false;
    FGameEnded = true;
    close(); // ends the game
}

void TQuizMaps::Timer1Timer()
{
    // Only once a game has been started in this run.
    if (!ZarnController || !ZarnController->MusicOn || !CurrentGame)
        return;
    IMusicPlayer& player = CurrentGame->Owner().MediaPlayer();
    try {
        if (MusicAtEnd(player)) {
            player.Stop();
            PlayMusicFromStart(player, ZarnController->MusicFileName);
        }
    } catch (const EMCIDeviceError&) {
        // A device that is not open gets one more chance; music is never
        // worth an error message.
        try {
            player.Open();
        } catch (const EMCIDeviceError&) {
        }
    }
}

// --- Closing --------------------------------------------------------------------

void TQuizMaps::AbortWithoutScore()
{
    FProgressBarTimer.SetEnabled(false);
    FCloseFormTimer.SetEnabled(false);
    FEndLevelTimer.SetEnabled(false);
    FTimedOut = false;
    FLevelWon = false;
    FGameEnded = false;
    // The panel is set afresh when the next level shows.
    if (!isVisible())
        return;
    FAborting = true;
    const auto done = qScopeGuard([this] { FAborting = false; });
    close();
}

bool TQuizMaps::FormCloseQuery()
{
    if (FAborting)
        return true;
    if (FCloseFormTimer.Enabled() || FEndLevelTimer.Enabled())
        return false;
    if (FLevelWon) {
        FProgressBarTimer.SetEnabled(false);
        return true;
    }
    const bool abort =
        !FGameEnded &&
        Dialogs().MessageDlg(QStringLiteral("Abort Current Game ?"), TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
    // The timers ran on under the question: the reveal may even have ended
    // the game meanwhile, and then the window closes whatever the answer.
    if (abort || FGameEnded) {
        FProgressBarTimer.SetEnabled(false);
        FEndLevelTimer.SetEnabled(false);
        // A high-score list that cannot be saved is told, and the game is
        // over all the same: the window closes as after a good save.
        if (CurrentGame)
            RunEventStep([] { CurrentGame->GameOver(); });
        return true;
    }
    return false;
}

void TQuizMaps::closeEvent(QCloseEvent* event)
{
    bool canClose = false;
    GuardEvent([&] { canClose = FormCloseQuery(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    TBrowseMaps::closeEvent(event);
}

// --- Sounds and status ----------------------------------------------------------

void TQuizMaps::PlaySound(const QString& name) const
{
    if (FSoundPlayer)
        FSoundPlayer(name);
    else if (ZarnController)
        ZarnController->PlaySound(name);
}

void TQuizMaps::ShowScore()
{
    if (CurrentGame)
        StatusBarPanel(3)->setText(QStringLiteral("Score : %1").arg(CurrentGame->Score()));
}
