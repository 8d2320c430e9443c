// Naming hotspots and writing their lines: the commit of a drawn shape, and
// the commands that create, redefine, rename and delete hotspots and
// remove pictures.

#include "HSEdit.h"

#include "CustomPictoz.h"
#include "HotspotNames.h"
#include "core/Exceptions.h"
#include "gui/Dialogs.h"
#include "gui/PaintBox.h"

#include <QTreeView>
#include <algorithm>

// Delegates to the free ValidateName with the work copy's whole list of hotspot lines and the
// dialog service; newName is the candidate, oldName the current name (empty for a new hotspot, as
// CommitHotspot passes it) and picture the file the hotspot belongs to.
bool THSEditForm::ValidateName(const QString& newName, const QString& oldName, const QString& picture)
{
    return ::ValidateName(newName, oldName, picture, FWorkCopy->HotspotsDef(), Dialogs());
}

// Turns the drawn shape in FState.CurrentRegion into a hotspot. A shape still without a target
// name is named first: the prompt repeats until a name passes ValidateName, and declining the
// prompt asks whether to cancel, where any answer but No returns false with nothing created.
// Returns true once the region, its line and its tree node all exist; exceptions from
// AddHotspotLine pass through to the caller.
bool THSEditForm::CommitHotspot()
{
    THotspotRecord& rec = FState.CurrentRegion;
    if (rec.TargetName.isEmpty()) {
        QString answer;
        for (;;) {
            // A refused name leaves the same answer variable in place, so the next prompt is
            // handed the text just refused.
            if (Dialogs().InputQuery(QStringLiteral("Enter Target"),
                                     QStringLiteral("Enter a Target string of up to 128 characters:"), answer)) {
                if (ValidateName(answer, QString(), PictureFile()))
                    break;
                continue;
            }
            // Only an explicit No goes back to the prompt.
            if (Dialogs().MessageDlg(QStringLiteral("Cancel edition of this hotspot?"), TMsgDlgType::mtConfirmation,
                                     mbYes | mbNo) != mrNo)
                return false;
        }
        // What is kept is StoredName's form of the typed text, not the raw answer; the rename path
        // in DisplayTreeEdited stores names the same way.
        rec.TargetName = StoredName(answer);
    }
    // The region is created before its line because the line stores the handle as its object. If
    // AddHotspotLine throws, it has already deleted this region and zeroed the handle, and the
    // detached line, the index and the tree are left as they were.
    FState.CurrentRegionHandle = FRegions.CreateChecked(rec);
    AddHotspotLine(rec, FState.CurrentRegionHandle);
    FDetachedLine.reset();
    // The list grew by one line, so the index from lines to regions is rebuilt before the tree
    // gains the node.
    RebuildRegionIndex();
    AddHotspotNode();
    SetModified(true);
    return true;
}

// Appends the hotspot's line, built by EditorHotspotLine from the loaded picture file and the
// record, with region as its object, and returns the index AddObject gives it. Both failures, no
// line at all or an exact copy of a line already listed, undo the caller's CreateChecked: the
// region is deleted, the current handle zeroed and an error shown, then an exception is thrown
// whose text tells the two cases apart.
int THSEditForm::AddHotspotLine(const THotspotRecord& rec, TRegionHandle region)
{
    TStringList& lines = FWorkCopy->HotspotsDef();
    // Never a line without a picture part.
    const std::optional<QString> line =
        PictureFile().isEmpty() ? std::nullopt : EditorHotspotLine(PictureFile(), rec);
    if (!line || lines.IndexOf(*line) >= 0) {
        TRegionHandle doomed = region;
        FRegions.Delete(doomed);
        FState.CurrentRegionHandle = 0;
        Dialogs().MessageDlg(QStringLiteral("Not Hotspot was added"), TMsgDlgType::mtError, mbOK);
        throw Exception(line ? QStringLiteral("String list does not allow duplicates")
                             : QStringLiteral("The hotspot has no shape that can be written."));
    }
    return lines.AddObject(*line, region);
}

// Removes the line behind the selected hotspot node, and the node itself; returns false, changing
// nothing, when there is no selection or the node maps outside the list. The region is deleted and
// the current shape cleared only when the node's parent is the loaded picture; for another
// picture's hotspot only the line and the node go.
bool THSEditForm::DeleteSelectedHotspot()
{
    THSTreeNode* node = SelectedNode();
    const int k = node ? NodeToLineIndex(*FTree, node) : -1;
    TStringList& lines = FWorkCopy->HotspotsDef();
    if (!node || k < 0 || k >= lines.Count())
        return false;
    TRegionHandle region = lines.Objects(k);
    lines.Delete(k);
    // Deleting line k shifts every later line down by one, so the region index is rebuilt at once.
    RebuildRegionIndex();
    if (node->Parent() && node->Parent()->ImageIndex() == tiLoadedPicture) {
        InvalidateFigure(FState.CurrentRegion);
        RemoveHandles();
        FRegions.Delete(region);
        FState.CurrentRegionHandle = 0;
        FState.CurrentRegion.Clear();
    }
    // The node goes only after its line, because NodeToLineIndex above needed it still in the
    // tree.
    FTree->DeleteNode(node);
    SetSelectedNode(nullptr);
    SelectHotspot(-1);
    UpdateCountCaption();
    SetModified(true);
    return true;
}

