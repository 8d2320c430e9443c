#pragma once
// What the editor's picture area shows, made from the editor's state and
// painted whole on every repaint: the picture at the zoom, then with an
// inverting pen the outlines, the rubber band of a polygon being drawn and
// the grab squares. An "erase" is a repaint of the part a figure covered.

#include "EditorRegions.h"
#include "EditorState.h"

#include <QImage>
#include <QLine>
#include <QRect>
#include <optional>
#include <vector>

class QPainter;

struct TEditorScene {
    const QImage* Picture = nullptr; // none: nothing under the figures
    QSize AreaSize;                  // the picture area at the zoom
    int Zoom = 100;
    // Outlines in picture pixels; the last may be drawn open.
    std::vector<const THotspotRecord*> Outlines;
    // The last outline is a polygon being drawn: no closing line.
    bool LastOpen = false;
    std::optional<QLine> RubberBand; // screen pixels
    std::vector<QRect> GrabSquares;  // screen pixels
};

// The figures of the state: every hotspot of the loaded picture with Show
// All, else the selected one; the hotspot being drawn, moved or resized
// (its line is out of the list meanwhile), open while it is drawn; the
// rubber band from a polygon's last vertex to the pointer. decoded holds
// records made for entries without a region.
TEditorScene MakeEditorScene(const TEditorState& state, const TEditorRegions& regions, const TStringList& lines,
                             int zoom, bool showAll, int selectedIndex, const std::vector<QRect>& grabSquares,
                             std::vector<THotspotRecord>& decoded);

// Paints the part exposed (screen pixels) of the scene. The picture is
// taken from its source pixels for that part only, never scaled whole.
void PaintEditorScene(QPainter& painter, const QRect& exposed, const TEditorScene& scene);

// The pixels of the picture area that a change of the figures of rec
// touches (its outline and grab squares), to repaint just those.
QRect FigureBounds(const THotspotRecord& rec, int zoom);
