#pragma once
// What an accepted edit hands back to the picture component the editor
// was opened on.

#include "CustomPictoz.h"

// The edit goes back only when it ended with OK, the editor was offered
// saving, and the working copy was changed.
bool AcceptsEdits(int modalResult, bool withSave, bool modified);

// Copies the working copy into images: every line (without the editor's
// region slots), the picture and its name when the name differs (nothing
// for no picture), the pictures folder when it differs. The caller's
// regions are freed before its lines change and built again for its
// picture afterwards; a line that does not decode leaves the rest of the
// regions out, not the copy.
void CopyEditsBack(const TCustomPictozones& work, const TPicture* editorPicture, TCustomPictozones& images);
