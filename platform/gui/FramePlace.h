#pragma once
// A window's place as the program stores it: the top-left corner of the
// window's frame (title bar and borders included). A window manager frames
// a window only after it is shown; a window placed before that would land
// with its client area on the corner, and come back higher and further
// left at every start, so it is placed again once its frame is known.

#include "gui/WhenFramed.h"

#include <QPoint>
#include <QPointer>

class QMargins;
class QWidget;

// Moves a top-level window so that its frame (of the margins given) has its
// top-left corner at corner. Set as the client area's place, which Qt takes
// the same whether or not it has learnt of the frame yet.
void MoveFrameTo(QWidget& window, QPoint corner, const QMargins& frame);

class TFramePlace {
public:
    explicit TFramePlace(QWidget& window);
    ~TFramePlace();
    TFramePlace(const TFramePlace&) = delete;
    TFramePlace& operator=(const TFramePlace&) = delete;

    // Puts the frame's corner at corner, the size kept. While no frame is
    // known the client area goes there, and the window moves once more when
    // the frame comes. A maximised or full-screen window is left alone.
    void PlaceFrameAt(QPoint corner);
    // The frame's corner now; the client area's while no frame is known.
    QPoint FrameCorner() const;

    // Where the frame is learnt (tests give the frame of their choice).
    TWhenFramed& WhenFramed() { return *FWhenFramed; }

private:
    void PlaceFrame();

    QWidget& FWindow;
    QPointer<TWhenFramed> FWhenFramed; // a child of the window
    QPoint FCorner;
};
