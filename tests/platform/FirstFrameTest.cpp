// Work put after a window's first frame: it runs once, in the order given,
// only after the window has painted; a window shown but given no frame
// gets it after the grace time, one never shown does not; a step added
// after the frame runs at once; a step that frees the window stops the
// rest. Waits on the frame are shorter than the grace time, so the grace
// cannot stand in for a frame.
#include "gui/FirstFrame.h"
#include "gui/FirstFrameThreads.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>
#include <QThreadPool>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kLongGrace(20000);
constexpr int kFrameWaitMs = 5000; // well below kLongGrace

class PaintCounter : public QWidget {
public:
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++Paints; }
};

TEST(FirstFrame, StepsRunOnceInTheirOrderAfterThePaint)
{
    PaintCounter window;
    window.resize(120, 80);
    QStringList ran;
    int paintsSeen = -1;
    RunAfterFirstFrame(
        window,
        [&] {
            ran << "first";
            paintsSeen = window.Paints;
        },
        kLongGrace);
    RunAfterFirstFrame(window, [&] { ran << "second"; });
    RunFirstAfterFirstFrame(window, [&] { ran << "measured"; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.isEmpty()) << "ran before the window was shown";

    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() == 3; }, kFrameWaitMs));
    EXPECT_EQ(ran, (QStringList{"measured", "first", "second"}));
    EXPECT_GE(paintsSeen, 1) << "ran before the frame was painted";

    // Later frames run nothing again; a step added now runs at once.
    window.update();
    window.repaint();
    QTest::qWait(50);
    EXPECT_EQ(ran.size(), 3);
    RunAfterFirstFrame(window, [&] { ran << "late"; });
    EXPECT_EQ(ran.last(), "late");
}

// Takes the window's frames away before the watcher sees them, as a
// display that never exposes the window would.
class FrameBlocker : public QObject {
public:
    explicit FrameBlocker(QWidget& window) : FWindow(window) { QCoreApplication::instance()->installEventFilter(this); }
    ~FrameBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        return (event->type() == QEvent::Expose && object == FWindow.windowHandle())
               || (event->type() == QEvent::UpdateRequest && object == &FWindow);
    }

private:
    QWidget& FWindow;
};

TEST(FirstFrame, AShownWindowWithoutAFrameRunsItsStepsAfterTheGraceTime)
{
    PaintCounter window;
    window.resize(60, 40);
    bool ran = false;
    RunAfterFirstFrame(window, [&] { ran = true; }, milliseconds(300));
    FrameBlocker blocker(window); // after the watcher: it sees the events first
    QTest::qWait(400);
    EXPECT_FALSE(ran) << "the grace time counts from the show";
    QElapsedTimer clock;
    clock.start();
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, kFrameWaitMs));
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_EQ(window.Paints, 0);
}

TEST(FirstFrame, AStepThatFreesTheWindowEndsTheSteps)
{
    auto* window = new PaintCounter;
    window->resize(60, 40);
    QPointer<QWidget> alive(window);
    bool later = false;
    RunAfterFirstFrame(*window, [&] { delete window; }, kLongGrace);
    RunAfterFirstFrame(*window, [&] { later = true; });
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, kFrameWaitMs));
    QTest::qWait(50);
    EXPECT_FALSE(later);
}

TEST(FirstFrame, AWindowFreedFirstRunsNothing)
{
    bool ran = false;
    {
        QWidget window;
        window.setAttribute(Qt::WA_DontShowOnScreen);
        RunAfterFirstFrame(window, [&] { ran = true; }, milliseconds(50));
        window.show();
    }
    QTest::qWait(300); // past the grace time the window had
    EXPECT_FALSE(ran);
}

TEST(FirstFrame, TheThreadPoolKeepsToOneThreadUntilTheFrame)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int bound = pool->maxThreadCount();
    PaintCounter window;
    window.resize(80, 60);
    RunAfterFirstFrame(window, [] {}, kLongGrace);
    OneHelperThreadUntilFirstFrame(window);
    EXPECT_EQ(pool->maxThreadCount(), 1);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pool->maxThreadCount() == bound; }, kFrameWaitMs));
    EXPECT_GE(window.Paints, 1);
}

} // namespace
