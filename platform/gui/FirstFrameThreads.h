#pragma once
// Qt's raster engine splits a gradient fill or an image transform of more
// than about a hundred lines into pieces for the global thread pool, and
// the first such fill starts a thread per piece (the style's scroll bars
// are drawn with gradients). Before a window's first frame that start-up
// of up to one thread per core costs more than the fills it shares out:
// until the frame is on the screen the pool keeps to one thread, then it
// gets its former bound back.

class QWidget;

// Call before the window is shown.
void OneHelperThreadUntilFirstFrame(QWidget& window);
