#pragma once
// Work that can wait until a window is on the screen: the steps given run
// once, in the order given, right after the window's first frame has been
// painted and flushed to the display, before any other event is handled.
// A window that shows no frame within the grace time runs them then, so
// they are never lost to a window the display does not expose.

#include <functional>

class QWidget;

// Call before the window is shown. Steps belong to the window: if it goes
// first, they never run.
void RunAfterFirstFrame(QWidget& window, std::function<void()> step);
