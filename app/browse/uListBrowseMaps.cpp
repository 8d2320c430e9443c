#include "browse/uListBrowseMaps.h"

#include "PictozonesScrollBox.h"
#include "settings/SaveFailures.h"
#include "settings/SettingsWriter.h"
#include "core/ProgramFolder.h"
#include "core/TextFile.h"
#include "gui/Dialogs.h"
#include "gui/EventGuard.h"
#include "HotspotLines.h"
#include "browse/CommandActions.h"
#include "gui/ToolIcons.h"
#include "gui/SpeedButton.h"
#include "trees/uPictozonesTreeView.h"
#include "quiz/uQuizMaps.h"
#include "quiz/uScoreForm.h"
#include "settings/uZarnController.h"
#include "quiz/uZarnGame.h"

#include <QAction>
#include <QScopeGuard>
#include <QFileInfo>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kForms = QStringLiteral("Forms");

} // namespace

TListBrowseMaps::TListBrowseMaps(TAppForms& forms, ITimerSource& timers, QWidget* parent)
    : TBrowseMaps(forms, parent), FTimer1(timers), FMusic(MediaPlayer1())
{
    ExitBtn->move(387, ExitBtn->y());
    // The three file commands: actions that the Edit menu shares.
    FHotSpotEditAction = MakeCommand(*this, ToolIcon(TToolGlyph::Edit), QStringLiteral("Edit Hotspots"),
                                     [this] { HotSpotEditActionExecute(); });
    FAddTabAction = MakeCommand(*this, ToolIcon(TToolGlyph::AddFile), QStringLiteral("Add File"),
                                [this] { AddTabActionExecute(); });
    FDeteteTabAction = MakeCommand(*this, ToolIcon(TToolGlyph::DeleteFile), QStringLiteral("Delete file"),
                                   [this] { DeteteTabActionExecute(); });
    FEditHotSpotSpeedButton = AddCommandButton(*SpeedPanel(), QRect(424, 2, 25, 25), *FHotSpotEditAction);
    FSpeedButton10 = AddCommandButton(*SpeedPanel(), QRect(448, 2, 23, 25), *FAddTabAction);
    FSpeedButton11 = AddCommandButton(*SpeedPanel(), QRect(472, 2, 23, 25), *FDeteteTabAction);
    SpeedButton4->defaultAction()->setToolTip(QStringLiteral("Refresh"));

    // Tabs and the hotspot list below the map.
    FPanel2 = new QWidget(Splitter1());
    auto* panel2Layout = new QVBoxLayout(FPanel2);
    panel2Layout->setContentsMargins(0, 0, 0, 0);
    panel2Layout->setSpacing(0);
    FTabControl1 = new QTabBar(FPanel2);
    FTabControl1->setExpanding(false);
    FTabControl1->setDocumentMode(true);
    panel2Layout->addWidget(FTabControl1);
    Splitter1()->addWidget(FPanel2);
    Splitter1()->setStretchFactor(0, 1);
    Splitter1()->setStretchFactor(1, 0);
    connect(FTabControl1, &QTabBar::currentChanged, this, Guarded([this](int) {
                if (CurrentPictozone() && FHotSpotList)
                    TabControl1Change();
            }));

    FTimer1.SetInterval(1000);
    FTimer1.OnTimer = [this] { Timer1Timer(); };
    BuildMenu();
    AskFileName = [this] { return AskFileNameByDialog(); };
}

TListBrowseMaps::~TListBrowseMaps()
{
    DisconnectList();
}

void TListBrowseMaps::SetupTree()
{
    TBrowseMaps::SetupTree();
    if (!FHotSpotList) {
        FHotSpotList = new TZarnListView(FPanel2, *ZarnController);
        FHotSpotList->Arrange(TListArrangement::arAlignTop);
        FHotSpotList->SetReadOnly(false);
        FHotSpotList->SetCheckedItems(false);
        FPanel2->layout()->addWidget(FHotSpotList);
        ConnectList();
    }
    int height = 120;
    {
        TRegistryBracket bracket(*AppRegistry);
        height = AppRegistry->ReadInteger(kForms, QStringLiteral("ListBrowsePanel2"), 120);
    }
    const int total = std::max(Splitter1()->height(), height + 100);
    Splitter1()->setSizes({total - height, height});
}

