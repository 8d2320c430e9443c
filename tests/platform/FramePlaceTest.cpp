// A window placed by its frame's corner comes back there start after start.
// The window manager is played by the test: it frames a window only after
// the window is shown, leaves the client area where it was put, and only
// then puts the window on the screen (the exposure that follows).
#include "gui/FramePlace.h"
#include "gui/WhenFramed.h"

#include <QExposeEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

const QMargins kFrame(1, 20, 1, 5); // borders of 1, a title bar of 20, a bottom edge of 5

// One start: the window is made, placed at the stored corner while it is
// being shown, framed by the window manager (when there is one) and
// exposed; at the close its corner is what is stored.
struct Start {
    QPoint Client;   // the client area's corner once on the screen
    QPoint Stored;   // what the close stores
};

Start RunStart(QPoint stored, bool windowManager, bool knownFrame = false)
{
    QWidget window;
    window.resize(300, 200);
    TFramePlace place(window);
    bool framed = knownFrame;
    place.WhenFramed().FrameMargins = [&] { return framed ? kFrame : QMargins(); };
    window.winId(); // made, not yet shown: where the program's showing places it
    place.PlaceFrameAt(stored);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    if (windowManager) {
        framed = true;
        QExposeEvent exposed(QRect(QPoint(), window.size()));
        QApplication::sendEvent(window.windowHandle(), &exposed);
    }
    return {window.geometry().topLeft(), place.FrameCorner()};
}

TEST(FramePlace, AWindowComesBackWhereItWasClosedStartAfterStart)
{
    struct Case {
        const char* Name;
        bool WindowManager;
        QPoint Client; // of the first start
    };
    const Case cases[] = {
        {"framed by a window manager after it is shown", true, QPoint(301, 320)},
        {"no window manager: the frame is the client area", false, QPoint(300, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QPoint stored(300, 300);
        for (int start = 1; start <= 4; ++start) {
            SCOPED_TRACE(start);
            const Start run = RunStart(stored, c.WindowManager);
            EXPECT_EQ(run.Client, c.Client);
            EXPECT_EQ(run.Stored, QPoint(300, 300));
            stored = run.Stored;
        }
    }
}

// A window shown before (the quiz window at its next level) has its frame
// at once: it is placed by it without waiting.
TEST(FramePlace, AFrameKnownAtThePlacingIsUsedAtOnce)
{
    QWidget window;
    window.resize(300, 200);
    TFramePlace place(window);
    place.WhenFramed().FrameMargins = [] { return kFrame; };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    place.PlaceFrameAt(QPoint(40, 50));
    EXPECT_EQ(window.geometry().topLeft(), QPoint(41, 70));
    EXPECT_EQ(place.FrameCorner(), QPoint(40, 50));
    EXPECT_FALSE(place.WhenFramed().Armed());
}

// Once framed, the place is the user's: a later exposure (the window
// uncovered, or shown again) does not move it back.
TEST(FramePlace, TheWindowIsPlacedAgainOnlyOnce)
{
    QWidget window;
    window.resize(300, 200);
    TFramePlace place(window);
    bool framed = false;
    place.WhenFramed().FrameMargins = [&] { return framed ? kFrame : QMargins(); };
    window.winId();
    place.PlaceFrameAt(QPoint(300, 300));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(place.WhenFramed().Armed()); // an exposure without a frame does not count
    framed = true;
    QExposeEvent exposed(QRect(QPoint(), window.size()));
    QApplication::sendEvent(window.windowHandle(), &exposed);
    EXPECT_EQ(window.geometry().topLeft(), QPoint(301, 320));
    window.move(500, 400); // the user moves it
    const QRect moved = window.geometry();
    QApplication::sendEvent(window.windowHandle(), &exposed);
    EXPECT_EQ(window.geometry(), moved);
}

// The window system places a maximised window: its maximised place stays.
TEST(FramePlace, AMaximisedWindowIsLeftWhereItIs)
{
    QWidget window;
    window.resize(300, 200);
    TFramePlace place(window);
    bool framed = false;
    place.WhenFramed().FrameMargins = [&] { return framed ? kFrame : QMargins(); };
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.isMaximized());
    const QRect maximised = window.geometry();
    place.PlaceFrameAt(QPoint(300, 300));
    EXPECT_EQ(window.geometry(), maximised);
    framed = true;
    QExposeEvent exposed(QRect(QPoint(), window.size()));
    QApplication::sendEvent(window.windowHandle(), &exposed);
    EXPECT_EQ(window.geometry(), maximised);
    EXPECT_TRUE(window.isMaximized());
}

} // namespace
