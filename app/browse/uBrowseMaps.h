#pragma once
// The browse window: a map tree of the pictures below the program folder,
// one hidden picture box per tree node, the shown box in the picture area,
// an overview of the shown picture, and the window geometry, tree panel
// width and each picture's zoom kept in the registry. The main window and
// the quiz window derive from it and differ through eight operations.

#include "AppForms.h"
#include "PictureCache.h"
#include "browse/LazyPictozone.h"
#include "audio/MediaPlayer.h"
#include "core/Exceptions.h"
#include "gui/CheckTreeView.h"
#include "gui/FramePlace.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QSplitter;
class QVBoxLayout;
class TOverviewImage;
class TSaveFailures;
class TPictozonesScrollBox;
class TPictozonesTreeView;
class TSpeedButton;
class TZoomerPanel;

class EBrowseMapsException : public Exception {
public:
    using Exception::Exception;
};

class TBrowseMaps : public QMainWindow {
    Q_OBJECT
public:
    explicit TBrowseMaps(TAppForms& forms, QWidget* parent = nullptr);
    ~TBrowseMaps() override;

    // --- The eight operations the windows differ in ---------------------------
    // Hotspot files (relative to dir) for every box of that folder.
    virtual QStringList WhichHsf(const QString& dir);
    virtual void HotSpotClicked(QObject* sender, const QString& hotSpot, int x, int y);
    virtual void HotSpotsClicked(const QStringList& hotSpots);
    virtual void PruneBadDirs(TPictozonesTreeView& tree);
    virtual void OnTreeChange(QObject* sender, TTreeNode* node);
    virtual void RefreshTree();
    virtual void FillTree(bool prune);
    virtual void SetupTree();
    // The tree as the next show sets it up, made now: that show keeps it.
    // For the start, which lays out the window in the meantime.
    void PrepareTree();

    // A box for a picture of dir, made now.
    TPictozonesScrollBox* CreatePictozone(const QString& dir, const QString& fileName);
    // Hangs the node's box on it, to be made when first needed.
    void AddPictozone(TTreeNode* node, TCheckTreeView* tree);
    void CreateTreeView();
    // Stores every box's zoom and frees the boxes the tree refers to; the
    // boxes go also when the zooms cannot be stored (ESaveFailures then).
    void StorePictozones();
    // Rescan of the hotspot files, then the tree and its boxes anew.
    void RefreshMaps();
    // Panels 0..2 get the first three names; the others up to the last are emptied.
    void ShowStatusTexts(const QStringList& list);
    // "Level <n>" CR LF "Score <s>".
    void ShowLevelScore(int level, int score);
    // Whether a picture path is the variant shown in the current mode
    // (unlabelled pictures have "m." in their path below the program folder).
    static bool IsShownVariant(const QString& path);
    // In blank-maps mode a mute picture node takes the name of the labelled
    // picture listed just before it.
    static void CheckEqual(TTreeNode* node, const QString& name);

    TPictozonesTreeView* TreeView() const { return FTreeView; }
    TPictozonesScrollBox* CurrentPictozone() const { return FCurrentPictozone; }
    const QString& OverviewFileName() const { return FOverviewFileName; }
    // The box hung on a node, if any, made now when it was not yet.
    static TPictozonesScrollBox* BoxOf(const TTreeNode* node);
    // What is hung on a node: its box, made or still to be made.
    static TLazyPictozone* LazyPictozoneOf(const TTreeNode* node);
    // Whether the node's box is the one shown.
    bool IsShownNode(const TTreeNode* node) const;
    QString StatusText(int panel) const;
    // Panel 0..3 of the status bar; panel 3 is the window's own.
    QLabel* StatusBarPanel(int panel) const;
    TZoomerPanel* ZoomerPanel1() const { return FZoomerPanel1; }
    TMediaPlayer& MediaPlayer1() { return FMediaPlayer1; }
    // The window's place, stored and given back by its frame's corner.
    TFramePlace& FramePlace() { return FFramePlace; }

