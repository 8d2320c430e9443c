#pragma once
// The hotspot editor: a modal window in which the pictures and hotspots of
// a map set are drawn, moved, resized, named and deleted. It works on a
// private working copy of the caller's picture component and hands the
// lines (and a changed picture or pictures folder) back only when the user
// accepts a changed copy.

#include "EditorCursors.h"
#include "EditorRegions.h"
#include "EditorScene.h"
#include "EditorState.h"
#include "EditorView.h"
#include "FileStamp.h"
#include "HotspotTree.h"
#include "Picture.h"
#include "gui/InputTypes.h"
#include "gui/WhenFramed.h"

#include <QDate>
#include <QMargins>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QActionGroup;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QScrollArea;
class QSplitter;
class QToolBar;
class QTreeView;
class QTreeWidget;
class TCustomPictozones;
class TImageList;
class TPaintBox;
class TProgressForm;
class TPathPanel;
class TRoundRectOptionsForm;
class QPrinter;

class THSEditForm : public QMainWindow {
    Q_OBJECT
public:
    // The form alone, as the start-up makes it: no working copy, never
    // shown; its clean-up does nothing.
    explicit THSEditForm(QWidget* owner = nullptr);
    // CreateEditor: the form with a working copy of source's lines,
    // picture and pictures folder.
    THSEditForm(QWidget* owner, TCustomPictozones& source);
    ~THSEditForm() override;

    // Shows the window modally until it closes; the modal result.
    int ShowModal();
    int ModalResult() const { return FModalResult; }
    // Any result but none closes the window (after FormCloseQuery).
    void SetModalResult(int result);

    // --- Working copy and editor state ---------------------------------------
    TCustomPictozones* WorkCopy() const { return FWorkCopy; }
    TEditorRegions& Regions() { return FRegions; }
    const TEditorRegions& Regions() const { return FRegions; }
    TEditorState& State() { return FState; }
    const TEditorState& State() const { return FState; }
    // The picture shown, at its own size; null while none is loaded.
    const TPicture* EditorPicture() const { return FEditorPicture ? &*FEditorPicture : nullptr; }
    const std::vector<QRect>& GrabSquares() const { return FGrabSquares; }
    bool Modified() const { return FModified; }
    void SetModified(bool value);
    // Changes not yet handed back to the caller: a save to a hotspots
    // file clears Modified but not these.
    bool Changed() const { return FChanged; }
    int SelectedIndex() const { return FSelectedIndex; }
    int Zoom() const { return FZoom; }
    bool WithSave = false;
    bool ClosingByButton = false;
    bool FillingTree = false;
    bool Closing = false;
    QString BaseCaption;
    // Folder (with "/") of the last picture chosen with the picture dialog.
    QString LastPictureDir;

    QString PicturesDir() const;
    void SetPicturesDir(const QString& dir);
    QString PictureFile() const;
    void SetPictureFile(const QString& name);

    // --- Entry and closing ---------------------------------------------------
    void HintToStatusBar(const QString& hint);
    void FormShow();
    void FormCloseQuery(bool& canClose);
    void FormClose();
    void FileSaveClick();
    void FileCancelClick();
    // The hotspots file the accepted lines will be written to; Save And
    // Exit asks before it hands back lines over a file that another
    // program changed after this call, or before it: holdsLines, asked
    // once the file is stamped, tells whether the lines the editor started
    // from are still what the file holds. Empty: no file to watch.
    void SetHotspotFile(const QString& path, const std::function<bool()>& holdsLines = {});
    QString HotspotFile() const { return FHotspotFile; }

    // --- Drawing surface -----------------------------------------------------
    // Picture pixels to screen pixels at the editor's zoom and back.
    QPoint ToScreen(QPoint p) const;
    QPoint ToPicture(QPoint p) const;
    void SelectHotspot(int index);
    void CreateHandles();
    void RemoveHandles();
    // Repaints what the outline and grab squares of rec cover.
    void InvalidateFigure(const THotspotRecord& rec);
    void PaintBox1Paint(QPainter& painter);
    void PaintBox1MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void PaintBox1MouseMove(TShiftState shift, int x, int y);
    void PaintBox1MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // The picture's pop-up menu at a screen position; nothing while a
    // shape is being drawn.
    void FormPopupMenuPopup(QPoint globalPos);

