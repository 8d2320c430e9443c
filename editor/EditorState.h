#pragma once
// The state the editor's operations share: the hotspot being selected,
// drawn, moved or resized, its region, and the drawing flags. One editor
// runs at a time; each editor holds its own state.

#include "HotspotLines.h"
#include "core/StringList.h"

#include <QPoint>

// A region of the editor's own (TEditorRegions), as the lines' object slots
// hold it; 0 for none.
using TRegionHandle = TStringList::Object;

struct TEditorState {
    // Points in picture pixels.
    THotspotRecord CurrentRegion;
    TRegionHandle CurrentRegionHandle = 0;
    bool DrawingMode = false;
    bool Moving = false;
    bool Resizing = false;
    bool Moved = false;
    // 1-based number of the vertex whose grab square is under the pointer.
    int GrabbedVertex = 0;
    // Last pointer position of a rubber band or drag, in screen pixels.
    QPoint LastPoint;
};
