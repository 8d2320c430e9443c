// The editor's entry, its working copy, the modal run and the ways it
// closes.

#include "HSEdit.h"

#include "CopyBack.h"
#include "CustomPictoz.h"
#include "ProgressForm.h"
#include "ReportPrinter.h"
#include "core/Exceptions.h"
#include "gui/Dialogs.h"
#include "gui/EventGuard.h"
#include "gui/FramePlace.h"
#include "gui/ImageList.h"
#include "gui/PaintBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPrinter>
#include <QGroupBox>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTreeView>

QPointer<THSEditForm> HSEditForm;

bool EditHotspots(TCustomPictozones& Images, bool WithSave, const QString& PicturesDir, const QString& HotspotFile,
                  const std::function<bool()>& HoldsFileLines)
{
    // The folder the caller passes changes nothing: the copy takes its
    // folder from Images.
    Q_UNUSED(PicturesDir);
    // Freed on every way out, an exception included.
    auto editor = std::make_unique<THSEditForm>(nullptr, Images);
    HSEditForm = editor.get();
    editor->WithSave = WithSave;
    // A change another program made since the caller read its lines is
    // one to ask about as well.
    editor->SetHotspotFile(HotspotFile, HoldsFileLines);
    const int result = editor->ShowModal();
    if (!AcceptsEdits(result, editor->WithSave, editor->Changed()))
        return false;
    CopyEditsBack(*editor->WorkCopy(), editor->EditorPicture(), Images);
    return true;
}

THSEditForm::THSEditForm(QWidget* owner) : QMainWindow(owner)
{
    FormCreate();
}

THSEditForm::THSEditForm(QWidget* owner, TCustomPictozones& source) : QMainWindow(owner)
{
    FormCreate();
    CreateEditor(source);
}

THSEditForm::~THSEditForm()
{
    // The nodes go with the model: no selection or caption work then.
    Closing = true;
    FWhenFramed->OnFramed = nullptr;
    FTree->OnDeletion = nullptr;
    FTree->OnEdited = nullptr;
    FDisplayTree->setModel(nullptr);
    GuardEvent([this] { FormDestroy(); });
}

void THSEditForm::CreateEditor(TCustomPictozones& source)
{
    UseEditorResources();
    FTreeImages = new TImageList(this);
    for (const char* name : {"PICTOZONE", "IMAGE", "HOTSPOT", "SELIMAGE"}) {
        const QImage bitmap(QStringLiteral(":/editor/bitmaps/") + QLatin1String(name));
        if (bitmap.isNull())
            throw Exception(QStringLiteral("Resource %1 not found").arg(QLatin1String(name)));
        FTreeImages->AddMasked(bitmap, Qt::white);
    }
    FTree->SetImages(FTreeImages);
    FCursors.Load();

    FModified = false;
    FChanged = false;
    FSelectedIndex = -1;
    MakePrinter = [] { return DefaultPrinter(); };
    Today = [] { return QDate::currentDate(); };
    ClosingByButton = false;
    Closing = false;
    BaseCaption = windowTitle();
    FZoom = kStartZoom;
    FGrabSquares.clear();

    FWorkCopy = new TCustomPictozones(this);
    FWorkCopy->hide();
    FWorkCopy->setObjectName(source.objectName());
    FWorkCopy->SetInputLimits(source.InputLimits());
    // Sorted: a line equal to one already there, letter case aside, is
    // dropped; the first one stays.
    FWorkCopy->HotspotsDef().AddStrings(source.HotspotsDef().Lines());
    // Saved to a file, the lines keep the encoding of the file they came from.
    FWorkCopy->SetHotspotsEncoding(source.HotspotsEncoding());
    if (source.Picture().HasGraphic())
        FWorkCopy->SetPicture(source.Picture());
    FWorkCopy->SetPicturesDir(source.PicturesDir());
    FWorkCopy->SetPictureFilename(source.PictureFilename());

    UpdateCountCaption();
    if (FWorkCopy->Picture().HasGraphic()) {
        FEditorPicture = FWorkCopy->Picture();
        SizePaintBox();
        FRegions.Build(FWorkCopy->HotspotsDef(), FWorkCopy->PictureFilename());
    }
    FPictureDialogDir = FWorkCopy->PicturesDir();
    setCursor(Qt::ArrowCursor);
    FState = TEditorState();
    Action(QStringLiteral("HotspotNew"))->setEnabled(FEditorPicture.has_value());
    Action(QStringLiteral("ViewShowExplorer"))->setEnabled(true);
    statusBar()->update();
}