    // --- Drawing, moving and resizing ------------------------------------------
    void BeginDrawing(bool redefine);
    void EndDrawing(bool cancel);
    // Adds a vertex at a screen point to the polygon being drawn, or
    // closes it (true).
    bool AddVertexOrClose(QPoint p);
    void UpdateRoundRectCorners();
    // The window's key handler, before the focused control; a key it
    // consumes becomes 0.
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void BtnRoundRectDblClick();
    TRoundRectOptionsForm* RoundRectOptionsForm() const { return FRoundRectOptionsForm; }
    // A drawing, move or resize is under way: the commands that change
    // lines wait until it ends.
    bool Busy() const { return FState.DrawingMode || FState.Moving || FState.Resizing; }

    // --- Naming, committing and deleting ---------------------------------------
    bool ValidateName(const QString& newName, const QString& oldName, const QString& picture);
    // True when the shape became a hotspot.
    bool CommitHotspot();
    // Writes rec's line for the loaded picture with region in its slot;
    // its position. A line the list already holds (letter case aside) is
    // refused: the region is deleted, "Not Hotspot was added" shown, and
    // the refusal thrown on.
    int AddHotspotLine(const THotspotRecord& rec, TRegionHandle region);
    bool DeleteSelectedHotspot();
    // The lines of a picture node's hotspots (and the regions of the loaded
    // picture's); the nodes stay. False when there were none.
    bool DeleteLinesOf(const THSTreeNode& picture);
    void HotspotNewClick();
    void HotspotDefineClick();
    void HotspotDeleteClick();
    void HotspotRenameClick();
    void DisplayTreeEdited(THSTreeNode* node, QString& text);
    void HotspotRemoveImageClick();
    void RemoveAllImagesClick();
    void FileClearPictureClick();

    // --- Hotspots files, menus ---------------------------------------------------
    void LoadFromFileClick();
    void SaveToFileClick();
    void FileMenuClick();
    void ViewMenuClick();
    void HotspotMenuClick();

    // --- Report --------------------------------------------------------------------
    // To the file, or to the printer for an empty name.
    void WriteReport(const QString& fileName);
    void FileReportSaveToFileClick();
    void FileReportPrintClick();
    // The printer the report goes to; null when none is installed.
    std::function<std::unique_ptr<QPrinter>()> MakePrinter;
    // The date the report carries.
    std::function<QDate()> Today;

    // --- Help ------------------------------------------------------------------------
    // The help context of F1 pressed in control: a menu's highlighted
    // item's (else the menu's), a control's own or its nearest parent's;
    // the window's when none has one.
    int CurrentHelpContext(const QObject* control) const;
    // Opens the editor's help at the section of context.
    void ShowHelp(int context);

    // --- Zoom, window fitting and view toggles -------------------------------
    void SetZoom(int value);
    void FitWindow(bool centre);
    void UpdateButtons();
    void ViewZoomInClick();
    void ViewZoomOutClick();
    void ViewZoom100Click();
    void ViewShowToolbarClick();
    void ViewShowStatusbarClick();
    void ViewShowExplorerClick();
    void VerticalSplitterMoved();
    bool ShowAllHotspots() const;
    void HotspotShowAllClick();

    // --- Explorer tree -------------------------------------------------------
    // False when the fill was cancelled.
    bool FillTree();
    void UpdateCountCaption();
    void ShowShapeCaption(const THotspotRecord& rec);
    void ListCoordinates(const THotspotRecord& rec);
    void RebuildRegionIndex();
    void RefreshPictureIcons();
    void AddHotspotNode();
    void DisplayTreeChange(THSTreeNode* node);
    void DisplayTreeMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void DisplayTreeContextPopup(QPoint pos);
    void DisplayTreeDeletion(THSTreeNode* node);
    void DisplayTreeDblClick();
    void TreePopupLoadClick();
    // The tree's selected node, or null.
    THSTreeNode* SelectedNode() const;
    void SetSelectedNode(THSTreeNode* node);
    bool TreeReadOnly() const { return FTreeReadOnly; }

