#include "gui/WhenFramed.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

TWhenFramed::TWhenFramed(QWidget& window) : QObject(&window), FWindow(window)
{
    FrameMargins = [this] { return FWindow.windowHandle() ? FWindow.windowHandle()->frameMargins() : QMargins(); };
}

void TWhenFramed::Arm()
{
    QWindow* handle = FWindow.windowHandle();
    if (handle && handle != FHandle) {
        handle->installEventFilter(this);
        FHandle = handle;
    }
    FArmed = FrameMargins().isNull();
}

bool TWhenFramed::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only once the window is on the screen has the window manager done its
    // own placing: a move asked for while it frames the window can be lost.
    if (FArmed && watched == FHandle && type == QEvent::Expose && !FrameMargins().isNull()) {
        FArmed = false;
        if (OnFramed)
            OnFramed();
    }
    return QObject::eventFilter(watched, event);
}

