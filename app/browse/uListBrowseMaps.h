#pragma once
// The main window: a browse window with the main menu, one tab per hotspot
// file of the shown picture's folder and the hotspot names of the selected
// tab's file. Selecting a name shows its hotspot, clicking a hotspot selects
// its name, renaming a name renames the hotspot in the picture and the
// file. It also starts games and carries them to the quiz window.

#include "gui/Timer.h"
#include "browse/uBrowseMaps.h"
#include "quiz/uZarnGameMusic.h"
#include "quiz/uZarnGameOwner.h"
#include "trees/uZarnListView.h"

#include <QPointer>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QTabBar;
class TCustomPictozones;
class TPictozonesScrollBox;

class TListBrowseMaps : public TBrowseMaps, public IZarnGameOwner {
    Q_OBJECT
public:
    explicit TListBrowseMaps(TAppForms& forms, ITimerSource& timers = QtTimers(), QWidget* parent = nullptr);
    ~TListBrowseMaps() override;

    void HotSpotClicked(QObject* sender, const QString& hotSpot, int x, int y) override;
    void OnTreeChange(QObject* sender, TTreeNode* node) override;
    void RefreshTree() override;
    void SetupTree() override;

    void NewBtnClick() override;
    void UserBtnClick() override;
    void ExitBtnClick() override;
    void SpeedButton4Click() override;
    void SpeedButton8Click() override;
    void TabControl1Change();
    void HotSpotEditActionExecute();
    void AddTabActionExecute();
    void DeteteTabActionExecute();
    void Timer1Timer();
    // For the start, before the first show: the tree made, and the picture
    // that show selects decoded on a worker while the window is laid out.
    void PrepareFirstShow();
    // Selects the last node when nothing is shown yet.
    void EnsureSelection();
    // Selects a node and shows it, also when it was selected already.
    void SelectNode(TTreeNode* node);

    // IZarnGameOwner
    void ShowLevelScore(int level, int score) override { TBrowseMaps::ShowLevelScore(level, score); }
    void StartLevelTimer() override { FTimer1.SetEnabled(true); }
    void StartLevel(int buttons, int seconds) override;
    void GameOver() override;
    IMusicPlayer& MediaPlayer() override { return FMusic; }

    QString CurrentHsfName() const;
    QString CurrentHsfPath() const;
    TZarnListView* HotSpotList() const { return FHotSpotList; }
    QTabBar* TabControl1() const { return FTabControl1; }
    const QString& HsfFileName() const { return FHsfFileName; }
    const TTimer& Timer1() const { return FTimer1; }
    // The menu item of that caption (with its accelerator), if any.
    QAction* Action(const QString& caption) const;
    QAction* HotSpotEditAction() const { return FHotSpotEditAction; }
    QAction* AddTabAction() const { return FAddTabAction; }
    QAction* DeteteTabAction() const { return FDeteteTabAction; }
    TSpeedButton* EditHotSpotSpeedButton() const { return FEditHotSpotSpeedButton; }
    TSpeedButton* SpeedButton10() const { return FSpeedButton10; }
    TSpeedButton* SpeedButton11() const { return FSpeedButton11; }

    // Runs the hotspot editor on a picture component; true when the user
    // accepted changed definitions. hotspotFile is the file they will be
    // saved to; holdsFileLines tells whether the component's lines are
    // still what that file holds. Set by the start-up.
    std::function<bool(TCustomPictozones& pictozones, bool withSave, const QString& picturesDir,
                       const QString& hotspotFile, const std::function<bool()>& holdsFileLines)>
        EditHotspots;
    // Asks for a new file name; nothing when cancelled. The text-entry
    // dialog unless a test says otherwise.
    std::function<std::optional<QString>()> AskFileName;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void BuildMenu();
    void HotSpotListChange(QObject* sender, TZarnListItem* item, TItemChange change);
    void ListEdited(QObject* sender, TZarnListItem* item, QString& s);
    void ConnectList();
    void DisconnectList();
    std::optional<QString> AskFileNameByDialog();

    QWidget* FPanel2;
    QTabBar* FTabControl1;
    TZarnListView* FHotSpotList = nullptr;
    QString FHsfFileName;
    bool FClosing = false;
    QPointer<TPictozonesScrollBox> FReadingAhead; // by PrepareFirstShow, until the show
    QStringList FStatusTexts;
    TTimer FTimer1;
    TMediaPlayerMusic FMusic;
    QAction* FHotSpotEditAction;
    QAction* FAddTabAction;
    QAction* FDeteteTabAction;
    TSpeedButton* FEditHotSpotSpeedButton;
    TSpeedButton* FSpeedButton10;
    TSpeedButton* FSpeedButton11;
    QList<QAction*> FActions;
};
