// The picture area: the picture at the zoom with the figures drawn from
// the editor's state, the selection of a hotspot with its grab squares,
// the pointer position, and the picture's pop-up menu.

#include "HSEdit.h"

#include "CustomPictoz.h"
#include "EditorGeometry.h"
#include "RoundRectOpt.h"
#include "core/Exceptions.h"
#include "gui/EventGuard.h"
#include "gui/PaintBox.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolBar>
#include <QTreeView>

// Maps between screen and picture coordinates at the current zoom, and tracks which hotspot is
// selected together with the grab squares drawn around it. SelectHotspot decodes the chosen
// hotspot's line into FState.CurrentRegion, rebuilds the squares and asks for a repaint. Painting
// builds a scene from the editor state through Scene and hands it to PaintEditorScene. The event
// filter routes double clicks on the round-rectangle tool button, right releases beside the
// picture, and the tree's releases and keyboard context requests into the form's handlers.
QPoint THSEditForm::ToScreen(QPoint p) const
{
    return ::ToScreen(p, FZoom);
}

QPoint THSEditForm::ToPicture(QPoint p) const
{
    return ::ToPicture(p, FZoom);
}

void THSEditForm::SelectHotspot(int index)
{
    // -1 clears the selection; any other out-of-range index is ignored, and the current selection
    // and its squares stay as they are.
    if (index < -1 || index >= FRegions.Count())
        return;
    // The old squares are invalidated before new ones exist, so both the old and the new places
    // repaint.
    RemoveHandles();
    if (index == -1) {
        FState.CurrentRegionHandle = 0;
        SetStatusText(3, QString());
        FSelectedIndex = -1;
    } else {
        const TEditorRegions::TEntry& entry = FRegions.Entry(index);
        FState.CurrentRegionHandle = entry.Region;
        QString picture;
        try {
            // Refills CurrentRegion from the stored line so that the record matches the region
            // handle; the decoded picture name is not used.
            DecodeHotspot(FWorkCopy->HotspotsDef()[entry.Line], picture, FState.CurrentRegion, true);
        } catch (const EConvertError&) {
            ClearHotspotRecord(FState.CurrentRegion); // its region was made from it: cannot happen
        }
        FSelectedIndex = index;
        // The squares come from the record just decoded, at the current zoom.
        CreateHandles();
        SetStatusText(3, FState.CurrentRegion.TargetName);
    }
    UpdateButtons();
    if (FRoundRectOptionsForm)
        FRoundRectOptionsForm->UpdateButtonState();
    FPaintBox1->update();
}

void THSEditForm::CreateHandles()
{
    // Existing squares are kept as they are; callers clear them with RemoveHandles first, as
    // SelectHotspot does.
    if (!FGrabSquares.empty())
        return;
    FGrabSquares = ::GrabSquares(FState.CurrentRegion, FZoom);
}

void THSEditForm::RemoveHandles()
{
    // Each square is repainted before it is forgotten, so no stale handle stays on screen.
    for (const QRect& square : FGrabSquares)
        FPaintBox1->update(square);
    FGrabSquares.clear();
}

void THSEditForm::InvalidateFigure(const THotspotRecord& rec)
{
    const QRect bounds = FigureBounds(rec, FZoom);
    // Empty bounds request no repaint.
    if (!bounds.isEmpty())
        FPaintBox1->update(bounds);
}

TEditorScene THSEditForm::Scene(std::vector<THotspotRecord>& decoded) const
{
    TEditorScene scene;
    // Without a working copy the scene has no figures, only the picture and the area size.
    if (FWorkCopy)
        scene = MakeEditorScene(FState, FRegions, FWorkCopy->HotspotsDef(), FZoom, ShowAllHotspots(), FSelectedIndex,
                                FGrabSquares, decoded);
    scene.Picture = FEditorPicture ? &FEditorPicture->Image() : nullptr;
    scene.AreaSize = FPaintBox1->size();
    return scene;
}

