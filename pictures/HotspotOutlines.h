#pragma once
// Outlines of hotspots as the picture component draws them over the
// picture, from records whose points are already zoomed.

#include "HotspotLines.h"

class QPainter;
class QRect;

// Draws rec's outline with the painter's pen. window is the part of the
// picture area being repainted: a shape reaching far beyond it (a file may
// hold any 32-bit numbers) is cut to it first, so drawing costs the same
// whatever its coordinates.
void DrawHotspotOutline(QPainter& painter, const THotspotRecord& rec, const QRect& window);
