// Loading a picture into the editor, and the pictures folder it needs.

#include "HSEdit.h"

#include "CustomPictoz.h"
#include "EditorGeometry.h"
#include "gui/Dialogs.h"
#include "gui/PaintBox.h"

#include <QFileInfo>

void THSEditForm::FileLoadPictureClick()
{
    FileDialogRequest request;
    request.Title = QStringLiteral("Load a picture");
    request.InitialDir = FPictureDialogDir;
    request.Filter = QStringLiteral("Pictures (*.bmp *.jpg *.jpeg *.jpe *.jfif *.ico);;All files (*)");
    const std::optional<QString> file = Dialogs().OpenFileName(request);
    if (!file || file->isEmpty())
        return;
    LoadPictureFile(*file);
    LastPictureDir = QFileInfo(*file).absolutePath() + u'/';
}

void THSEditForm::LoadPictureFile(const QString& fileName)
{
    // A shape being drawn or dragged belongs to the picture shown.
    if (!FWorkCopy || Busy())
        return;
    if (!QFileInfo(fileName).isFile() && !AskPicturesDir())
        return;
    // Decoded first: a picture that cannot be read leaves the editor as it
    // was, its picture and regions included.
    TPicture picture;
    picture.LoadFromFile(fileName, FWorkCopy->InputLimits());

    FRegions.Free(FWorkCopy->HotspotsDef());
    FState.CurrentRegionHandle = 0;
    RemoveHandles();
    FSelectedIndex = -1;
    FEditorPicture = std::move(picture);
    FPaintBox1->resize(FEditorPicture->Image().size());
    FitWindow(false);
    SetPictureFile(QFileInfo(fileName).fileName());
    FRegions.Build(FWorkCopy->HotspotsDef(), PictureFile());
    SetSelectedNode(nullptr);
    ClearHotspotRecord(FState.CurrentRegion);
    SetZoom(kStartZoom);
    SizePaintBox();
    UpdateButtons();
    FPaintBox1->update();
    if (WithSave)
        SetModified(true);
}

bool THSEditForm::AskPicturesDir()
{
    if (!PicturesDir().isEmpty())
        return true;
    const QString question = QStringLiteral("You did not specify a Pictures Directory.") + u'\r' +
                             QStringLiteral("Do you want to assign this path to the pictures directory?") + u'\r' +
                             LastPictureDir;
    if (Dialogs().MessageDlg(question, TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return false;
    SetPicturesDir(LastPictureDir);
    return true;
}
