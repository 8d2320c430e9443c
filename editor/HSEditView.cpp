// The editor's view: zoom and caption, fitting the window to the picture,
// showing and hiding the tool bar, status bar and explorer, and which tool
// commands can run.

#include "HSEdit.h"

#include "CustomPictoz.h"
#include "EditorCommands.h"
#include "EditorGeometry.h"
#include "gui/FramePlace.h"
#include "gui/PaintBox.h"

#include <QAction>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

namespace {

constexpr int kExplorerWidth = 160;

} // namespace

void THSEditForm::SizePaintBox()
{
    FPaintBox1->resize(FEditorPicture ? ZoomedSize(FEditorPicture->Image().size(), FZoom) : QSize(0, 0));
}

void THSEditForm::SetZoom(int value)
{
    // A drag keeps its place in screen pixels: the zoom waits for its end.
    if (value == FZoom || FState.Moving || FState.Resizing)
        return;
    // The picture point in the middle of the view stays there.
    QScrollBar* horizontal = FScrollBox->horizontalScrollBar();
    QScrollBar* vertical = FScrollBox->verticalScrollBar();
    const QSize view = FScrollBox->viewport()->size();
    const QPoint middle =
        ::ToPicture(QPoint(horizontal->value() + view.width() / 2, vertical->value() + view.height() / 2), FZoom);
    // A shape being drawn keeps its points (picture pixels); the pointer's
    // last place is taken to the new zoom. No hotspot is selected then.
    const bool drawing = FState.DrawingMode;
    const QPoint lastPoint = ::ToPicture(FState.LastPoint, FZoom);
    const int remembered = FSelectedIndex;
    const QString prompt = StatusText(3); // a drawing's prompt stays
    SelectHotspot(-1);
    FZoom = value;
    SizePaintBox();
    SetPictureFile(PictureFile());
    if (drawing) {
        FState.LastPoint = ::ToScreen(lastPoint, FZoom);
        SetStatusText(3, prompt);
    } else {
        SelectHotspot(remembered);
    }
    const QPoint moved = ::ToScreen(middle, FZoom);
    horizontal->setValue(moved.x() - view.width() / 2);
    vertical->setValue(moved.y() - view.height() / 2);
    FPaintBox1->update();
}

void THSEditForm::SetPictureFile(const QString& name)
{
    if (!FWorkCopy)
        return;
    FWorkCopy->SetPictureFilename(name);
    setWindowTitle(EditorCaption(BaseCaption, name, FZoom));
    RefreshPictureIcons();
}

void THSEditForm::ViewZoomInClick()
{
    if (const std::optional<int> zoom = ZoomInStep(FZoom))
        SetZoom(*zoom);
}

void THSEditForm::ViewZoomOutClick()
{
    if (const std::optional<int> zoom = ZoomOutStep(FZoom))
        SetZoom(*zoom);
}

void THSEditForm::ViewZoom100Click()
{
    SetZoom(kStartZoom);
}

void THSEditForm::FitWindow(bool centre)
{
    if (!FEditorPicture)
        return;
    if (isMaximized() || isFullScreen())
        return; // the placement of a maximised window is not ours to set
    // The frame as the window system reports it: none yet while no window
    // manager has framed the window (the first show repeats the fit then).
    const QMargins margins = FrameMargins();
    const QRect frame = geometry().marginsAdded(margins);
    const QSize decoration = frame.size() - size();
    TFitParts parts;
    parts.ExplorerWidth = FExplorerPanel->isHidden() ? 0 : FExplorerWidth;
    parts.SplitterWidth = FExplorerPanel->isHidden() ? 0 : FVerticalSplitter->handleWidth();
    parts.ToolBarHeight = FToolBar->isHidden() ? 0 : FToolBar->height();
    parts.StatusBarHeight = statusBar()->isHidden() ? 0 : statusBar()->height();
    // The menu bar lies outside the old window's client area.
    parts.Frame = decoration + QSize(0, menuBar()->isHidden() ? 0 : menuBar()->sizeHint().height());
    const QScreen* shown = screen();
    const QRect available = shown ? shown->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect placed = FitWindowRect(FEditorPicture->Image().size(), parts, frame, available, centre);
    resize(placed.size() - decoration);
    MoveFrameTo(*this, placed.topLeft(), margins);
    // At once, not at the next repaint.
    if (FPaintBox1->isVisible())
        FPaintBox1->repaint();
}

