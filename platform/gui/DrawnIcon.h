#pragma once
// Icons the program draws itself, at whatever size they are asked for.
// Making one costs nothing: the drawing runs when a size is first painted
// (and is kept per size), so a window full of tool buttons reads no image
// file and decodes nothing while it is made.

#include <QIcon>

#include <functional>

class QPainter;

// draw paints the icon into the box (0,0)–(16,16), antialiased; it is
// scaled to the size asked for. The disabled look is derived from it.
QIcon DrawnIcon(std::function<void(QPainter&)> draw);
