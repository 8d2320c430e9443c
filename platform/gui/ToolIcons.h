#pragma once
// The glyphs of the browse windows' and the editor's tool buttons and menu
// items, drawn by the program (gui/DrawnIcon.h): the same look on every
// desktop, and nothing to read or decode while the windows are made.

#include <QIcon>

enum class TToolGlyph {
    Play,       // a new game
    User,       // the user profile
    Check,      // choosing hotspots; saving
    Options,    // environment options
    Speed,      // speed of the game
    Refresh,    // browse maps again; redefine
    Scores,     // the high scores
    ZoomIn,
    ZoomOut,
    Help,
    Download,
    About,
    Close,      // exit; cancel
    Edit,       // edit hotspots
    AddFile,
    DeleteFile,
    Open,       // load a picture
    NewItem,    // a new hotspot
    Tree,       // show the explorer
    Go,         // go to an address
    MoreRight,  // a bar's hidden items, to the right
    MoreDown    // a bar's hidden items, below
};

// Each glyph's icon is made once a run and shared.
QIcon ToolIcon(TToolGlyph glyph);