void TListBrowseMaps::RefreshTree()
{
    TBrowseMaps::RefreshTree();
    if (!TreeView())
        return;
    // ".jpg" maps are reached through their folder node only. Deleting a
    // selected node moves the selection: no map is shown half-way.
    DisconnectTreeChange();
    struct Reconnect {
        TListBrowseMaps& Self;
        ~Reconnect() { Self.ConnectTreeChange(); }
    } reconnect{*this};
    for (int i = TreeView()->Count() - 1; i >= 0; --i) {
        TTreeNode* node = TreeView()->Item(i);
        if (node && node->ImageIndex() == 3)
            TreeView()->DeleteNode(node);
    }
    FreeUnusedPictozones();
}

void TListBrowseMaps::OnTreeChange(QObject* sender, TTreeNode* node)
{
    TBrowseMaps::OnTreeChange(sender, node);
    if (!ZarnController)
        throw EBrowseMapsException(QStringLiteral("TListBrowseMaps.OnTreeChange - Zarncontroller was nil"));
    if (!node || !CurrentPictozone())
        return;
    {
        const QSignalBlocker quiet(FTabControl1);
        while (FTabControl1->count() > 0)
            FTabControl1->removeTab(0);
        for (const QString& name : ZarnController->HsfNamesInDir(CurrentPictozone()->PicturesDir()))
            FTabControl1->addTab(name);
    }
    TabControl1Change();
}

void TListBrowseMaps::ConnectList()
{
    if (!FHotSpotList)
        return;
    FHotSpotList->OnChange = [this](QObject* sender, TZarnListItem* item, TItemChange change) {
        HotSpotListChange(sender, item, change);
    };
    FHotSpotList->OnEdited = [this](QObject* sender, TZarnListItem* item, QString& s) { ListEdited(sender, item, s); };
}

void TListBrowseMaps::DisconnectList()
{
    if (!FHotSpotList)
        return;
    FHotSpotList->OnChange = nullptr;
    FHotSpotList->OnEdited = nullptr;
}

QString TListBrowseMaps::CurrentHsfName() const
{
    const int index = FTabControl1->currentIndex();
    return index < 0 ? QString() : FTabControl1->tabText(index) + QStringLiteral(".hsf");
}

QString TListBrowseMaps::CurrentHsfPath() const
{
    return CurrentPictozone() ? CurrentPictozone()->PicturesDir() + CurrentHsfName() : QString();
}

void TListBrowseMaps::TabControl1Change()
{
    if (!CurrentPictozone())
        throw EBrowseMapsException(
            QStringLiteral("TListBrowseMaps.TabControl1Change - CurrentPictozonesScrollBox was nil"));
    DisconnectList();
    struct Reconnect {
        TListBrowseMaps& Self;
        ~Reconnect() { Self.ConnectList(); }
    } reconnect{*this};
    // A folder without hotspot files has no tab: nothing is named or loaded.
    if (FTabControl1->currentIndex() < 0) {
        FHsfFileName.clear();
        FHotSpotList->clear();
        return;
    }
    FHsfFileName = CurrentHsfPath();
    bool listed = false;
    try {
        // One reading of the file for the box and the list.
        CurrentPictozone()->LoadHotSpotFile(CurrentHsfName(), true, [this, &listed](const DistinctLines& read) {
            FHotSpotList->SetFileLines(FHsfFileName, read);
            listed = true;
        });
        if (!listed)
            FHotSpotList->SetFileName(FHsfFileName); // not opened: no names
    } catch (...) {
        // The list shows what was read of this file, or nothing: never the
        // names of the file shown before. The first error is the one told.
        if (!listed) {
            try {
                FHotSpotList->SetFileName(FHsfFileName);
            } catch (...) {
                // the list has no names then
            }
        }
        FHotSpotList->FillItems(false);
        throw;
    }
    FHotSpotList->FillItems(false);
    FHotSpotList->setFocus();
}

void TListBrowseMaps::HotSpotClicked(QObject* sender, const QString& hotSpot, int x, int y)
{
    TBrowseMaps::HotSpotClicked(sender, hotSpot, x, y);
    if (!FHotSpotList)
        return;
    for (int i = 0; i < FHotSpotList->count(); ++i) {
        TZarnListItem* item = FHotSpotList->Item(i);
        if (item && item->Caption().compare(hotSpot, Qt::CaseInsensitive) == 0) {
            FHotSpotList->scrollToItem(item);
            FHotSpotList->setCurrentItem(item);
            return;
        }
    }
}

