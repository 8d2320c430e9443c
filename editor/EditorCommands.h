#pragma once
// Which of the editor's tool commands can run, from the editor's state.

struct TEditorStatus {
    bool PictureLoaded = false; // the editor shows a picture
    bool Drawing = false;       // a drawing is under way
    int SelectedIndex = -1;     // the selected hotspot's region entry
    bool Modified = false;
};

struct TToolStates {
    bool Save = false;
    bool Cancel = true;
    bool LoadPicture = false;
    bool New = false;
    bool Delete = false;
    bool Define = false;
    bool Explore = false;
    bool ShowAll = false;
    bool ZoomIn = false;
    bool ZoomOut = false;
    bool Zoom100 = false;
    bool Polygon = false;
    bool Ellipse = false;
    bool RoundRect = false;
};

// The tool buttons: delete and re-define need a selected hotspot; the
// picture commands a picture and no drawing; explorer and picture loading
// no drawing; saving a change; cancelling is always possible.
TToolStates ToolStates(const TEditorStatus& status);