void THSEditForm::PaintBox1Paint(QPainter& painter)
{
    // Only the exposed part is painted; when the painter has no clip, the whole box counts as
    // exposed.
    const QRect exposed = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : FPaintBox1->rect();
    // With no picture, the exposed area is cleared to the window colour.
    if (!FEditorPicture)
        painter.fillRect(exposed, palette().window());
    // Kept in this frame across both building the scene and painting it.
    std::vector<THotspotRecord> decoded;
    PaintEditorScene(painter, exposed, Scene(decoded));
}

void THSEditForm::FormPopupMenuPopup(QPoint globalPos)
{
    // Not while a shape is being drawn.
    if (FState.DrawingMode)
        return;
    const bool picture = FEditorPicture.has_value();
    // Hotspot commands need both a picture and a selected region handle.
    const bool onHotspot = picture && FState.CurrentRegionHandle != 0;
    // The explorer item's text follows the panel's current visibility; load and explorer items
    // stay enabled even with no picture.
    ShowPopup(FFormPopupMenu, globalPos,
              {{Action(QStringLiteral("ViewShowExplorer")),
                FExplorerPanel->isHidden() ? QStringLiteral("Show &Explorer") : QStringLiteral("Hide &Explorer")},
               {Action(QStringLiteral("HotspotDefine")), QStringLiteral("&Redefine Hotspot")},
               {Action(QStringLiteral("ViewZoomIn")), QStringLiteral("Zoom & In")},
               {Action(QStringLiteral("ViewZoom100")), QStringLiteral("Zoom 100%")}},
              {{Action(QStringLiteral("FileLoadPicture")), true},
               {Action(QStringLiteral("FileClearPicture")), picture},
               {Action(QStringLiteral("HotspotNew")), picture},
               {Action(QStringLiteral("HotspotDelete")), onHotspot},
               {Action(QStringLiteral("ViewShowExplorer")), true},
               {Action(QStringLiteral("HotspotDefine")), onHotspot},
               {Action(QStringLiteral("ViewZoomIn")), picture},
               {Action(QStringLiteral("ViewZoomOut")), picture},
               {Action(QStringLiteral("ViewZoom100")), picture}});
}

bool THSEditForm::eventFilter(QObject* watched, QEvent* event)
{
    // Events come while the controls are being made.
    if (!FScrollBox || !FDisplayTree || !FToolBar)
        return QMainWindow::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    // A double click on the round-rectangle tool button is consumed here and goes no further.
    if (type == QEvent::MouseButtonDblClick &&
        watched == FToolBar->widgetForAction(Action(QStringLiteral("DrawRoundRect")))) {
        GuardEvent([this] { BtnRoundRectDblClick(); });
        return true;
    }
    if (watched == FScrollBox->viewport() && type == QEvent::MouseButtonRelease) {
        // Beside the picture (the picture area reports its own releases).
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only the right button opens the picture menu; the release is still passed on to the base
        // filter below.
        if (mouse->button() == Qt::RightButton)
            GuardEvent([&] { FormPopupMenuPopup(mouse->globalPosition().toPoint()); });
    } else if (watched == FDisplayTree->viewport() && type == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        GuardEvent([&] {
            // The position is in viewport coordinates, which is what indexAt expects in
            // DisplayTreeMouseUp.
            const QPoint p = mouse->position().toPoint();
            DisplayTreeMouseUp(MouseButtonOf(mouse->button()), ShiftStateOf(*mouse), p.x(), p.y());
        });
    } else if ((watched == FDisplayTree || watched == FDisplayTree->viewport()) && type == QEvent::ContextMenu) {
        // A mouse's request comes with its release above; the keyboard's
        // opens the menu for the selected node.
        const auto* request = static_cast<QContextMenuEvent*>(event);
        // Mouse requests are swallowed without a menu, since the release branch above has already
        // shown it.
        if (request->reason() == QContextMenuEvent::Keyboard)
            GuardEvent([&] {
                // With no selected node the rectangle is invalid, and the menu is placed at the
                // viewport origin.
                const QRect at = FDisplayTree->visualRect(FTree->IndexOf(SelectedNode()));
                DisplayTreeContextPopup(at.isValid() ? at.center() : QPoint(0, 0));
            });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
