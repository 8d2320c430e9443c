#pragma once
// The region of a decoded hotspot, in whatever scale its points are: the
// picture component and the editor make their regions alike.

#include "HotspotLines.h"
#include "gui/ValueRegion.h"

// Polygons fill even-odd; boxes span P1 and P3 (rounded: corner ellipse
// P5); a kind outside the four, or a shape that cannot be made, gives the
// null region.
ValueRegion HotspotRegion(const THotspotRecord& rec);