void TListBrowseMaps::HotSpotListChange(QObject*, TZarnListItem* item, TItemChange)
{
    if (!CurrentPictozone() || !FHotSpotList || FClosing || FHotSpotList->count() == 0 || !item)
        return;
    CurrentPictozone()->ShowHotspot(item->Caption(), true);
    FStatusTexts = QStringList{item->Caption()};
    ShowStatusTexts(FStatusTexts);
}

void TListBrowseMaps::ListEdited(QObject*, TZarnListItem* item, QString& s)
{
    if (!CurrentPictozone())
        throw EBrowseMapsException(QStringLiteral("TListBrowseMaps.ListEdited - CurrentPictozonesScrollBox was nil"));
    const QString oldName = item->Caption();
    if (!TZarnListView::IsValidHotspotName(s)) {
        // The list says why; the caption stays as it was.
        FHotSpotList->RenameHotSpot(FHsfFileName, oldName, s);
        s = oldName;
        return;
    }
    CurrentPictozone()->WriteHotSpot(oldName, s);
    FHotSpotList->RenameHotSpot(FHsfFileName, oldName, s);
}

void TListBrowseMaps::NewBtnClick()
{
    if (!ZarnController)
        throw EBrowseMapsException(QStringLiteral("TListBrowseMaps.NewBtnClick - Zarncontroller was nil"));
    if (ZarnController->HasSelectedMaps()) {
        // A game still running ends here, with no score: its timers stop.
        FTimer1.SetEnabled(false);
        if (auto* quiz = qobject_cast<TQuizMaps*>(Forms().QuizMaps.data()))
            quiz->AbortWithoutScore();
        else if (Forms().QuizMaps)
            Forms().QuizMaps->hide();
        CurrentGame = std::make_unique<TZarngame>(*this, *ZarnController);
        CurrentGame->NextLevel();
        return;
    }
    Dialogs().MessageBox(QStringLiteral("No maps selected!"), QStringLiteral("Warning"), mbOK);
    ShowForm(Forms().OptionsForm);
}

void TListBrowseMaps::UserBtnClick()
{
    ShowForm(Forms().UserForm);
}

void TListBrowseMaps::ExitBtnClick()
{
    if (Dialogs().MessageBox(QStringLiteral("Are you sure you want to leave?"), QStringLiteral("Confirmation"),
                             mbOK | mbCancel) == mrOk)
        close();
}

void TListBrowseMaps::SpeedButton4Click()
{
    TBrowseMaps::SpeedButton4Click();
    // The tree is built anew also when the zooms could not be stored: a
    // map is shown again before that is told.
    std::exception_ptr unsaved;
    try {
        RefreshMaps();
    } catch (const ESaveFailures&) {
        unsaved = std::current_exception();
    }
    EnsureSelection();
    if (unsaved)
        std::rethrow_exception(unsaved);
}

void TListBrowseMaps::SpeedButton8Click()
{
    TBrowseMaps::SpeedButton8Click();
    QWidget* maplist = Forms().MaplistForm;
    if (!maplist)
        return;
    auto* dialog = qobject_cast<QDialog*>(maplist);
    if (dialog)
        dialog->exec();
    if (maplist->property("MapsInstalled").toBool())
        SpeedButton4Click();
}

void TListBrowseMaps::Timer1Timer()
{
    FTimer1.SetEnabled(false);
    if (CurrentGame)
        CurrentGame->StartLevel();
}

void TListBrowseMaps::StartLevel(int buttons, int seconds)
{
    auto* quiz = qobject_cast<TQuizMaps*>(Forms().QuizMaps.data());
    if (!quiz) {
        // Without a quiz window there is no level to play: the game ends.
        if (CurrentGame)
            CurrentGame->GameOver();
        return;
    }
    if (CurrentGame && CurrentGame->Level() == 1)
        quiz->SetupTree();
    // A level that cannot be drawn has ended the game: the window stays
    // hidden (too few targets raise on to the error box).
    if (!quiz->SetupLevel(buttons, seconds))
        return;
    ShowForm(quiz);
    quiz->OvalButtonsPanel1()->Resize();
}

