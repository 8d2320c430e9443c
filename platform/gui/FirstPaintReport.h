#pragma once
// For start-up measurements (bench/startup-vs-bare.sh): when the
// environment has ZARN_REPORT_FIRST_PAINT set, the window's first frame,
// once painted and flushed to the display, prints
// "first-paint-us <wall-clock microseconds>", and once the display server
// has handled it too "first-frame-shown-us <microseconds>", on standard
// output and quits the application. Without the variable it does nothing.

class QWidget;

// Call once, before the window is shown. The report comes before any other
// work put after the window's first frame (gui/FirstFrame.h), so that work
// is not timed.
void ReportFirstPaintIfAsked(QWidget& window);
