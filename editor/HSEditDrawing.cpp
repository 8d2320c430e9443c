// Drawing new shapes, moving a hotspot and dragging one of its vertices:
// the picture area's mouse handlers, Escape, and the options of rounded
// rectangles.

#include "HSEdit.h"

#include "CustomPictoz.h"
#include "EditorGeometry.h"
#include "EditorShapes.h"
#include "RoundRectOpt.h"
#include "core/Exceptions.h"
#include "gui/PaintBox.h"

#include <QAction>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>

// Without a loaded picture this is 0x0, and that size is what MoveHotspot and ResizeVertex get as
// the picture's bounds.
QSize THSEditForm::PictureSize() const
{
    return FEditorPicture ? FEditorPicture->Image().size() : QSize(0, 0);
}

// The paint box rectangle is widened by margin on every side, so with margin 3 on a box 200 wide
// any x from -3 to 203 counts as inside.
bool THSEditForm::InPictureArea(int x, int y, int margin) const
{
    return x >= -margin && y >= -margin && x <= FPaintBox1->width() + margin && y <= FPaintBox1->height() + margin;
}

// If both are checked, Ellipse wins over round rectangle; with neither checked, the polygon tool
// is assumed.
int THSEditForm::DrawingToolCursor() const
{
    if (Action(QStringLiteral("DrawEllipse"))->isChecked())
        return crDrawEllipse;
    if (Action(QStringLiteral("DrawRoundRect"))->isChecked())
        return crDrawRoundRect;
    return crDrawPoly;
}

// Moves the selected hotspot's line out of the definition into FDetachedLine and frees its region,
// so a drag or redraw then works on FState.CurrentRegion alone; CommitDetachedLine or
// RestoreDetachedLine has to follow. With no valid selected line it returns without touching
// FDetachedLine, so callers test it afterwards.
void THSEditForm::DetachSelectedLine()
{
    TStringList& lines = FWorkCopy->HotspotsDef();
    const int k = FSelectedIndex >= 0 ? FRegions.Entry(FSelectedIndex).Line : -1;
    if (k < 0 || k >= lines.Count())
        return;
    FDetachedLine = lines[k];
    // The region is taken from the line before the line is deleted.
    const TRegionHandle region = lines.Objects(k);
    lines.Delete(k);
    // Lines after k now sit one place earlier, so the index is rebuilt before the region is freed.
    RebuildRegionIndex();
    TRegionHandle handle = region;
    FRegions.Delete(handle);
    FState.CurrentRegionHandle = 0;
}

// Appends the detached line to the definition again and decodes it into a fresh region. withNode
// adds a new tree node for it, as after a redraw that removed the node; otherwise the hotspot is
// reselected and its tree node refreshed.
void THSEditForm::RestoreDetachedLine(bool withNode)
{
    if (!FDetachedLine)
        return;
    // The copy is reset before decoding, so a failure below cannot leave it to be restored a
    // second time.
    const QString line = *FDetachedLine;
    FDetachedLine.reset();
    TStringList& lines = FWorkCopy->HotspotsDef();
    if (lines.IndexOf(line) >= 0)
        return; // an equal line came meanwhile: nothing is lost
    THotspotRecord rec;
    QString picture;
    TRegionHandle region = 0;
    // A failed decode or region check does not lose the line; it is still appended, with handle 0.
    try {
        DecodeHotspot(line, picture, rec, true);
        region = FRegions.CreateChecked(rec);
    } catch (const Exception&) {
        region = 0; // the line stays, without a region, as it was read
    }
    // AddObject appends, so the restored line ends up last whatever its earlier place.
    lines.AddObject(line, region);
    RebuildRegionIndex();
    FState.CurrentRegion = rec;
    FState.CurrentRegionHandle = region;
    if (withNode) {
        AddHotspotNode(); // selects it
    } else {
        SelectHotspot(FRegions.IndexOf(region));
        if (const QModelIndex index = FDisplayTree->currentIndex(); index.isValid())
            if (THSTreeNode* node = FTree->NodeOf(index); node && node->IsHotspot())
                DisplayTreeChange(node);
    }
    FPaintBox1->update();
}