void TListBrowseMaps::GameOver()
{
    const int score = CurrentGame ? CurrentGame->Score() : 0;
    Dialogs().ShowMessage(QStringLiteral("GAME OVER\r\nScore %1").arg(score));
    if (TScoreForm* scores = Forms().ScoreForm) {
        scores->AddScore(ZarnController->GetUserName(), score);
        scores->SaveScores();
    }
}

void TListBrowseMaps::EnsureSelection()
{
    if (!TreeView())
        return;
    if (TreeView()->Selected() && CurrentPictozone())
        return;
    if (TTreeNode* last = TreeView()->LastNode())
        SelectNode(last);
}

void TListBrowseMaps::SelectNode(TTreeNode* node)
{
    // The scan leaves a node selected while the change event is off, so
    // selecting that same node again must still show it.
    if (TreeView()->Selected() == node)
        OnTreeChange(TreeView(), node);
    else
        TreeView()->SetSelected(node);
}

void TListBrowseMaps::PrepareFirstShow()
{
    try {
        PrepareTree();
        int selected = -1;
        {
            TRegistryBracket bracket(*AppRegistry);
            selected = AppRegistry->ReadInteger(kForms, QStringLiteral("PictoSelected"), TreeView()->Count() - 1);
        }
        // The map FormShow ends on: the stored node's, else (no such node,
        // or one without a map, as the root) the last node's.
        TLazyPictozone* lazy = LazyPictozoneOf(TreeView()->Item(selected));
        if (!lazy || !lazy->HasPictureFile())
            lazy = LazyPictozoneOf(TreeView()->LastNode());
        FReadingAhead = lazy ? lazy->Box() : nullptr;
        if (FReadingAhead)
            FReadingAhead->ReadPictureAhead();
    } catch (const std::exception&) {
        // The show sets the tree up again and reports what fails.
    }
}

void TListBrowseMaps::FormShow()
{
    // A picture read ahead and not shown is not kept, however the show ends:
    // it would sit outside the picture cache's count.
    const auto dropReadAhead = qScopeGuard([this] {
        if (TPictozonesScrollBox* box = std::exchange(FReadingAhead, nullptr))
            box->DropPictureReadAhead();
    });
    TBrowseMaps::FormShow();
    FClosing = false;
    int selected = -1;
    int top = 0;
    {
        TRegistryBracket bracket(*AppRegistry);
        selected = AppRegistry->ReadInteger(kForms, QStringLiteral("PictoSelected"), TreeView()->Count() - 1);
        top = AppRegistry->ReadInteger(kForms, QStringLiteral("PictoTopItem"), 0);
    }
    // An index that names no node stops here; what was set stays.
    if (TTreeNode* node = TreeView()->Item(selected)) {
        SelectNode(node);
        if (TTreeNode* first = TreeView()->Item(top))
            TreeView()->SetTopItem(first);
    }
    EnsureSelection();
    // The first node stored (or the root, at a first start) may leave the
    // selection out of a tall tree's view: it is scrolled in, as little as
    // that takes.
    TreeView()->MakeVisible(TreeView()->Selected());
}

void TListBrowseMaps::FormClose()
{
    // Every step runs, also after one failed to save: the window closes.
    TSaveFailures own;
    TSaveFailures& unsaved = Unsaved(own);
    {
        TSettingsWriter settings(*AppRegistry, unsaved);
        const QList<int> sizes = Splitter1()->sizes();
        settings.WriteInteger(kForms, QStringLiteral("ListBrowsePanel2"), sizes.value(1, FPanel2->height()));
        if (TreeView()) {
            if (TTreeNode* selected = TreeView()->Selected())
                settings.WriteInteger(kForms, QStringLiteral("PictoSelected"), TreeView()->AbsoluteIndex(selected));
            if (TTreeNode* top = TreeView()->TopItem())
                settings.WriteInteger(kForms, QStringLiteral("PictoTopItem"), TreeView()->AbsoluteIndex(top));
        }
    }
    unsaved.Attempt(QString(), [this] { TBrowseMaps::FormClose(); });
    FClosing = true;
    {
        const QSignalBlocker quiet(FTabControl1);
        while (FTabControl1->count() > 0)
            FTabControl1->removeTab(0);
    }
    DisconnectList();
    delete FHotSpotList;
    FHotSpotList = nullptr;
    FStatusTexts.clear();
    own.ThrowIfAny();
}