void THSEditForm::ResizeEdge(bool bottom, int edge)
{
    const QRect frame = frameGeometry();
    const QSize decoration = frame.size() - size();
    if (bottom)
        resize(width(), std::max(0, edge - frame.top() - decoration.height()));
    else
        resize(std::max(0, edge - frame.left() - decoration.width()), height());
}

void THSEditForm::ViewShowToolbarClick()
{
    const bool show = FToolBar->isHidden();
    const QRect frame = frameGeometry();
    const int bottom = frame.top() + frame.height();
    const QScreen* shown = screen();
    const int screenBottom = shown ? shown->availableGeometry().bottom() + 1 : bottom;
    const int size = FToolBar->height();
    FToolBar->setVisible(show);
    ResizeEdge(true, show ? EdgeAfterShowing(bottom, size, screenBottom) : EdgeAfterHiding(bottom, size, kLeastAreaHeight));
    SyncViewChecks();
    update();
}

void THSEditForm::ViewShowStatusbarClick()
{
    QStatusBar* bar = statusBar();
    const bool show = bar->isHidden();
    const QRect frame = frameGeometry();
    const int bottom = frame.top() + frame.height();
    const QScreen* shown = screen();
    const int screenBottom = shown ? shown->availableGeometry().bottom() + 1 : bottom;
    const int size = bar->height();
    bar->setVisible(show);
    ResizeEdge(true, show ? EdgeAfterShowing(bottom, size, screenBottom) : EdgeAfterHiding(bottom, size, kLeastAreaHeight));
    SyncViewChecks();
    update();
}

void THSEditForm::ViewShowExplorerClick()
{
    const bool show = FExplorerPanel->isHidden();
    const QRect frame = frameGeometry();
    const int right = frame.left() + frame.width();
    const QScreen* shown = screen();
    const int screenRight = shown ? shown->availableGeometry().right() + 1 : right;
    const int size = kExplorerWidth + FVerticalSplitter->handleWidth();
    FExplorerPanel->setVisible(show);
    if (show) {
        // Shown again at its first width, whatever the splitter had made it.
        FExplorerWidth = kExplorerWidth;
        const int total = FVerticalSplitter->width();
        FVerticalSplitter->setSizes({kExplorerWidth, std::max(0, total - size)});
    }
    ResizeEdge(false, show ? EdgeAfterShowing(right, size, screenRight) : EdgeAfterHiding(right, size, kLeastAreaWidth));
    SyncViewChecks();
    update();
}

void THSEditForm::VerticalSplitterMoved()
{
    if (!FExplorerPanel->isHidden())
        FExplorerWidth = FVerticalSplitter->sizes().value(0, kExplorerWidth);
    FitWindow(false);
}

void THSEditForm::SyncViewChecks()
{
    Action(QStringLiteral("ViewShowToolbar"))->setChecked(!FToolBar->isHidden());
    Action(QStringLiteral("ViewShowStatusbar"))->setChecked(!statusBar()->isHidden());
    Action(QStringLiteral("ViewShowExplorer"))->setChecked(!FExplorerPanel->isHidden());
    Action(QStringLiteral("HotspotShowAll"))->setChecked(FShowAll);
}

bool THSEditForm::ShowAllHotspots() const
{
    return FShowAll;
}

void THSEditForm::HotspotShowAllClick()
{
    FShowAll = !FShowAll;
    SyncViewChecks();
    FPaintBox1->update();
}

void THSEditForm::UpdateButtons()
{
    TEditorStatus status;
    status.PictureLoaded = FEditorPicture.has_value();
    status.Drawing = FState.DrawingMode;
    status.SelectedIndex = FSelectedIndex;
    status.Modified = FChanged;
    const TToolStates states = ToolStates(status);
    const std::pair<const char*, bool> actions[] = {
        {"FileSave", states.Save},           {"FileCancel", states.Cancel},
        {"FileLoadPicture", states.LoadPicture}, {"HotspotNew", states.New},
        {"HotspotDelete", states.Delete},    {"HotspotDefine", states.Define},
        {"ViewShowExplorer", states.Explore}, {"HotspotShowAll", states.ShowAll},
        {"ViewZoomIn", states.ZoomIn},       {"ViewZoomOut", states.ZoomOut},
        {"ViewZoom100", states.Zoom100},     {"DrawPolygon", states.Polygon},
        {"DrawEllipse", states.Ellipse},     {"DrawRoundRect", states.RoundRect},
    };
    for (const auto& [name, enabled] : actions)
        Action(QLatin1String(name))->setEnabled(enabled);
}
