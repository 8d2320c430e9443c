#pragma once
// Work that can wait until a window is on the screen: the steps given run
// once, in the order given, right after the window's first frame has been
// painted and flushed to the display, before any other event is handled.
// A window shown but given no frame within the grace time runs them then,
// so they are never lost to a window the display does not expose. A step
// added after the first frame runs at once.

#include <chrono>
#include <functional>

class QWidget;

// Steps belong to the window: if it goes first, they never run. The grace
// time counts from the window's show; the first call for a window sets it.
void RunAfterFirstFrame(QWidget& window, std::function<void()> step,
                        std::chrono::milliseconds grace = std::chrono::milliseconds(2000));
// The same, put before the steps already waiting (a measurement of the
// first frame that the others' work must not delay).
void RunFirstAfterFirstFrame(QWidget& window, std::function<void()> step);
