#pragma once
// Icons of the editor's tool buttons and menu items, drawn by the program
// (the drawing tools and zoom steps have no desktop icon).

#include <QIcon>
#include <QString>

// By command: "FileSave", "FileCancel", "FileLoadPicture", "HotspotNew",
// "HotspotDelete", "HotspotDefine", "ViewShowExplorer", "HotspotShowAll",
// "ViewZoomIn", "ViewZoomOut", "ViewZoom100", "DrawPolygon",
// "DrawEllipse", "DrawRoundRect"; a null icon for others.
QIcon EditorIcon(const QString& command);
