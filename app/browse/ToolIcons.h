#pragma once
// The desktop style's standard icons for tool buttons and menus. Making one
// reads and renders image files, and the three browse windows ask for the
// same ones, so each is made once per run.

#include <QIcon>
#include <QStyle>

QIcon ToolIcon(QStyle::StandardPixmap which);