// Enters drawing mode. With redefine and a selected hotspot, that hotspot's line and tree node are
// removed at once and only its target name is kept for the new shape; EndDrawing puts the line
// back if no new shape is committed.
void THSEditForm::BeginDrawing(bool redefine)
{
    if (!FWorkCopy || !FEditorPicture || Busy())
        return;
    RemoveHandles();
    FDetachedLine.reset();
    if (redefine) {
        const QString name = FState.CurrentRegion.TargetName;
        if (FState.CurrentRegionHandle != 0) {
            DetachSelectedLine();
            FState.DrawingMode = true;
            if (THSTreeNode* node = SelectedNode(); node && node->IsHotspot())
                FTree->DeleteNode(node);
            UpdateCountCaption();
        }
        FState.CurrentRegion.Clear();
        FState.CurrentRegion.TargetName = name;
    } else {
        FState.CurrentRegion.Clear();
    }
    FState.DrawingMode = true;
    SetSelectedNode(FTree->FirstNode());
    // No hotspot is selected while one is drawn; the record keeps the name.
    const THotspotRecord drawn = FState.CurrentRegion;
    SelectHotspot(-1);
    FState.CurrentRegion = drawn;
    FState.CurrentRegionHandle = 0;
    FCursors.SetApplicationCursor(DrawingToolCursor());
    UpdateButtons();
    FPaintBox1->update();
}

// Leaves drawing mode, commits the drawn shape if it is a real one and creates its handles;
// otherwise the shape is dropped and any line detached for a redefine returns with its node. If
// CommitHotspot throws, the old line is restored before the exception goes on.
void THSEditForm::EndDrawing(bool cancel)
{
    FState.DrawingMode = false;
    FCursors.SetApplicationCursor(0);
    const THotspotRecord& rec = FState.CurrentRegion;
    // A shape needs width and height: one with a zero side is dropped.
    const bool shape = rec.Kind == THotspotKind::hkPolygon ? rec.UsedPoints() >= 3
                                                            : rec.P(1).x() != rec.P(3).x() && rec.P(1).y() != rec.P(3).y();
    bool committed = false;
    try {
        if (!cancel && shape)
            committed = CommitHotspot();
    } catch (...) {
        RestoreDetachedLine(true);
        UpdateButtons();
        FPaintBox1->update();
        throw;
    }
    if (committed) {
        CreateHandles();
    } else {
        // With nothing detached, the unused shape is cleared here; otherwise RestoreDetachedLine
        // overwrites the record with the decoded old line.
        if (!FDetachedLine)
            FState.CurrentRegion.Clear();
        RestoreDetachedLine(true);
    }
    if (!committed && FSelectedIndex < 0)
        SetStatusText(3, QString());
    UpdateButtons();
    FPaintBox1->update();
}

// Adds p, in picture coordinates, as the next polygon vertex unless ClosesPolygon, which depends
// on the zoom, finds that the press closes the outline; then true is returned and nothing is
// added. Vertices are 1-based: the first one goes to P(1).
bool THSEditForm::AddVertexOrClose(QPoint p)
{
    THotspotRecord& rec = FState.CurrentRegion;
    rec.Kind = THotspotKind::hkPolygon;
    if (ClosesPolygon(rec, p, FZoom))
        return true;
    rec.Count = rec.UsedPoints() + 1;
    rec.P(rec.Count) = ToPicture(p);
    return false;
}

void THSEditForm::PaintBox1MouseDown(TMouseButton button, TShiftState, int x, int y)
{
    // Nothing is drawn or dragged without a picture: no line without one.
    if (!FWorkCopy || !FEditorPicture)
        return;
    const QPoint at(x, y);
    if (FState.DrawingMode) {
        if (button != TMouseButton::mbLeft)
            return;
        THotspotRecord& rec = FState.CurrentRegion;
        // Each left press adds a vertex; LastPoint keeps the screen position from which MouseMove
        // draws the line to the cursor.
        if (DrawingToolCursor() == crDrawPoly) {
            const bool closed = AddVertexOrClose(at);
            FState.LastPoint = at;
            if (closed)
                EndDrawing(false);
            else
                FPaintBox1->update();
            return;
        }
        // Ellipse and round rectangle start as a zero-size shape at the press; MouseMove stretches
        // the second corner and the release ends the drawing. A round rectangle also keeps the
        // option form's corner size in P(5), hence Count 5.
        const QPoint p = ToPicture(at);
        SetShapeCorners(rec, p, p);
        if (DrawingToolCursor() == crDrawEllipse) {
            rec.Kind = THotspotKind::hkEllipse;
            rec.Count = 4;
        } else {
            rec.Kind = THotspotKind::hkRoundRect;
            rec.Count = 5;
            rec.P(5) = QPoint(FRoundRectOptionsForm->CornerWidth(), FRoundRectOptionsForm->CornerHeight());
        }
        FPaintBox1->update();
        return;
    }
    if (FState.Moving || FState.Resizing)
        return; // a second button during a drag
    // A resize starts only from a grab square under the press itself.
    for (size_t n = 0; n < FGrabSquares.size(); ++n) {
        // Grab squares count only while a hotspot is selected.
        if (FSelectedIndex < 0 || !FGrabSquares[n].contains(at))
            continue;
        // GrabbedVertex is 1-based: square n belongs to vertex n+1, as P() counts.
        FState.GrabbedVertex = static_cast<int>(n) + 1;
        // Invalidated while the old outline is still known, so that area is repainted.
        InvalidateFigure(FState.CurrentRegion);
        DetachSelectedLine();
        if (!FDetachedLine)
            return;
        FState.Resizing = true;
        FState.Moved = false;
        FState.LastPoint = at;
        FCursors.SetApplicationCursor(crSizeAll);
        return;
    }
    // A press anywhere else picks the region under it. A different hotspot is selected through its
    // tree node, and directly only if that did not already select it; then a move starts.
    const int hit = FRegions.EntryAt(ToPicture(at));
    if (hit < 0)
        return;
    if (hit != FSelectedIndex) {
        if (THSTreeNode* node = LineIndexToNode(*FTree, FWorkCopy->HotspotsDef(), FRegions.Entry(hit).Line))
            SetSelectedNode(node);
        if (FSelectedIndex != hit)
            SelectHotspot(hit);
    }
    DetachSelectedLine();
    if (!FDetachedLine)
        return;
    FState.Moving = true;
    FState.Moved = false;
    FState.LastPoint = at;
    FCursors.SetApplicationCursor(crHandGrab);
}

