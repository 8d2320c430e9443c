#pragma once
// A window manager frames a top-level window (title bar and borders) only
// after the window is shown, and until then the window system knows no
// frame: a place or size worked out with the frame before that is off by
// the frame. TWhenFramed watches one window and runs OnFramed once, when a
// frame it was armed without has become known. Without a window manager
// the frame never comes and OnFramed never runs.

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
class QWindow;

class TWhenFramed : public QObject {
public:
    // Watches window (from the first Arm), and is its child.
    explicit TWhenFramed(QWidget& window);

    // The frame the window system draws around the window: the platform
    // window's unless a test says otherwise; none until a window manager
    // has framed the shown window.
    std::function<QMargins()> FrameMargins;
    // Runs at most once per Arm.
    std::function<void()> OnFramed;

    // To be called right after the window was placed: when no frame is
    // known, OnFramed runs when the window is first exposed with one.
    void Arm();
    void Disarm() { FArmed = false; }
    bool Armed() const { return FArmed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& FWindow;
    // The platform window: it is exposed (the widget is not), and when a
    // frame comes around a client area that stays put, only it is moved.
    QPointer<QWindow> FHandle;
    bool FArmed = false;
};