// Deletes the run of lines that the children of picture stand for, starting at the line of its
// first child; returns false when it has no children or that line lies outside the list. The run
// is clipped to the list's end: with 5 children, first 8 and 10 lines, count is min(5, 10 - 8) =
// 2. Regions are freed only for the loaded picture, each handle first checked with
// FRegions.Region. The tree node itself is left to the caller.
bool THSEditForm::DeleteLinesOf(const THSTreeNode& picture)
{
    // The picture's hotspot nodes stand for one run of lines: the run goes
    // in one step, as deleting them one by one would leave it.
    TStringList& lines = FWorkCopy->HotspotsDef();
    const int first = picture.HasChildren() ? NodeToLineIndex(*FTree, picture.Child(0)) : -1;
    if (first < 0 || first >= lines.Count())
        return false;
    const int count = std::min(picture.Count(), lines.Count() - first);
    if (picture.ImageIndex() == tiLoadedPicture) {
        InvalidateFigure(FState.CurrentRegion);
        RemoveHandles();
        for (int k = first; k < first + count; ++k) {
            TRegionHandle region = lines.Objects(k);
            if (FRegions.Region(region))
                FRegions.Delete(region);
        }
        FState.CurrentRegionHandle = 0;
        FState.CurrentRegion.Clear();
    }
    lines.Delete(first, count);
    RebuildRegionIndex();
    return true;
}

// Ignored while busy or with no picture loaded; otherwise starts drawing a fresh shape with
// BeginDrawing(false) and puts a hint in status panel 3.
void THSEditForm::HotspotNewClick()
{
    if (Busy() || !FEditorPicture)
        return;
    BeginDrawing(false);
    SetStatusText(3, QStringLiteral("Drawing New Hotspot. Press Esc to cancel."));
}

// Redraws the selected hotspot's shape with BeginDrawing(true) and marks the document modified at
// once. Lacking a named current region, its handle or a selected index, it falls back to
// HotspotNewClick, which repeats the busy and picture checks.
void THSEditForm::HotspotDefineClick()
{
    if (Busy() || !FEditorPicture)
        return;
    // Only a hotspot of the loaded picture can be drawn anew.
    if (FState.CurrentRegion.TargetName.isEmpty() || FState.CurrentRegionHandle == 0 || FSelectedIndex < 0) {
        HotspotNewClick();
        return;
    }
    const QString name = FState.CurrentRegion.TargetName;
    BeginDrawing(true);
    SetModified(true);
    SetStatusText(3, QStringLiteral("Redefining: ") + name);
}

// Accepts only a hotspot node, not a picture or the root, and asks first; only Yes reaches
// DeleteSelectedHotspot.
void THSEditForm::HotspotDeleteClick()
{
    const THSTreeNode* node = SelectedNode();
    if (Busy() || !node || !node->IsHotspot())
        return;
    if (Dialogs().MessageDlg(QStringLiteral("Delete the hotspot: ") + node->Text() + QStringLiteral("?"),
                             TMsgDlgType::mtWarning, mbYes | mbNo) == mrYes)
        DeleteSelectedHotspot();
}

// Opens the view's in-place editor on the node; the view's own edit triggers are off, so this call
// is the way into editing. The typed text comes back through OnEdited to DisplayTreeEdited.
void THSEditForm::HotspotRenameClick()
{
    const THSTreeNode* node = SelectedNode();
    if (Busy() || !node || !node->IsHotspot() || FTreeReadOnly)
        return;
    FDisplayTree->edit(FTree->IndexOf(node));
}