void THSEditForm::FormDestroy()
{
    if (!FWorkCopy)
        return;
    FCursors.Restore();
    FRegions.Free(FWorkCopy->HotspotsDef());
    FEditorPicture.reset();
    RemoveHandles();
    delete FWorkCopy;
    FWorkCopy = nullptr;
}

int THSEditForm::ShowModal()
{
    FModalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
    if (isVisible() && FModalResult == mrNone) {
        QEventLoop loop;
        FModalLoop = &loop;
        loop.exec(QEventLoop::DialogExec);
    }
    FModalLoop = nullptr;
    hide();
    return FModalResult;
}

void THSEditForm::SetModalResult(int result)
{
    FModalResult = result;
    if (result == mrNone)
        return;
    // As the modal loop does: the close is tried once the handler that set
    // the result has returned.
    QMetaObject::invokeMethod(
        this, [this] { GuardEvent([this] {
            if (FModalResult != mrNone && isVisible())
                close();
        }); },
        Qt::QueuedConnection);
}

void THSEditForm::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    GuardEvent([&] { FormCloseQuery(canClose); });
    if (!canClose) {
        FModalResult = mrNone;
        event->ignore();
        return;
    }
    GuardEvent([this] { FormClose(); });
    if (FModalResult == mrNone)
        FModalResult = mrCancel;
    event->accept();
    if (FModalLoop)
        FModalLoop->quit();
}

void THSEditForm::FormCloseQuery(bool& canClose)
{
    if (ClosingByButton || !FChanged || !FWorkCopy)
        return;
    // The button comes up while the question is open, where the picture
    // never hears of it: a drag ends here, undone, whatever the answer.
    AbandonDrag();
    if (WithSave) {
        const int answer = Dialogs().MessageDlg(QStringLiteral("Do you want to save changes to ") +
                                                    FWorkCopy->objectName() + QStringLiteral("?"),
                                                TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel);
        if (answer == mrYes) {
            if (!SaveAndExit())
                canClose = false;
        } else if (answer != mrNo) {
            canClose = false;
        }
    } else {
        const int answer = Dialogs().MessageDlg(QStringLiteral("Changes have been made and not saved. Exit anyway?"),
                                                TMsgDlgType::mtConfirmation, mbYes | mbNo);
        if (answer != mrYes)
            canClose = false;
    }
}

void THSEditForm::FormClose()
{
    // A redefinition or drag left unfinished gives its hotspot back as it
    // was before the edit goes back.
    if (FState.DrawingMode)
        EndDrawing(true);
    AbandonDrag();
    Closing = true;
}

void THSEditForm::AbandonDrag()
{
    if (!FState.Moving && !FState.Resizing)
        return;
    FState.Moving = false;
    FState.Resizing = false;
    FCursors.SetApplicationCursor(0);
    RestoreDetachedLine(false);
    UpdateButtons();
}

void THSEditForm::FileSaveClick()
{
    SaveAndExit();
}

bool THSEditForm::SaveAndExit()
{
    // The hotspot in hand has no line until its drag ends: it goes back
    // where the press found it, and every other change is handed back.
    // Before any question, whose answer may keep the editor open: the
    // button comes up while it is asked.
    AbandonDrag();
    if (!MayOverwriteHotspotFile())
        return false;
    ClosingByButton = true;
    SetModalResult(mrOk);
    return true;
}

