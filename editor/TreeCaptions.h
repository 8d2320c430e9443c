#pragma once
// The explorer's texts: the count caption over the tree, the shape caption
// over the coordinates, and the coordinate rows of a hotspot.

#include "HotspotLines.h"

#include <QString>
#include <utility>
#include <vector>

// "No Hotspot", "1 Hotspot", "<n> Hotspots".
QString CountCaption(int lines);
// "Polygon <n> Vertices", "Rectangle", "Rounded Rectangle", "Ellipse";
// empty for another kind.
QString ShapeCaption(const THotspotRecord& rec);
// X and Y in decimal for each point 1 to Count (a box's four corners, a
// rounded rectangle's corner size fifth), never past the points held.
std::vector<std::pair<QString, QString>> CoordinateRows(const THotspotRecord& rec);