// Commits a rename typed in the tree; text is in and out, and setting it back to the node's text
// refuses the edit. Refused this way are a selection that is no hotspot, a node without parent, a
// busy editor, a name failing ValidateName for the parent picture, and a line index outside the
// list. A rename to a line already listed puts the old line back and throws.
void THSEditForm::DisplayTreeEdited(THSTreeNode* node, QString& text)
{
    THSTreeNode* selected = SelectedNode();
    if (!node)
        return;
    if (!selected || !selected->IsHotspot() || !node->Parent()) {
        text = node->Text();
        return;
    }
    const QString old = node->Text();
    if (Busy() || !ValidateName(text, old, node->Parent()->Text())) {
        text = old;
        return;
    }
    TStringList& lines = FWorkCopy->HotspotsDef();
    const int k = NodeToLineIndex(*FTree, selected);
    if (k < 0 || k >= lines.Count()) {
        text = old;
        return;
    }
    const QString line = lines[k];
    QString picture;
    QString target;
    SplitKey(line, picture, target);
    const QString name = StoredName(text);
    // The key part of the line is replaced and the rest kept: if SplitKey yields picture "a.png"
    // and target "door", the key spans 5 + 1 + 4 = 10 characters and mid(10) keeps everything
    // after it.
    const QString renamed = picture + u'/' + name + line.mid(picture.size() + target.size() + 1);
    const TRegionHandle region = lines.Objects(k);
    // The old line is taken out before the duplicate test, so keeping the same name finds no clash
    // with the line itself.
    lines.Delete(k);
    // The old line goes only for a new one the list takes.
    if (lines.IndexOf(renamed) >= 0) {
        // The old line and handle are added back, and the index rebuilt since positions may have
        // moved.
        lines.AddObject(line, region);
        RebuildRegionIndex();
        text = old;
        throw Exception(QStringLiteral("String list does not allow duplicates"));
    }
    lines.AddObject(renamed, region);
    // The shape being edited follows the rename when it is this line's region; handle 0 stands for
    // no region.
    if (region != 0 && region == FState.CurrentRegionHandle)
        FState.CurrentRegion.TargetName = name;
    RebuildRegionIndex();
    text = name;
    FTree->SetText(node, name);
    // The renamed node is re-sorted among its siblings, reselected and shown again through
    // DisplayTreeChange.
    FTree->SortChildren(node->Parent(), 1);
    SetSelectedNode(node);
    DisplayTreeChange(node);
    SetModified(true);
}

// Drops the loaded picture, then resizes and repaints the paint box so the old image no longer
// shows.
void THSEditForm::ReleasePicture()
{
    FEditorPicture.reset();
    SizePaintBox();
    FPaintBox1->update();
}

// Empties the tree and adds the single root node, captioned with the work copy's object name and
// given the root icon.
void THSEditForm::NewTreeRoot()
{
    FTree->Clear();
    SetNodeIcon(*FTree, FTree->AddChild(nullptr, FWorkCopy->objectName()), tiRoot);
}

// Removes a picture node and all its hotspot lines after a Yes. The node is deleted even when
// DeleteLinesOf finds no lines, but the document is marked modified only when lines went. When the
// picture is the loaded one, the remaining regions are freed and the picture released, leaving the
// editor without a picture.
void THSEditForm::HotspotRemoveImageClick()
{
    THSTreeNode* node = SelectedNode();
    if (Busy() || !node || !node->IsPicture())
        return;
    const QString name = node->Text();
    if (Dialogs().MessageDlg(QStringLiteral("Delete all Hotspots of Picture: ") + name + QStringLiteral("?"),
                             TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    // Nothing stays selected; cleared first, so that the tree's current
    // node does not move to a neighbour while this one goes.
    SetSelectedNode(nullptr);
    if (DeleteLinesOf(*node))
        SetModified(true);
    FTree->DeleteNode(node);
    UpdateCountCaption();
    if (name == PictureFile()) {
        FRegions.Free(FWorkCopy->HotspotsDef());
        SelectHotspot(-1);
        ReleasePicture();
        UpdateButtons();
    }
}

// Clears everything after a Yes: regions, lines, picture, current shape and tree, leaving only a
// fresh root. FRegions.Free is handed the line list, so it runs before Clear empties that list.
void THSEditForm::RemoveAllImagesClick()
{
    if (Busy())
        return;
    if (Dialogs().MessageDlg(QStringLiteral("Delete all Hotspots and all Pictures?"), TMsgDlgType::mtConfirmation,
                             mbYes | mbNo) != mrYes)
        return;
    SetSelectedNode(FTree->FirstNode());
    SelectHotspot(-1);
    FRegions.Free(FWorkCopy->HotspotsDef());
    FWorkCopy->HotspotsDef().Clear();
    ReleasePicture();
    FState.CurrentRegion.Clear();
    FState.CurrentRegionHandle = 0;
    NewTreeRoot();
    UpdateCountCaption();
    SetPictureFile(QString());
    SetModified(true);
    UpdateButtons();
}

// Unloads the picture without touching any line: the regions are freed and the selection and
// current shape cleared, while the lines stay in the list.
void THSEditForm::FileClearPictureClick()
{
    if (Busy())
        return;
    SetSelectedNode(nullptr);
    SelectHotspot(-1);
    FState.CurrentRegionHandle = 0;
    FState.CurrentRegion.Clear();
    // The lines of the picture lose their regions with it.
    FRegions.Free(FWorkCopy->HotspotsDef());
    ReleasePicture();
    SetPictureFile(QString());
    SetModified(true);
    UpdateButtons();
}
