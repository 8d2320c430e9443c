#pragma once
// The editor's cursors, numbered as the application knows them: 4
// "HANDGRAB" (dragging a hotspot), 5 "SIZEALL" (over a grab square,
// resizing), 6 "DRAWPOLY", 7 "DRAWELLIPSE", 8 "DRAWRECT" (never shown), 9
// "DRAWROUNDRECT". A cursor that cannot be made shows the default one.

#include <QCursor>
#include <array>
#include <optional>

enum TEditorCursor : int {
    crHandGrab = 4,
    crSizeAll = 5,
    crDrawPoly = 6,
    crDrawEllipse = 7,
    crDrawRect = 8,
    crDrawRoundRect = 9,
};

class TEditorCursors {
public:
    // Loads the cursors from the program's own resources.
    void Load();
    // Whether cursor number n was made.
    bool Loaded(int n) const;
    // The cursor number n, or the default cursor (also for 0).
    QCursor Cursor(int n) const;

    // The whole application shows cursor n (0: the default) until the
    // next call; Restore ends it.
    void SetApplicationCursor(int n);
    void Restore();
    int ApplicationCursor() const { return FShown; }

private:
    std::array<std::optional<QCursor>, 6> FCursors;
    int FShown = 0;
};

// Registers the editor's compiled-in bitmaps and cursors (once a run).
void UseEditorResources();