void THSEditForm::PaintBox1MouseMove(TShiftState shift, int x, int y)
{
    const QPoint p = ToPicture(QPoint(x, y));
    // Status panel 2 always shows the cursor in picture coordinates, in every mode.
    SetStatusText(2, QString::asprintf("X: %4d, Y: %4d", p.x(), p.y()));
    THotspotRecord& rec = FState.CurrentRegion;
    // A drag lives as long as its button: without one held, the release
    // went elsewhere (to a window opened over the picture, say).
    if ((FState.Moving || FState.Resizing) && (shift & (ssLeft | ssRight | ssMiddle)) == 0)
        AbandonDrag();
    if (FState.DrawingMode) {
        if (!InPictureArea(x, y, 0))
            return;
        const int tool = DrawingToolCursor();
        // Both the old segment, from the last vertex to the previous mouse position, and the new
        // one are invalidated, each padded by one pixel.
        if (tool == crDrawPoly && rec.Kind == THotspotKind::hkPolygon && rec.UsedPoints() > 0) {
            const QPoint last = ToScreen(rec.P(rec.UsedPoints()));
            FPaintBox1->update(QRect(last, FState.LastPoint).normalized().adjusted(-1, -1, 1, 1));
            FState.LastPoint = QPoint(x, y);
            FPaintBox1->update(QRect(last, FState.LastPoint).normalized().adjusted(-1, -1, 1, 1));
        } else if ((tool == crDrawEllipse && rec.Kind == THotspotKind::hkEllipse) ||
                   (tool == crDrawRoundRect && rec.Kind == THotspotKind::hkRoundRect)) {
            // With Shift, y is replaced by SquaredY, computed from the first corner on screen and
            // x.
            if (shift & ssShift)
                y = SquaredY(ToScreen(rec.P(1)), x);
            // Invalidating before and after the change repaints both the old and the new outline.
            InvalidateFigure(rec);
            SetShapeCorners(rec, rec.P(1), ToPicture(QPoint(x, y)));
            InvalidateFigure(rec);
        }
        return;
    }
    if (FState.Moving) {
        if (QPoint(x, y) == FState.LastPoint)
            return;
        InvalidateFigure(rec);
        RemoveHandles();
        // The screen delta becomes picture units through the zoom percent: at FZoom 200 a 10-pixel
        // move is 5. Integer division truncates, so a 1-pixel step at 200 moves nothing, yet
        // LastPoint still advances.
        MoveHotspot(rec, (x - FState.LastPoint.x()) * 100 / FZoom, (y - FState.LastPoint.y()) * 100 / FZoom,
                    PictureSize());
        FState.LastPoint = QPoint(x, y);
        FState.Moved = true;
        SetModified(true);
        CreateHandles();
        InvalidateFigure(rec);
        // Leaving the paint box ends the move as if the button were released.
        if (!InPictureArea(x, y, 0))
            PaintBox1MouseUp(TMouseButton::mbLeft, shift, x, y);
        return;
    }
    if (FState.Resizing) {
        const int g = FState.GrabbedVertex;
        InvalidateFigure(rec);
        RemoveHandles();
        // The grabbed vertex is offset to the cursor's picture position; Shift is passed on to
        // ResizeVertex.
        ResizeVertex(rec, g, p.x() - rec.P(g).x(), p.y() - rec.P(g).y(), (shift & ssShift) != 0, PictureSize());
        FState.Moved = true;
        CreateHandles();
        InvalidateFigure(rec);
        SetModified(true);
        // A resize tolerates 3 pixels outside the box before it ends, while a move ends at the
        // edge.
        if (!InPictureArea(x, y, 3))
            PaintBox1MouseUp(TMouseButton::mbLeft, shift, x, y);
        return;
    }
    // With no drag, hovering over a grab square shows the sizing cursor and remembers its vertex;
    // anywhere else the default cursor returns.
    if (FGrabSquares.empty())
        return;
    for (size_t n = 0; n < FGrabSquares.size(); ++n) {
        if (FGrabSquares[n].contains(QPoint(x, y))) {
            FCursors.SetApplicationCursor(crSizeAll);
            FState.GrabbedVertex = static_cast<int>(n) + 1;
            return;
        }
    }
    FCursors.SetApplicationCursor(0);
}