    // --- Pictures --------------------------------------------------------------
    void FileLoadPictureClick();
    void LoadPictureFile(const QString& fileName);
    // False when the user declined to set a pictures folder.
    bool AskPicturesDir();

    // The progress window while the tree fills; null otherwise.
    TProgressForm* ProgressForm() const { return FProgressForm; }

    // --- Controls (for the parts that build on this one, and tests) ----------
    QAction* Action(const QString& name) const;
    THSTreeModel& Tree() { return *FTree; }
    QTreeView* DisplayTree() const { return FDisplayTree; }
    QTreeWidget* Coordinates() const { return FCoordinates; }
    QGroupBox* TreeGroupBox() const { return FTreeGroupBox; }
    QGroupBox* CoordinatesGroupBox() const { return FCoordinatesGroupBox; }
    TPaintBox* PaintBox1() const { return FPaintBox1; }
    QScrollArea* ScrollBox() const { return FScrollBox; }
    QWidget* ExplorerPanel() const { return FExplorerPanel; }
    QToolBar* ToolBar() const { return FToolBar; }
    QMenu* FormPopupMenu() const { return FFormPopupMenu; }
    QMenu* TreeHotspotPopupMenu() const { return FTreeHotspotPopupMenu; }
    QMenu* TreeImagePopupMenu() const { return FTreeImagePopupMenu; }
    QMenu* TreePictozonesPopupMenu() const { return FTreePictozonesPopupMenu; }
    // Status panels 1 to 3 (0 is drawn from the pictures folder).
    QString StatusText(int panel) const;
    void SetStatusText(int panel, const QString& text);
    // The text panel 0 draws.
    QString StatusFolderText() const;
    const TEditorCursors& Cursors() const { return FCursors; }

    // Shows a pop-up menu at a screen position; the menu's own modal run
    // unless a test says otherwise.
    std::function<void(QMenu* menu, QPoint globalPos)> PopupMenu;
    // The frame the window system draws around the window (title bar and
    // borders): the platform window's unless a test says otherwise. None
    // until a window manager has framed the shown window.
    std::function<QMargins()> FrameMargins;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void CreateEditor(TCustomPictozones& source);
    void FormDestroy();
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildExplorer();
    void BuildPictureArea();
    void BuildStatusBar();
    QAction* AddAction(const QString& name, const QString& caption, const QString& hint, void (THSEditForm::*handler)(),
                       const QKeySequence& shortcut = QKeySequence(), int helpContext = 0);
    void ShowPopup(QMenu* menu, QPoint globalPos, const std::vector<std::pair<QAction*, QString>>& captions,
                   const std::vector<std::pair<QAction*, bool>>& states);
    void ShowPopupWith(QMenu* menu, QPoint globalPos, const std::vector<std::pair<QAction*, QString>>& captions,
                       const std::vector<std::pair<QAction*, bool>>& states);
    void SetTreeReadOnly(bool value);
    // The window's place when it is first shown: fitted to the picture and
    // centred, or centred at its own size without one.
    void PlaceAtFirstShow();
    // The tree box at its own height, the coordinates box below it.
    void PlaceTreeBox();
    // The tick of each view item follows what is shown.
    void SyncViewChecks();
    void SizePaintBox();
    void ExpandAfterIconRefresh(THSTreeNode* marked);
    void ResizeEdge(bool bottom, int newEdge);
    TEditorScene Scene(std::vector<THotspotRecord>& decoded) const;
    void ConnectCommands();
    // Takes the selected hotspot's line and region out of the working copy
    // while it is moved, resized or redefined; the line is kept to be put
    // back when that ends without a new line.
    void DetachSelectedLine();
    // Puts a detached line back with a region and reselects it; withNode
    // when its tree node went too (a redefinition).
    void RestoreDetachedLine(bool withNode);
    // The detached line's hotspot as rec now holds it: region, line and
    // selection; a refused one gets its old line back and the error passes.
    void CommitDetachedLine(const THotspotRecord& rec);
    void EndDrag();
    // A move or resize under way gives its hotspot back as it was before
    // the press.
    void AbandonDrag();
    // Save And Exit: false when the user chose to stay in the editor.
    bool SaveAndExit();
    // True unless the hotspots file changed since it was stamped and the
    // user does not want it overwritten.
    bool MayOverwriteHotspotFile();
    QSize PictureSize() const;
    bool InPictureArea(int x, int y, int margin) const;
    int DrawingToolCursor() const;
    void PrintReport(QPrinter& printer);
    // The default printer; none gives the user one message.
    std::unique_ptr<QPrinter> ReportPrinter() const;
    void ReleasePicture();
    void NewTreeRoot();
    bool BelongsHere(const QObject* object) const;
    // A key for any control of this editor's windows; true when consumed.
    bool HandleKey(QObject* receiver, QKeyEvent* event);

