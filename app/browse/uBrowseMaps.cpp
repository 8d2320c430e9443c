#include "browse/uBrowseMaps.h"

#include "browse/OverviewImage.h"
#include "HotspotLines.h"
#include "PictozUtils.h"
#include "PictozonesScrollBox.h"
#include "settings/FormCorner.h"
#include "settings/SaveFailures.h"
#include "settings/SettingsWriter.h"
#include "ZoomerPanel.h"
#include "core/ProgramFolder.h"
#include "gui/Dialogs.h"
#include "gui/EventGuard.h"
#include "gui/SpeedButton.h"
#include "trees/uPictozonesTreeView.h"
#include "quiz/uScoreForm.h"
#include "settings/uZarnController.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QSet>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kStatusPanels = 4;
const QString kForms = QStringLiteral("Forms");

QString FolderOf(const QString& path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString FileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

QStringList TBrowseMaps::WhichHsf(const QString&)
{
    return {};
}

void TBrowseMaps::HotSpotClicked(QObject*, const QString&, int, int) {}

void TBrowseMaps::HotSpotsClicked(const QStringList& hotSpots)
{
    ShowStatusTexts(hotSpots);
}

void TBrowseMaps::PruneBadDirs(TPictozonesTreeView& tree)
{
    if (!ZarnController)
        throw EBrowseMapsException(QStringLiteral("TBrowseMaps.PruneBadDirs - ZarnController is nil"));
    tree.KeepDirectories(ZarnController->AllFolders);
}

void TBrowseMaps::ConnectTreeChange()
{
    if (FTreeView)
        FTreeView->OnChange = [this](QObject* sender, TTreeNode* node) { OnTreeChange(sender, node); };
}

void TBrowseMaps::DisconnectTreeChange()
{
    if (FTreeView)
        FTreeView->OnChange = nullptr;
}

TLazyPictozone* TBrowseMaps::LazyPictozoneOf(const TTreeNode* node)
{
    return node ? node->ObjectAs<TLazyPictozone>() : nullptr;
}

TPictozonesScrollBox* TBrowseMaps::BoxOf(const TTreeNode* node)
{
    TLazyPictozone* lazy = LazyPictozoneOf(node);
    return lazy ? lazy->Box() : nullptr;
}

bool TBrowseMaps::IsShownNode(const TTreeNode* node) const
{
    const TLazyPictozone* lazy = LazyPictozoneOf(node);
    return lazy && FCurrentPictozone && lazy->MadeBox() == FCurrentPictozone;
}

void TBrowseMaps::OnTreeChange(QObject*, TTreeNode* node)
{
    // A box that could not show a picture is not made for the asking.
    TLazyPictozone* lazy = LazyPictozoneOf(node);
    if (!lazy || (!lazy->MadeBox() && !lazy->HasPictureFile()))
        return;
    TPictozonesScrollBox* box = lazy->Box();
    if (!box->EnsureImageLoaded())
        return;
    if (FCurrentPictozone != box) {
        // Only the shown box is in the picture area's layout: hidden ones
        // would cost every layout pass.
        if (FCurrentPictozone) {
            FCurrentPictozone->hide();
            FPictureLayout->removeWidget(FCurrentPictozone);
        }
        FPictureLayout->addWidget(box);
    }
    FCurrentPictozone = box;
    box->show();
    FPictureCache.Shown(box);
    FPictureLayout->activate();
    TPictozones* zones = box->Pictozones();
    box->horizontalScrollBar()->setValue((zones->width() - box->width()) / 2);
    box->verticalScrollBar()->setValue((zones->height() - box->height()) / 2);
    FZoomerPanel1->SetPictozones(zones);
    FZoomerPanel1->ZoomScrollBar->setValue(zones->Scale());
    FOverviewFileName = box->PicturesDir() + box->ImageFileName();
    if (QFileInfo(FOverviewFileName).isFile()) {
        // The shown picture is that very file: no need to decode it twice.
        if (zones->PicturesDir() + zones->PictureFilename() == FOverviewFileName && zones->Picture().HasGraphic())
            FImage1->SetImage(zones->Picture().Image());
        else
            FImage1->LoadFromFile(FOverviewFileName, box->InputLimits()); // the controller's, as every box has them
    }
}

void TBrowseMaps::RefreshTree()
{
    FillTree(true);
}

void TBrowseMaps::CreateTreeView()
{
    if (FTreeView)
        return;
    FTreeView = new TPictozonesTreeView(FSplitter3);
    FSplitter3->insertWidget(0, FTreeView);
    FSplitter3->setSizes({300, 193});
}

void TBrowseMaps::SetupTree()
{
    if (std::exchange(FTreePrepared, false))
        return; // made just before this show
    CreateTreeView();
    RefreshTree();
    FTreeView->setVisible(FTreeView->Count() > 1);
}

void TBrowseMaps::PrepareTree()
{
    FTreePrepared = false;
    TBrowseMaps::SetupTree();
    FTreePrepared = true;
}

void TBrowseMaps::FillTree(bool prune)
{
    // A tree filled again after PrepareTree is set up whole by the next show.
    FTreePrepared = false;
    // A tree that could not be made at the first show (icons missing) is
    // tried again here, so the failure is reported rather than fatal.
    CreateTreeView();
    DisconnectTreeChange();
    FTreeView->setUpdatesEnabled(false);
    struct Resume {
        TBrowseMaps& Self;
        ~Resume()
        {
            Self.FCurrentPictozone = nullptr;
            Self.FTreeView->setUpdatesEnabled(true);
            Self.ConnectTreeChange();
        }
    } resume{*this};
    // The boxes the old nodes referred to stay with the window; closing and
    // refreshing free them before a new fill.
    FTreeView->DeleteAll();
    FTreeView->SetDirectory(ProgramFolder());
    if (prune)
        PruneBadDirs(*FTreeView);
    {
        // Every box reads its zoom from the settings: one read of the store
        // for all of them.
        TRegistryBracket bracket(*AppRegistry);
        TDCSimpleBrowseTreeView::ForEachNodeOf(FTreeView, [this](TTreeNode* node, TCheckTreeView* tree) {
            AddPictozone(node, tree);
        });
    }
    // A folder whose picture stands for it has had its own box replaced.
    FreeUnusedPictozones();
}

void TBrowseMaps::FreeUnusedPictozones()
{
    QSet<const TLazyPictozone*> used;
    for (TTreeNode* node = FTreeView ? FTreeView->FirstNode() : nullptr; node; node = node->GetNext())
        if (const TLazyPictozone* lazy = LazyPictozoneOf(node))
            used.insert(lazy);
    std::erase_if(FPictozones, [&](const std::unique_ptr<TLazyPictozone>& lazy) {
        return !used.contains(lazy.get()) && (!FCurrentPictozone || lazy->MadeBox() != FCurrentPictozone);
    });
}

void TBrowseMaps::AddPictozone(TTreeNode* node, TCheckTreeView* tree)
{
    if (!tree)
        throw EBrowseMapsException(QStringLiteral("TBrowseMaps.AddPictozone - PictozonesTreeView1 is nil"));
    if (!node)
        throw EBrowseMapsException(QStringLiteral("TBrowseMaps.AddPictozone - Node is nil"));
    if (FPrevVariantName.isEmpty()) {
        // Only the very first node this window ever fills: the root.
        FPrevVariantName = node->Text();
        return;
    }
    const QString path = node->Path();
    // The box itself is made when the node is first shown (TLazyPictozone).
    auto lazy = std::make_unique<TLazyPictozone>(
        RecipeFor(FolderOf(path), FileNameOf(path)),
        [this](const TPictozoneRecipe& recipe) { return MakePictozone(recipe); });
    TLazyPictozone* pictozone = lazy.get();
    FPictozones.push_back(std::move(lazy));
    node->SetObject(pictozone);
    if (!node->HasChildren()) {
        if (IsShownVariant(path)) {
            if (TTreeNode* parent = node->Parent())
                parent->SetObject(pictozone);
            CheckEqual(node, FPrevVariantName);
        } else {
            FPrevVariantName = node->Text();
        }
    }
}

TPictozonesScrollBox* TBrowseMaps::CreatePictozone(const QString& dir, const QString& fileName)
{
    return MakePictozone(RecipeFor(dir, fileName));
}

TPictozoneRecipe TBrowseMaps::RecipeFor(const QString& dir, const QString& fileName)
{
    if (!ZarnController)
        throw EBrowseMapsException(QStringLiteral("TBrowseMaps.CreatePictozone - ZarnController is nil"));
    TPictozoneRecipe recipe;
    recipe.Dir = dir;
    recipe.FileName = fileName;
    recipe.HotSpotFiles = WhichHsf(dir);
    recipe.Mute = ZarnController->ClearedMaps;
    recipe.NormalScroll = ZarnController->NormalScroll;
    recipe.Limits = ZarnController->InputLimits;
    TRegistryBracket bracket(*AppRegistry);
    recipe.Scale = AppRegistry->ReadInteger(QStringLiteral("Scales"), fileName, 100);
    return recipe;
}

TPictozonesScrollBox* TBrowseMaps::MakePictozone(const TPictozoneRecipe& recipe)
{
    // Hidden from the start and outside the layout until it is shown.
    auto box = std::make_unique<TPictozonesScrollBox>(FPictureArea);
    box->hide();
    box->SetInputLimits(recipe.Limits);
    box->SetPicturesDir(recipe.Dir);
    box->SetMute(recipe.Mute);
    box->SetFileReadings(&FForms.HotspotReadings);
    box->SetHotSpotFiles(recipe.HotSpotFiles);
    box->SetNormalScroll(recipe.NormalScroll);
    box->OnHotSpotClicked = [this](QObject* sender, const QString& hotSpot, int x, int y) {
        HotSpotClicked(sender, hotSpot, x, y);
    };
    box->OnHotSpotsClicked = [this](const QStringList& hotSpots) { HotSpotsClicked(hotSpots); };
    box->SetPicturePath(recipe.PicturePath());
    box->Pictozones()->SetScale(recipe.Scale);
    return box.release(); // the picture area owns it
}

void TBrowseMaps::StorePictozones()
{
    if (!FTreeView)
        return;
    DisconnectTreeChange();
    FTreeView->setUpdatesEnabled(false);
    QSet<const TLazyPictozone*> handled;
    TSaveFailures own;
    {
        // A box not made yet stores the zoom it would have had.
        TSettingsWriter settings(*AppRegistry, Unsaved(own));
        for (TTreeNode* node = FTreeView->FirstNode(); node; node = node->GetNext()) {
            const TLazyPictozone* box = LazyPictozoneOf(node);
            if (!box || handled.contains(box))
                continue;
            handled.insert(box);
            // A folder's own box shows no picture: it has no zoom to keep,
            // and its empty name would be the key's unnamed value.
            if (box->Recipe().FileName.isEmpty())
                continue;
            settings.WriteInteger(QStringLiteral("Scales"), box->Recipe().FileName, box->Scale());
        }
    }
    // Every box of the window goes, also one no node refers to any more.
    FPictozones.clear();
    for (TPictozonesScrollBox* box : FPictureArea->findChildren<TPictozonesScrollBox*>(Qt::FindDirectChildrenOnly))
        delete box;
    FCurrentPictozone = nullptr;
    FZoomerPanel1->SetPictozones(nullptr);
    FTreeView->setUpdatesEnabled(true);
    ConnectTreeChange();
    own.ThrowIfAny();
}

void TBrowseMaps::RefreshMaps()
{
    if (FForms.RefreshMapFiles)
        FForms.RefreshMapFiles();
    // The boxes are gone even when their zooms could not be stored: the
    // tree must be built anew before the failure is told.
    TSaveFailures own;
    Unsaved(own).Attempt(QString(), [this] { StorePictozones(); });
    RefreshTree();
    own.ThrowIfAny();
}

void TBrowseMaps::ShowStatusTexts(const QStringList& list)
{
    for (int i = 0; i < kStatusPanels - 1; ++i)
        FStatusBar1[static_cast<size_t>(i)]->clear();
    for (int i = 0; i < 3 && i < list.size(); ++i)
        FStatusBar1[static_cast<size_t>(i)]->setText(ShownTargetName(list[i]));
}

QString TBrowseMaps::StatusText(int panel) const
{
    return FStatusBar1.at(static_cast<size_t>(panel))->text();
}

void TBrowseMaps::ShowLevelScore(int level, int score)
{
    Dialogs().ShowMessage(QStringLiteral("Level %1\r\nScore %2").arg(level).arg(score));
}

bool TBrowseMaps::IsShownVariant(const QString& path)
{
    // Only the part below the program folder counts: a program installed
    // under a folder like "/opt/em.x/" must not turn every map blank.
    const QString folder = ProgramFolder();
    const QString below = path.startsWith(folder) ? path.mid(folder.size()) : path;
    return below.contains(QStringLiteral("m.")) == (ZarnController && ZarnController->ClearedMaps);
}

void TBrowseMaps::CheckEqual(TTreeNode* node, const QString& name)
{
    if (!node)
        throw std::invalid_argument("CheckEqual - Node is null");
    const QString text = node->Text();
    if (name.isEmpty() || text.size() != name.size() || !ZarnController || !ZarnController->ClearedMaps ||
        !text.endsWith(u'm'))
        return;
    if (QStringView(text).chopped(1) == QStringView(name).chopped(1))
        node->SetText(name);
}

void TBrowseMaps::Image1MouseDown(int x, int y)
{
    if (!FCurrentPictozone || FImage1->width() <= 0 || FImage1->height() <= 0)
        return;
    FCurrentPictozone->CenterOnFraction(static_cast<double>(x) / FImage1->width(),
                                        static_cast<double>(y) / FImage1->height());
}

void TBrowseMaps::ZoomInSpeedButtonClick()
{
    if (FCurrentPictozone)
        FCurrentPictozone->ZoomInStep();
}

void TBrowseMaps::ZoomOutSpeedButtonClick()
{
    if (FCurrentPictozone)
        FCurrentPictozone->ZoomOutStep();
}

void TBrowseMaps::SpeedButton5Click()
{
    ShellOpen(ProgramFolder() + QStringLiteral("Zarnpick1.html"));
}

void TBrowseMaps::SpeedButton2Click()
{
    ShowForm(FForms.OptionsForm);
}

void TBrowseMaps::SpeedButton3Click()
{
    ShowForm(FForms.ColorForm);
}

void TBrowseMaps::DifficultySpeedButtonClick()
{
    ShowForm(FForms.DifficultyForm);
}

void TBrowseMaps::SpeedButton6Click()
{
    ShowForm(FForms.ScoreForm.data());
}

void TBrowseMaps::SpeedButton9Click()
{
    ShowForm(FForms.ZarnPickAboutBox);
}

void TBrowseMaps::ExitBtnClick()
{
    close();
}

TSaveFailures& TBrowseMaps::Unsaved(TSaveFailures& own) const
{
    return FForms.Closing ? *FForms.Closing : own;
}

void TBrowseMaps::RunEventStep(const std::function<void()>& step)
{
    if (FForms.Closing)
        FForms.Closing->Attempt(QString(), step);
    else
        GuardEvent(step);
}

void TBrowseMaps::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        GuardEvent([this] { FormShow(); });
}

