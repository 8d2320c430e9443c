#include "gui/FramePlace.h"

#include <QWidget>

namespace {

bool PlacedByTheWindowSystem(const QWidget& window)
{
    return window.isMaximized() || window.isFullScreen();
}

} // namespace

TFramePlace::TFramePlace(QWidget& window) : FWindow(window), FWhenFramed(new TWhenFramed(window))
{
    FWhenFramed->OnFramed = [this] { MoveFrameTo(FCorner); };
}

TFramePlace::~TFramePlace()
{
    if (FWhenFramed)
        FWhenFramed->OnFramed = nullptr;
}

void TFramePlace::PlaceFrameAt(QPoint corner)
{
    FCorner = corner;
    MoveFrameTo(corner);
    FWhenFramed->Arm();
}

void TFramePlace::MoveFrameTo(QPoint corner)
{
    if (PlacedByTheWindowSystem(FWindow))
        return;
    // Set as the client area's place, which means the same with or without
    // a frame; move() takes the frame's corner as far as Qt knows the frame.
    const QMargins frame = FWhenFramed->FrameMargins();
    const QPoint client = corner + QPoint(frame.left(), frame.top());
    FWindow.move(client - (FWindow.geometry().topLeft() - FWindow.pos()));
}

QPoint TFramePlace::FrameCorner() const
{
    const QMargins frame = FWhenFramed->FrameMargins();
    return FWindow.geometry().topLeft() - QPoint(frame.left(), frame.top());
}
