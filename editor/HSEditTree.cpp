// The explorer: the tree of the working copy's pictures and hotspots in
// step with the lines, the coordinates of the chosen hotspot, and the
// tree's pop-up menus.

#include "HSEdit.h"

#include "CustomPictoz.h"
#include "ProgressForm.h"
#include "TreeCaptions.h"
#include "core/Exceptions.h"
#include "gui/PaintBox.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QProgressBar>
#include <QTreeView>
#include <QTreeWidget>

// Keeps the explorer tree, the coordinate list and the group captions in step with the working
// copy's hotspot lines. FillTree builds the tree from the lines with progress and cancellation,
// and sets FillingTree so that selection changes are ignored meanwhile. DisplayTreeChange abandons
// any drag, decodes the chosen hotspot's line to list its coordinates, and selects the matching
// region only for hotspots under the loaded picture. DisplayTreeMouseUp picks one of three pop-up
// menus by node kind, and keyboard requests reuse it through DisplayTreeContextPopup. Closing
// stops change handling and count updates during teardown.
bool THSEditForm::FillTree()
{
    FillingTree = true;
    // The guard clears FillingTree however the function leaves, including the cancelled return, so
    // later selection changes are handled again.
    struct Done {
        bool& Flag;
        ~Done() { Flag = false; }
    } done{FillingTree};
    const auto step = [this](int line, int count) {
        if (!FProgressForm)
            return true;
        return FProgressForm->Step(static_cast<int>(qint64(line) * 100 / count) - 1);
    };
    if (!::FillTree(*FTree, FTree->FirstNode(), FWorkCopy->HotspotsDef(), PictureFile(), step))
        return false; // cancelled: stops where it is
    // The root is expanded only after a complete fill.
    if (THSTreeNode* root = FTree->FirstNode())
        FDisplayTree->expand(FTree->IndexOf(root));
    return true;
}

void THSEditForm::UpdateCountCaption()
{
    // With no working copy the caption shows a count of zero.
    FTreeGroupBox->setTitle(CountCaption(FWorkCopy ? FWorkCopy->HotspotsDef().Count() : 0));
}

void THSEditForm::ShowShapeCaption(const THotspotRecord& rec)
{
    FCoordinatesGroupBox->setTitle(ShapeCaption(rec));
}

void THSEditForm::ListCoordinates(const THotspotRecord& rec)
{
    FCoordinates->clear();
    QList<QTreeWidgetItem*> rows;
    // Each pair becomes one two-column row, x then y.
    for (const auto& [x, y] : CoordinateRows(rec))
        rows.push_back(new QTreeWidgetItem(QStringList{x, y}));
    FCoordinates->addTopLevelItems(rows); // the list owns them
}

void THSEditForm::RebuildRegionIndex()
{
    FRegions.RebuildIndex(FWorkCopy->HotspotsDef());
}

void THSEditForm::ExpandAfterIconRefresh(THSTreeNode* marked)
{
    if (THSTreeNode* root = FTree->FirstNode())
        FDisplayTree->expand(FTree->IndexOf(root));
    // marked is the node that RefreshPictureIcons returned; null skips that expansion.
    if (marked)
        FDisplayTree->expand(FTree->IndexOf(marked));
    FDisplayTree->viewport()->update();
}

void THSEditForm::RefreshPictureIcons()
{
    // An empty tree has no icons to refresh.
    if (!FTree->FirstNode())
        return;
    ExpandAfterIconRefresh(::RefreshPictureIcons(*FTree, PictureFile()));
}

void THSEditForm::AddHotspotNode()
{
    THSTreeNode* node = ::AddHotspotNode(*FTree, PictureFile(), FState.CurrentRegion.TargetName);
    // A null node means nothing was added; the caption, icons and selection stay as they were.
    if (!node)
        return;
    UpdateCountCaption();
    RefreshPictureIcons();
    SetSelectedNode(node);
}

THSTreeNode* THSEditForm::SelectedNode() const
{
    return FTree->NodeOf(FDisplayTree->currentIndex());
}

void THSEditForm::SetSelectedNode(THSTreeNode* node)
{
    const QModelIndex index = FTree->IndexOf(node);
    // A node with no model index, null included, clears both the current index and the selection.
    if (!index.isValid()) {
        FDisplayTree->selectionModel()->clearCurrentIndex();
        FDisplayTree->selectionModel()->clearSelection();
        return;
    }
    FDisplayTree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    FDisplayTree->scrollTo(index);
}