// Makes a new region and line from the edited record. On failure the old detached line is
// restored, keeping its existing tree node, and the exception goes on. On success the detached
// copy is dropped and the selection index is found again from the handle, since the line was
// appended.
void THSEditForm::CommitDetachedLine(const THotspotRecord& rec)
{
    try {
        FState.CurrentRegionHandle = FRegions.CreateChecked(rec);
        AddHotspotLine(rec, FState.CurrentRegionHandle);
    } catch (...) {
        // The hotspot keeps its line from before the change.
        RestoreDetachedLine(false);
        throw;
    }
    FDetachedLine.reset();
    RebuildRegionIndex();
    FSelectedIndex = FRegions.IndexOf(FState.CurrentRegionHandle);
    ListCoordinates(rec);
    CreateHandles();
}

// Cursor and drag flags are reset before committing, so no drag stays active even if
// CommitDetachedLine throws.
void THSEditForm::EndDrag()
{
    FCursors.SetApplicationCursor(0);
    FState.Moving = false;
    FState.Resizing = false;
    CommitDetachedLine(FState.CurrentRegion);
    UpdateButtons();
    FPaintBox1->update();
}

void THSEditForm::PaintBox1MouseUp(TMouseButton button, TShiftState, int x, int y)
{
    // Read before EndDrawing turns drawing mode off, so a right release that ends a shape opens no
    // pop-up. A polygon goes on across releases; only the other shapes end here.
    const bool drawing = FState.DrawingMode;
    if (drawing) {
        if (FState.CurrentRegion.Kind != THotspotKind::hkPolygon)
            EndDrawing(false);
    } else if (FState.Moving || FState.Resizing) {
        EndDrag();
    }
    // The pop-up comes with the release, once a drag has ended.
    if (button == TMouseButton::mbRight && !drawing)
        FormPopupMenuPopup(FPaintBox1->mapToGlobal(QPoint(x, y)));
}

// Only a plain Escape during drawing cancels the shape; setting key to 0 tells HandleKey the key
// was taken.
void THSEditForm::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (key != Qt::Key_Escape || (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ||
        !FState.DrawingMode)
        return;
    EndDrawing(true);
    // A selected node is cleared through SetSelectedNode; with none, DisplayTreeChange is called
    // directly.
    if (SelectedNode())
        SetSelectedNode(nullptr);
    else
        DisplayTreeChange(nullptr);
    SelectHotspot(-1);
    FPaintBox1->update();
    key = 0;
}

void THSEditForm::BtnRoundRectDblClick()
{
    QWidget* button = FToolBar->widgetForAction(Action(QStringLiteral("DrawRoundRect")));
    // The options form opens at the round-rectangle button's screen position, or at the screen
    // origin if the button has no widget.
    FRoundRectOptionsForm->ShowAt(button ? button->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0));
}

// Applies the option form's corner size to the selected round rectangle only if both values are
// strictly below its width and height; a shape 40 wide accepts a corner width of 39 at most.
// qint64 keeps the subtraction from overflowing.
void THSEditForm::UpdateRoundRectCorners()
{
    THotspotRecord& rec = FState.CurrentRegion;
    const int wc = FRoundRectOptionsForm->CornerWidth();
    const int hc = FRoundRectOptionsForm->CornerHeight();
    if (Busy() || rec.Kind != THotspotKind::hkRoundRect || FSelectedIndex == -1 ||
        qint64(wc) >= qint64(rec.P(3).x()) - rec.P(1).x() || qint64(hc) >= qint64(rec.P(3).y()) - rec.P(1).y())
        return;
    DetachSelectedLine();
    if (!FDetachedLine)
        return;
    InvalidateFigure(rec);
    RemoveHandles();
    // The new corner goes into P(5) while the line is detached, and CommitDetachedLine then writes
    // it back as a new line.
    rec.P(5) = QPoint(wc, hc);
    CommitDetachedLine(rec);
    InvalidateFigure(rec);
    SetModified(true);
}
