#pragma once
// The hotspot editor's compiled-in bitmaps and cursors:
//   ":/editor/bitmaps/PICTOZONE", "IMAGE", "HOTSPOT", "SELIMAGE"
//     16 x 16 BMP, white is the transparent colour;
//   ":/editor/cursors/HANDGRAB", "SIZEALL", "DRAWPOLY", "DRAWELLIPSE",
//   "DRAWRECT", "DRAWROUNDRECT"
//     32 x 32 Windows cursors with their hot spots (LoadCursorFile reads
//     them from these paths).

// Registers the resources; call once before using them (a static library
// is otherwise free to leave them out of the program).
void LoadEditorResources();