void THSEditForm::SetTreeReadOnly(bool value)
{
    FTreeReadOnly = value;
    // When editable, in-place renaming starts only on a click on an already selected item or on
    // the edit key.
    FDisplayTree->setEditTriggers(value ? QAbstractItemView::NoEditTriggers
                                        : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

void THSEditForm::DisplayTreeChange(THSTreeNode* node)
{
    if (FillingTree || Closing || !FWorkCopy)
        return;
    // The hotspot in hand goes back first: its drag is never carried over
    // to the hotspot chosen now, and every node finds its line again.
    AbandonDrag();
    // The list is hidden while it is refilled, and shown again at the end on every path except a
    // null node.
    FCoordinates->hide();
    FCoordinates->clear();
    FCoordinatesGroupBox->setTitle(QString());
    if (!node) {
        SelectHotspot(-1);
        return;
    }
    const bool drawing = FState.DrawingMode;
    if (node->IsHotspot()) {
        const TStringList& lines = FWorkCopy->HotspotsDef();
        // k is the node's line in HotspotsDef; an index out of range is treated like a line that
        // cannot be decoded.
        const int k = NodeToLineIndex(*FTree, node);
        THotspotRecord rec;
        bool decoded = k >= 0 && k < lines.Count();
        if (decoded) {
            QString picture;
            try {
                DecodeHotspot(lines[k], picture, rec, true);
            } catch (const EConvertError&) {
                // Shown without coordinates; the rest of the tree works on.
                decoded = false;
            }
        }
        if (decoded)
            ListCoordinates(rec);
        // Only hotspots under the loaded picture have regions; hotspots under other pictures clear
        // the selection.
        if (node->Parent() && node->Parent()->ImageIndex() == tiLoadedPicture) {
            // The region handle is stored as the line's object; zero means no region, which
            // selects nothing.
            const TRegionHandle handle = decoded ? lines.Objects(k) : 0;
            // While a shape is being drawn, the selection is left alone, though the coordinates
            // still change.
            if (!drawing)
                SelectHotspot(handle != 0 ? FRegions.IndexOf(handle) : -1);
            // Renaming is turned on only here; other hotspot nodes leave the read-only state as it
            // was.
            SetTreeReadOnly(false);
        } else if (!drawing) {
            SelectHotspot(-1);
        }
        if (decoded)
            ShowShapeCaption(rec);
    } else {
        if (!drawing)
            SelectHotspot(-1);
        // Picture and root nodes are never edited in place.
        SetTreeReadOnly(true);
    }
    FCoordinates->show();
}

void THSEditForm::DisplayTreeMouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (FState.DrawingMode)
        return;
    const TShiftState held = ssShift | ssCtrl | ssAlt | ssLeft | ssMiddle;
    // Only a plain right release opens a menu; for example, Ctrl with a right click does nothing.
    if (button != TMouseButton::mbRight || (shift & held) != 0)
        return;
    THSTreeNode* node = FTree->NodeOf(FDisplayTree->indexAt(QPoint(x, y)));
    if (!node)
        return;
    SetSelectedNode(node);
    // If the node did not become current, no menu is shown.
    if (SelectedNode() != node)
        return;
    const QPoint at = FDisplayTree->viewport()->mapToGlobal(QPoint(x, y));
    if (node->IsHotspot()) {
        ShowPopup(FTreeHotspotPopupMenu, at,
                  {{Action(QStringLiteral("HotspotRename")), QStringLiteral("&Rename")},
                   {Action(QStringLiteral("HotspotDelete")), QStringLiteral("&Delete")}},
                  {});
    } else if (node->IsPicture()) {
        // Load is enabled only for nodes with the tiPicture image index.
        ShowPopup(FTreeImagePopupMenu, at,
                  {{Action(QStringLiteral("TreePopupLoad")), QStringLiteral("&Load")},
                   {Action(QStringLiteral("HotspotRemoveImage")), QStringLiteral("&Remove")}},
                  {{Action(QStringLiteral("TreePopupLoad")), node->ImageIndex() == tiPicture}});
    } else if (node->ImageIndex() == tiRoot) {
        // The report and remove-all items need at least one hotspot line.
        const bool lines = !FWorkCopy->HotspotsDef().IsEmpty();
        ShowPopup(FTreePictozonesPopupMenu, at, {{Action(QStringLiteral("RemoveAllImages")), QStringLiteral("&Remove All Images")}},
                  {{Action(QStringLiteral("FileReportSaveToFile")), lines},
                   {Action(QStringLiteral("FileReportPrint")), lines},
                   {Action(QStringLiteral("RemoveAllImages")), lines}});
    }
}

void THSEditForm::DisplayTreeContextPopup(QPoint pos)
{
    // A shift state of 0 passes the modifier test in DisplayTreeMouseUp, so the selected node's
    // menu opens.
    DisplayTreeMouseUp(TMouseButton::mbRight, 0, pos.x(), pos.y());
}

void THSEditForm::DisplayTreeDeletion(THSTreeNode*)
{
    // During closing, the caption is no longer updated.
    if (!Closing)
        UpdateCountCaption();
}

void THSEditForm::DisplayTreeDblClick()
{
    TreePopupLoadClick();
}

void THSEditForm::TreePopupLoadClick()
{
    const THSTreeNode* node = SelectedNode();
    // Only tiPicture nodes load, and the path joins PicturesDir and the node text directly, with
    // no separator added here.
    if (!node || node->ImageIndex() != tiPicture)
        return;
    LoadPictureFile(PicturesDir() + node->Text());
    FPaintBox1->update();
}
