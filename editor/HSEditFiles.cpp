// Hotspots files loaded into and saved from the working copy, and the
// states of the menu items, set when a menu opens.

#include "HSEdit.h"

#include "CustomPictoz.h"
#include "ProgressForm.h"
#include "gui/Dialogs.h"
#include "gui/PaintBox.h"

#include <QAction>
#include <QFileInfo>

namespace {

// The dialog starts in folder and lists only .hsf files, with hsf added when no extension is
// typed.
FileDialogRequest HotspotsFileRequest(const QString& title, const QString& folder)
{
    FileDialogRequest request;
    request.Title = title;
    request.InitialDir = folder;
    request.Filter = QStringLiteral("Hotspots Files (*%1)").arg(QStringLiteral(".hsf"));
    request.DefaultExt = QStringLiteral("hsf");
    return request;
}

} // namespace

// Replaces the working copy's hotspots with a file's. Confirmation is asked only when there are
// unsaved changes and lines to lose.
void THSEditForm::LoadFromFileClick()
{
    if (!FWorkCopy || Busy())
        return;
    if (FModified && !FWorkCopy->HotspotsDef().IsEmpty() &&
        Dialogs().MessageDlg(QStringLiteral("Loading a hotspots file will overwrite current hotspots definition.\rDo you "
                                            "want to proceed?"),
                             TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    const std::optional<QString> file =
        Dialogs().OpenFileName(HotspotsFileRequest(QStringLiteral("Load From File"), PicturesDir()));
    if (!file || file->isEmpty())
        return;
    // The progress form stays up for the rest of the load, until the scope ends.
    const TProgressScope progress(this, QStringLiteral("Loading Hotspots..."), FProgressForm);

    // Read aside first: a file that cannot be taken changes nothing.
    TCustomPictozones incoming;
    incoming.hide();
    // The file is read under the working copy's own input limits.
    incoming.SetInputLimits(FWorkCopy->InputLimits());
    incoming.LoadHotspots(*file);

    // The selection is dropped before the old regions are freed.
    SetSelectedNode(nullptr);
    SelectHotspot(-1);
    FRegions.Free(FWorkCopy->HotspotsDef());
    FWorkCopy->SetHotspotsDef(incoming.HotspotsDef());
    FWorkCopy->SetHotspotsEncoding(incoming.HotspotsEncoding());
    FState.CurrentRegionHandle = 0;
    // The new lines come without a picture, so the picture file and image are released.
    SetPictureFile(QString());
    ReleasePicture();
    FState.CurrentRegion.Clear();
    NewTreeRoot();
    // The lines are new whether or not the tree is filled to the end.
    SetModified(true);
    // The caption is set before FillTree too, so it already counts the new lines if the fill stops
    // early.
    UpdateCountCaption();
    FillTree();
    UpdateCountCaption();
    UpdateButtons();
    FPaintBox1->update();
}

// Saves under the name HotspotsFileTarget gives and asks before replacing an existing file. If
// that is the hotspot file the editor tracks, its stamp is renewed, so the write is not taken for
// another program's change.
void THSEditForm::SaveToFileClick()
{
    if (!FWorkCopy || Busy())
        return;
    if (!AskPicturesDir())
        return;
    const std::optional<QString> file =
        Dialogs().SaveFileName(HotspotsFileRequest(QStringLiteral("Save To File"), PicturesDir()));
    if (!file || file->isEmpty())
        return;
    // The name the file gets is settled before asking about replacing it.
    const QString target = HotspotsFileTarget(*file);
    if (QFileInfo::exists(target) &&
        Dialogs().MessageDlg(target + QStringLiteral(" already exists.\rDo you want to replace it?"),
                             TMsgDlgType::mtWarning, mbYes | mbNo) != mrYes)
        return;
    FWorkCopy->SaveHotspots(target);
    // Written by this editor, with the user's consent: not another program's change.
    if (SameFile(target, FHotspotFile))
        FHotspotFileStamp = TFileStamp::Of(FHotspotFile);
    SetModified(false);
}

// Saving to a file needs at least one hotspot line; FileSave follows FChanged, not FModified.
void THSEditForm::FileMenuClick()
{
    const bool picture = FEditorPicture.has_value();
    Action(QStringLiteral("FileLoadPicture"))->setEnabled(true);
    Action(QStringLiteral("FileClearPicture"))->setEnabled(picture);
    Action(QStringLiteral("LoadFromFile"))->setEnabled(true);
    Action(QStringLiteral("SaveToFile"))->setEnabled(FWorkCopy && !FWorkCopy->HotspotsDef().IsEmpty());
    Action(QStringLiteral("FileSave"))->setEnabled(FChanged);
    Action(QStringLiteral("FileCancel"))->setEnabled(true);
}

// The toolbar and status bar cannot be toggled while drawing; zooming needs a picture.
void THSEditForm::ViewMenuClick()
{
    const bool picture = FEditorPicture.has_value();
    Action(QStringLiteral("ViewShowToolbar"))->setEnabled(!FState.DrawingMode);
    Action(QStringLiteral("ViewShowStatusbar"))->setEnabled(!FState.DrawingMode);
    Action(QStringLiteral("ViewShowExplorer"))->setEnabled(true);
    for (const char* name : {"ViewZoomIn", "ViewZoomOut", "ViewZoom100"})
        Action(QLatin1String(name))->setEnabled(picture);
}

// Delete, define and rename need a current region handle; loading an image needs a node whose
// image index is tiPicture.
void THSEditForm::HotspotMenuClick()
{
    const bool picture = FEditorPicture.has_value();
    const bool onHotspot = FState.CurrentRegionHandle != 0;
    const THSTreeNode* node = SelectedNode();
    Action(QStringLiteral("HotspotNew"))->setEnabled(!FState.DrawingMode && picture);
    Action(QStringLiteral("HotspotShowAll"))->setEnabled(!FState.DrawingMode && picture);
    for (const char* name : {"HotspotDelete", "HotspotDefine", "HotspotRename"})
        Action(QLatin1String(name))->setEnabled(onHotspot);
    Action(QStringLiteral("TreePopupLoad"))->setEnabled(node && node->ImageIndex() == tiPicture);
    Action(QStringLiteral("HotspotRemoveImage"))->setEnabled(node && node->IsPicture());
    Action(QStringLiteral("RemoveAllImages"))->setEnabled(true);
}