    // Tool buttons. Each shows its command's action (defaultAction()),
    // which also holds the command's enabled state.
    TSpeedButton* NewBtn;
    TSpeedButton* UserBtn;
    TSpeedButton* SpeedButton2;
    TSpeedButton* SpeedButton3;
    TSpeedButton* DifficultySpeedButton;
    TSpeedButton* SpeedButton4;
    TSpeedButton* SpeedButton6;
    TSpeedButton* ZoomInSpeedButton;
    TSpeedButton* ZoomOutSpeedButton;
    TSpeedButton* SpeedButton5;
    TSpeedButton* SpeedButton8;
    TSpeedButton* SpeedButton9;
    TSpeedButton* ExitBtn;

    // Handlers a derived window may run or replace.
    virtual void NewBtnClick() {}
    virtual void UserBtnClick() {}
    virtual void SpeedButton4Click() {}
    virtual void SpeedButton8Click() {}
    virtual void ExitBtnClick();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void DifficultySpeedButtonClick();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton9Click();
    void ZoomInSpeedButtonClick();
    void ZoomOutSpeedButtonClick();

protected:
    // Frees the boxes no node refers to (but the current one).
    void FreeUnusedPictozones();
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    virtual void FormShow();
    virtual void FormHide();
    virtual void FormClose();

    // The bottom area between the picture panes and the status bar, where
    // the main window puts its hotspot list.
    QSplitter* Splitter1() const { return FSplitter1; }
    QWidget* SpeedPanel() const { return FSpeedPanel; }
    // The area the shown picture box fills.
    QWidget* PictureArea() const { return FPictureArea; }
    // Puts a bar just above the overview image.
    void InsertAboveOverview(QWidget* widget);
    TAppForms& Forms() const { return FForms; }
    void ConnectTreeChange();
    void DisconnectTreeChange();
    // Where a saving step notes what it could not save: the closing report
    // while the program closes, otherwise the step's own list, which it
    // raises at its end (ThrowIfAny).
    TSaveFailures& Unsaved(TSaveFailures& own) const;
    // Runs an event's step. While the program closes, what fails is noted in
    // the closing report; otherwise it ends the event in the standard error
    // box.
    void RunEventStep(const std::function<void()>& step);

private:
    // What CreatePictozone reads of the settings and the window for a box.
    TPictozoneRecipe RecipeFor(const QString& dir, const QString& fileName);
    TPictozonesScrollBox* MakePictozone(const TPictozoneRecipe& recipe);
    TSpeedButton* AddToolButton(int x, const QString& hint, QIcon icon, void (TBrowseMaps::*handler)());
    void Image1MouseDown(int x, int y);
    void StatusPanelResize();

    TAppForms& FForms;
    TPictozonesTreeView* FTreeView = nullptr;
    // What the nodes of the fills refer to; each frees the box it made.
    std::vector<std::unique_ptr<TLazyPictozone>> FPictozones;
    TPictozonesScrollBox* FCurrentPictozone = nullptr;
    bool FTreePrepared = false; // by PrepareTree, for the next show
    // Hidden boxes shown longest ago drop their decoded pictures.
    TPictureCache FPictureCache;
    QString FOverviewFileName;
    QString FPrevVariantName;
    QWidget* FSpeedPanel;
    TZoomerPanel* FZoomerPanel1;
    TSpeedButton* FSpeedButton1; // the zoom bar's close button
    QSplitter* FSplitter1;
    QSplitter* FSplitter2;
    QWidget* FPictureArea;
    QVBoxLayout* FPictureLayout;
    QWidget* FPanel1;
    QSplitter* FSplitter3;
    QWidget* FPanel3;
    TOverviewImage* FImage1;
    QWidget* FStatusPanel;
    std::vector<QLabel*> FStatusBar1;
    TMediaPlayer FMediaPlayer1;
    TFramePlace FFramePlace{*this};
};
