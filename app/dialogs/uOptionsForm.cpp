#include "dialogs/uOptionsForm.h"

#include "settings/MapFiles.h"
#include "settings/TargetChecks.h"
#include "trees/uHSFTreeView.h"
#include "settings/uZarnController.h"

#include "gui/ToolIcons.h"
#include "gui/EventGuard.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kForms = QStringLiteral("Forms");
constexpr int kListPanelWidth = 280;
constexpr int kSplitterWidth = 13;

// A check box as the style draws it, ticked or not: the glyphs of "Check
// All" and "UnCheck All".
QIcon CheckGlyph(const QWidget& widget, bool ticked)
{
    QPixmap glyph(16, 16);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    QStyleOptionButton option;
    option.initFrom(&widget);
    option.rect = glyph.rect();
    option.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
    widget.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, &widget);
    return QIcon(glyph);
}

QToolButton* SpeedButton(QWidget* parent, const QString& name, const QString& hint, bool ticked)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setIcon(CheckGlyph(*button, ticked));
    return button;
}

} // namespace

TOptionsForm::TOptionsForm(TZarnController& controller, TKxReg& registry, QWidget* parent)
    : TOptionDialog(registry,
                    {QStringLiteral("OptionsLeft"), QStringLiteral("OptionsTop"), QStringLiteral("OptionsWidth"),
                     QStringLiteral("OptionsHeight")},
                    parent),
      FController(controller),
      FRegistry(registry)
{
    setWindowTitle(QStringLiteral("Selected Hotspots"));
    setSizeGripEnabled(true);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(kSplitterWidth);
    Splitter1->setChildrenCollapsible(false);
    ListViewPanel = new QWidget(Splitter1);
    ListViewPanel->setObjectName(QStringLiteral("ListViewPanel"));

    auto* panel2 = new QWidget(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFixedHeight(35);
    SpeedButton1 = SpeedButton(panel2, QStringLiteral("SpeedButton1"), QStringLiteral("Check All"), true);
    SpeedButton2 = SpeedButton(panel2, QStringLiteral("SpeedButton2"), QStringLiteral("UnCheck All"), false);
    OkButton = new QPushButton(ToolIcon(TToolGlyph::Check), QStringLiteral("OK"), panel2);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setAutoDefault(false);
    CancelButton =
        new QPushButton(ToolIcon(TToolGlyph::Close), QStringLiteral("Cancel"), panel2);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout(panel2);
    buttons->setContentsMargins(4, 2, 4, 2);
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);

    auto* client = new QVBoxLayout(this);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    client->addWidget(Splitter1, 1);
    client->addWidget(panel2);

    // The hotspot list, its change handler kept for ListChange.
    HotspotList = new TZarnListView(ListViewPanel, FController);
    HotspotList->setObjectName(QStringLiteral("HotspotList"));
    PrevListChange = HotspotList->OnChange;
    HotspotList->OnChange = [this](QObject* sender, TZarnListItem* item, TItemChange change) {
        ListChange(sender, item, change);
    };
    HotspotList->Arrange(TListArrangement::arAlignLeft);
    auto* listLayout = new QVBoxLayout(ListViewPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(HotspotList);

    // The tree throws when its icons are missing; the dialog is then not made.
    MapTree = new THSFTreeView(this);
    MapTree->setObjectName(QStringLiteral("MapTree"));
    Splitter1->insertWidget(0, MapTree);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    MapTree->OnClickCheck = [this](QObject*) { TreeViewClickCheck(); };
    MapTree->OnChange = [this](QObject*, TTreeNode* node) { TreeViewChange(node); };

    RefreshMapFiles();

    // Its check boxes stand for the controller's exclusions.
    HotspotList->SetCheckedItems(true);

    move(571, 400);
    resize(608, 422);
    Splitter1->setSizes({608 - kListPanelWidth - kSplitterWidth, kListPanelWidth});

    connect(Splitter1, &QSplitter::splitterMoved, this, Guarded([this] { Splitter1Moved(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, Guarded([this] { SpeedButton2Click(); }));
    connect(OkButton, &QPushButton::clicked, this, Guarded([this] { OkButtonClick(); }));
    connect(CancelButton, &QPushButton::clicked, this, Guarded([this] { CancelButtonClick(); }));
}

void TOptionsForm::RefreshMapFiles()
{
    MapTree->DeleteAll();
    MapTree->SetDirectory(FController.ProgramFolder());
    // The tree's own lists keep every scan since the start, also files
    // deleted since; the controller gets what this scan finds.
    TakeMapFiles(FController, ScanMapFiles(FController.ProgramFolder()));
}

void TOptionsForm::FormShow()
{
    MapTree->SetCheckBoxes(true);
    HotspotList->SetCheckBoxes(true);
    RestoreGeometryAndNodes();
    FController.LoadMapLists();
    SavedExclusions = FController.ExcludedTargets;
    MapTree->SetCheckedFiles(FController.SelectedFiles);
    if (TTreeNode* selected = MapTree->Selected())
        TreeViewChange(selected);
}

void TOptionsForm::RestoreGeometryAndNodes()
{
    TRegistryBracket bracket(FRegistry);
    ReadPlacement();
    SetListPanelWidth(FRegistry.ReadInteger(kForms, QStringLiteral("OptionsListWidth"), ListPanelWidth()));
    // An index the tree does not reach (fewer files than when it was
    // stored, or none at all) ends the restoring of nodes.
    TTreeNode* const selected = MapTree->Item(FRegistry.ReadInteger(kForms, QStringLiteral("OptionsSelected"), 0));
    if (!selected)
        return;
    MapTree->SetSelected(selected);
    TTreeNode* const topNode = MapTree->Item(FRegistry.ReadInteger(kForms, QStringLiteral("OptionsTopItem"), 0));
    if (!topNode)
        return;
    MapTree->SetTopItem(topNode);
}

int TOptionsForm::ListPanelWidth() const
{
    return ListViewPanel->width();
}

void TOptionsForm::SetListPanelWidth(int width)
{
    // The tree takes the rest; the splitter keeps both at least at their
    // minimum.
    layout()->activate();
    const int total = Splitter1->width() - Splitter1->handleWidth();
    Splitter1->setSizes({std::max(0, total - width), std::max(0, width)});
}

bool TOptionsForm::SelectedIsChecked() const
{
    const TTreeNode* selected = MapTree->Selected();
    return selected && selected->CheckState() == TCheckState::csChecked;
}

void TOptionsForm::TreeViewChange(TTreeNode* node)
{
    if (!node || THSFTreeView::IsFolder(node))
        return; // the list keeps the targets of the file shown before
    const bool checked = node->CheckState() == TCheckState::csChecked;
    try {
        HotspotList->SetFileName(node->Path());
    } catch (...) {
        // A file that cannot be read (too large) shows no names, never
        // those of the file shown before.
        HotspotList->FillItems(checked);
        throw;
    }
    HotspotList->FillItems(checked);
}

void TOptionsForm::TreeViewClickCheck()
{
    HotspotList->FillItems(SelectedIsChecked());
}

void TOptionsForm::ListChange(QObject* sender, TZarnListItem* item, TItemChange change)
{
    if (PrevListChange)
        PrevListChange(sender, item, change);
    if (change != TItemChange::ctState || !item || !item->Checked())
        return;
    // Checking a target of an unchecked file checks the file, and leaves
    // exactly the list's unchecked targets excluded. Only a file node can
    // be checked: a folder's path would join the selected files.
    TTreeNode* const selected = MapTree->Selected();
    if (!selected || THSFTreeView::IsFolder(selected))
        return;
    selected->SetCheckState(TCheckState::csChecked);
    // All at once: one by one, each name would be looked for among all the
    // exclusions, and a file of 100,000 names took minutes.
    std::vector<TTargetCheck> targets;
    targets.reserve(std::size_t(HotspotList->count()));
    for (int i = 0; i < HotspotList->count(); ++i)
        if (const TZarnListItem* target = HotspotList->Item(i))
            targets.push_back({target->Caption(), target->Checked()});
    ApplyTargetChecks(FController.ExcludedTargets, targets);
}

void TOptionsForm::SpeedButton1Click()
{
    MapTree->CheckAll();
}

void TOptionsForm::SpeedButton2Click()
{
    MapTree->UncheckAll();
}

void TOptionsForm::Splitter1Moved()
{
    HotspotList->Arrange(TListArrangement::arAlignLeft);
}

void TOptionsForm::OkButtonClick()
{
    FController.SelectedFiles = MapTree->GetCheckedFiles();
    FController.SaveMapLists();
    {
        TRegistryBracket bracket(FRegistry);
        WritePlacement();
        FRegistry.WriteInteger(kForms, QStringLiteral("OptionsListWidth"), ListPanelWidth());
        if (const TTreeNode* selected = MapTree->Selected())
            FRegistry.WriteInteger(kForms, QStringLiteral("OptionsSelected"), MapTree->AbsoluteIndex(selected));
        if (const TTreeNode* top = MapTree->TopItem())
            FRegistry.WriteInteger(kForms, QStringLiteral("OptionsTopItem"), MapTree->AbsoluteIndex(top));
    }
    accept();
}

void TOptionsForm::CancelButtonClick()
{
    FController.ExcludedTargets = SavedExclusions;
    reject();
}
