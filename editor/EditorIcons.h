#pragma once
// Icons of the editor's tool buttons and menu items, drawn by the program:
// the browse windows' glyphs where the commands match (gui/ToolIcons.h),
// and the drawing tools and zoom steps of its own.

#include <QIcon>
#include <QString>

// By command: "FileSave", "FileCancel", "FileLoadPicture", "HotspotNew",
// "HotspotDelete", "HotspotDefine", "ViewShowExplorer", "HotspotShowAll",
// "ViewZoomIn", "ViewZoomOut", "ViewZoom100", "DrawPolygon",
// "DrawEllipse", "DrawRoundRect"; a null icon for others.
QIcon EditorIcon(const QString& command);
