/*
 * Places a window by its frame's corner. TFramePlace stores the corner, moves the window at once
 * and arms a TWhenFramed child, whose OnFramed calls PlaceFrame again, so the move is redone with
 * the real margins once the frame is known.
 */
#include "gui/FramePlace.h"

#include <QWidget>

namespace {

bool PlacedByTheWindowSystem(const QWidget& window)
{
    return window.isMaximized() || window.isFullScreen();
}

} // namespace

void MoveFrameTo(QWidget& window, QPoint corner, const QMargins& frame)
{
    // move() takes the frame's corner as far as Qt knows the frame.
    const QPoint client = corner + QPoint(frame.left(), frame.top());
    // geometry().topLeft() minus pos() is the frame offset Qt knows now, zero before framing;
    // subtracting it makes move() put the client area at client.
    window.move(client - (window.geometry().topLeft() - window.pos()));
}

TFramePlace::TFramePlace(QWidget& window) : FWindow(window), FWhenFramed(new TWhenFramed(window))
{
    FWhenFramed->OnFramed = [this] { PlaceFrame(); };
}

TFramePlace::~TFramePlace()
{
    if (FWhenFramed)
        FWhenFramed->OnFramed = nullptr;
}

void TFramePlace::PlaceFrameAt(QPoint corner)
{
    FCorner = corner;
    PlaceFrame();
    FWhenFramed->Arm();
}

void TFramePlace::PlaceFrame()
{
    if (!PlacedByTheWindowSystem(FWindow))
        MoveFrameTo(FWindow, FCorner, FWhenFramed->FrameMargins());
}

QPoint TFramePlace::FrameCorner() const
{
    const QMargins frame = FWhenFramed->FrameMargins();
    return FWindow.geometry().topLeft() - QPoint(frame.left(), frame.top());
}
