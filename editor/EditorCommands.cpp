/*
 * Turns one snapshot of the editor's status into the enabled flag of every tool command, keeping
 * no state of its own.
 */
#include "EditorCommands.h"

TToolStates ToolStates(const TEditorStatus& status)
{
    TToolStates states;
    // Any index from 0 up counts as a selection; only -1 and below mean none.
    states.Delete = states.Define = status.SelectedIndex > -1;
    const bool onPicture = !status.Drawing && status.PictureLoaded;
    states.New = states.ShowAll = states.ZoomIn = states.ZoomOut = states.Zoom100 = onPicture;
    states.Polygon = states.Ellipse = states.RoundRect = onPicture;
    states.Explore = states.LoadPicture = !status.Drawing;
    states.Save = status.Modified;
    states.Cancel = true;
    return states;
}