void THSEditForm::SetHotspotFile(const QString& path, const std::function<bool()>& holdsLines)
{
    FHotspotFile = path;
    FHotspotFileStamp = path.isEmpty() ? TFileStamp() : TFileStamp::Of(path);
    // Compared after the stamp: a change in between shows in one or the other.
    if (!path.isEmpty() && holdsLines && !holdsLines())
        FHotspotFileStamp.reset();
}

bool THSEditForm::MayOverwriteHotspotFile()
{
    // Only lines handed back reach the file.
    if (FHotspotFile.isEmpty() || !WithSave || !FChanged)
        return true;
    if (FHotspotFileStamp && TFileStamp::Of(FHotspotFile) == *FHotspotFileStamp)
        return true;
    return Dialogs().MessageDlg(FHotspotFile + QStringLiteral(" has been changed by another program since it was "
                                                              "opened. Overwrite it?"),
                                TMsgDlgType::mtWarning, mbYes | mbNo) == mrYes;
}

void THSEditForm::FileCancelClick()
{
    ClosingByButton = true;
    close();
}

void THSEditForm::SetModified(bool value)
{
    if (value == FModified)
        return;
    FModified = value;
    if (value) {
        FChanged = true;
        SetStatusText(1, QStringLiteral("Modified"));
        Action(QStringLiteral("FileSave"))->setEnabled(true);
    } else {
        SetStatusText(1, QString());
    }
}

QString THSEditForm::PicturesDir() const
{
    return FWorkCopy ? FWorkCopy->PicturesDir() : QString();
}

void THSEditForm::SetPicturesDir(const QString& dir)
{
    if (!FWorkCopy)
        return;
    QString folder = dir;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    if (folder == FWorkCopy->PicturesDir())
        return;
    FWorkCopy->SetPicturesDir(folder);
    SetStatusText(0, QString()); // panel 0 draws the folder
}

QString THSEditForm::PictureFile() const
{
    return FWorkCopy ? FWorkCopy->PictureFilename() : QString();
}

void THSEditForm::HintToStatusBar(const QString& hint)
{
    if (!hint.isEmpty())
        statusBar()->showMessage(hint);
    else
        statusBar()->clearMessage();
}

bool THSEditForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowBlocked) {
        // A window opened over the editor takes the mouse: the release of
        // the button that drags would never reach the picture.
        GuardEvent([this] { AbandonDrag(); });
    }
    if (event->type() == QEvent::StatusTip) {
        GuardEvent([&] { HintToStatusBar(static_cast<QStatusTipEvent*>(event)->tip()); });
        return true;
    }
    return QMainWindow::event(event);
}

void THSEditForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (FShown || !FWorkCopy)
        return;
    FShown = true;
    GuardEvent([this] { FormShow(); });
}

void THSEditForm::PlaceAtFirstShow()
{
    if (FEditorPicture) {
        FitWindow(true);
    } else if (const QScreen* shown = screen()) {
        // Its own size, centred on the screen.
        const QMargins frame = FrameMargins();
        const QSize framed = geometry().marginsAdded(frame).size();
        const QPoint corner = shown->availableGeometry().center() - QPoint(framed.width() / 2, framed.height() / 2);
        MoveFrameTo(*this, corner, frame);
    }
}

void THSEditForm::FormShow()
{
    // Laid out at the window's own size by now.
    PlaceTreeBox();
    PlaceAtFirstShow();
    FWhenFramed->Arm();
    SetNodeIcon(*FTree, FTree->AddChild(nullptr, FWorkCopy->objectName()), tiRoot);
    SetPictureFile(FWorkCopy->PictureFilename());
    FN2->setVisible(false);
    Action(QStringLiteral("FileSave"))->setVisible(WithSave);
    Action(QStringLiteral("FileCancel"))->setVisible(WithSave);
    bool complete = false;
    {
        const TProgressScope progress(this, QStringLiteral("Loading Hotspots..."), FProgressForm);
        complete = FillTree();
    }
    if (!complete)
        return;
    UpdateButtons();
}