    // Working copy and state.
    TCustomPictozones* FWorkCopy = nullptr; // child, never shown
    TEditorRegions FRegions;
    TEditorState FState;
    std::optional<TPicture> FEditorPicture;
    std::vector<QRect> FGrabSquares;
    bool FModified = false;
    bool FChanged = false;
    std::optional<QString> FDetachedLine;
    TRoundRectOptionsForm* FRoundRectOptionsForm = nullptr;
    int FSelectedIndex = -1;
    int FZoom = kStartZoom;
    int FModalResult = 0;
    bool FShown = false;
    bool FTreeReadOnly = true;
    bool FShowAll = false;
    int FExplorerWidth = 160;
    QString FPictureDialogDir;
    TEditorCursors FCursors;
    TImageList* FTreeImages = nullptr;
    TProgressForm* FProgressForm = nullptr;
    QPointer<class QEventLoop> FModalLoop;
    // The first placement used a window that had no frame yet: it is made
    // again once the window manager's frame is known.
    TWhenFramed* FWhenFramed = nullptr;
    QString FHotspotFile;
    // Nothing: the file differed from the lines already when the editor
    // opened.
    std::optional<TFileStamp> FHotspotFileStamp;

    // Controls.
    std::map<QString, QAction*> FActions;
    QActionGroup* FDrawingTools = nullptr;
    QAction* FN2 = nullptr;
    QToolBar* FToolBar = nullptr;
    QSplitter* FVerticalSplitter = nullptr;
    QWidget* FExplorerPanel = nullptr;
    QSplitter* FHorizontalSplitter = nullptr;
    QGroupBox* FTreeGroupBox = nullptr;
    QTreeView* FDisplayTree = nullptr;
    THSTreeModel* FTree = nullptr;
    QGroupBox* FCoordinatesGroupBox = nullptr;
    QTreeWidget* FCoordinates = nullptr;
    QScrollArea* FScrollBox = nullptr;
    TPaintBox* FPaintBox1 = nullptr;
    TPathPanel* FFolderPanel = nullptr;
    std::vector<QLabel*> FStatusPanels; // panels 1 to 3
    QMenu* FFormPopupMenu = nullptr;
    QMenu* FTreeHotspotPopupMenu = nullptr;
    QMenu* FTreeImagePopupMenu = nullptr;
    QMenu* FTreePictozonesPopupMenu = nullptr;

};

// The editor that EditHotspots is running (or the start-up's form); null
// once it is gone.
extern QPointer<THSEditForm> HSEditForm;

// Runs the editor modally on a copy of images; true when changed
// definitions were accepted and copied back. The folder argument is the
// caller's pictures folder; the editor takes its folder from images.
// HotspotFile names the file the caller writes accepted lines to (empty
// for none): Save And Exit asks before overwriting changes another
// program made to it while the editor was open, or before, since Images'
// lines were read: HoldsFileLines tells whether they are still what the
// file holds (without it, they are taken to be).
bool EditHotspots(TCustomPictozones& Images, bool WithSave, const QString& PicturesDir,
                  const QString& HotspotFile = QString(), const std::function<bool()>& HoldsFileLines = {});