void TBrowseMaps::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    if (!event->spontaneous())
        RunEventStep([this] { FormHide(); });
}

void TBrowseMaps::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        RunEventStep([this] { FormClose(); });
}

void TBrowseMaps::FormShow()
{
    SetupTree();
    FZoomerPanel1->SetNormalZoom(ZarnController && ZarnController->NormalZoom);
    TRegistryBracket bracket(*AppRegistry);
    const QList<int> sizes = FSplitter2->sizes();
    const int panelWidth = AppRegistry->ReadInteger(kForms, QStringLiteral("TreePanelWidth"), sizes.value(1, 262));
    const std::optional<QPoint> corner = ReadFormCorner(*AppRegistry, QStringLiteral("BrowseMapsLeft"),
                                                        QStringLiteral("BrowseMapsTop"), FFramePlace.FrameCorner());
    const int w = AppRegistry->ReadInteger(kForms, QStringLiteral("BrowseMapsWidth"), width());
    const int h = AppRegistry->ReadInteger(kForms, QStringLiteral("BrowseMapsHeight"), height());
    if (corner)
        FFramePlace.PlaceFrameAt(*corner);
    resize(std::max(w, 200), std::max(h, 150));
    FSplitter2->setSizes({std::max(0, FSplitter2->width() - panelWidth), std::max(0, panelWidth)});
}

void TBrowseMaps::FormHide()
{
    TSaveFailures own;
    {
        TSettingsWriter settings(*AppRegistry, Unsaved(own));
        settings.WriteInteger(kForms, QStringLiteral("TreePanelWidth"), FSplitter2->sizes().value(1, FPanel1->width()));
        const QPoint corner = FFramePlace.FrameCorner();
        settings.WriteInteger(kForms, QStringLiteral("BrowseMapsLeft"), corner.x());
        settings.WriteInteger(kForms, QStringLiteral("BrowseMapsTop"), corner.y());
        settings.WriteInteger(kForms, QStringLiteral("BrowseMapsWidth"), width());
        settings.WriteInteger(kForms, QStringLiteral("BrowseMapsHeight"), height());
    }
    own.ThrowIfAny();
}

void TBrowseMaps::FormClose()
{
    StorePictozones();
}
