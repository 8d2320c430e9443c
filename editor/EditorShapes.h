#pragma once
// The geometry of drawing, moving and resizing a hotspot, in picture
// pixels, without the window: the box of a shape from two corners, a whole
// hotspot moved and held to the picture, one vertex dragged (the box's
// neighbour corners following), and when a polygon closes.

#include "HotspotLines.h"

#include <QPoint>
#include <QSize>

// P1 := start, P3 := end, P2 := (end.x, start.y), P4 := (start.x, end.y).
void SetShapeCorners(THotspotRecord& rec, QPoint start, QPoint end);

// Adds (dx, dy) to every vertex (P1 to P4 of a box shape, P1 to Pcount of
// a polygon), first made smaller for each vertex that would leave the
// picture of size picture (right and bottom edge outside).
void MoveHotspot(THotspotRecord& rec, int dx, int dy, QSize picture);

// Moves vertex grabbed (1-based) by (dx, dy), held to the picture; with
// keepRatio a box corner slides along the box's diagonal (dx from dy).
// A box's two neighbour corners follow, so it stays upright and the
// opposite corner stays.
void ResizeVertex(THotspotRecord& rec, int grabbed, int dx, int dy, bool keepRatio, QSize picture);

// Whether a click at screen point p closes the polygon being drawn: at 100
// vertices, or from the third vertex on within 10 screen pixels of the
// first vertex shown at zoom.
bool ClosesPolygon(const THotspotRecord& rec, QPoint p, int zoom);

// Corner catch distance of a polygon's first vertex, in screen pixels.
constexpr double kPolygonCatchDistance = 10.0;

// The pointer's y that makes the box from start to (x, y) a square on the
// screen (Shift held while a shape is drawn).
inline int SquaredY(QPoint startOnScreen, int x)
{
    return startOnScreen.y() + (x - startOnScreen.x());
}

// Whether the selected hotspot rec can take the corner size (wc, hc): a
// rounded rectangle, selected, wider than wc and higher than hc (a box
// drawn right to left counts as negative), and a size it has not already.
bool RoundRectCanUpdate(const THotspotRecord& rec, int selectedIndex, int wc, int hc);
