#pragma once
// The editor's two coordinate systems and the small routines on records
// and numbers. Picture pixels are what the lines store; screen pixels are
// those of the picture area at the editor's zoom. Both directions divide
// truncating toward zero, so there and back need not give the start value
// (75 %: screen 10 -> picture 13 -> screen 9).

#include "HotspotLines.h"

#include <QPoint>
#include <QRect>
#include <vector>

// p x zoom div 100, computed wide and held to the int range.
QPoint ToScreen(QPoint p, int zoom);
// p x 100 div zoom, likewise.
QPoint ToPicture(QPoint p, int zoom);

// The points of a record that carry grab squares: P1 to P4 of a box shape
// (a rounded rectangle's P5 is a size), P1 to Pcount of a polygon, never
// more than the record holds.
int GrabVertexCount(const THotspotRecord& rec);
// Side of a grab square in screen pixels.
constexpr int kGrabSquareSide = 6;
// The grab squares of rec at zoom, one per grab vertex in order: from
// (x - 3, y - 3) to (x + 3, y + 3), right and bottom edges outside.
std::vector<QRect> GrabSquares(const THotspotRecord& rec, int zoom);

// The record with every point taken to the screen at zoom (a rounded
// rectangle's corner size too).
THotspotRecord ZoomedRecord(const THotspotRecord& rec, int zoom);
// Screen pixels an outline of rec at zoom may touch; empty for a record
// that draws nothing.
QRect OutlineBounds(const THotspotRecord& rec, int zoom);

void ClearHotspotRecord(THotspotRecord& rec);
double PointDistance(QPoint a, QPoint b);
inline int IntMin(int a, int b) { return a < b ? a : b; }
inline int IntMax(int a, int b) { return a > b ? a : b; }
