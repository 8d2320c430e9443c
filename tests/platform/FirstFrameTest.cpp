// Work put after a window's first frame: it runs once, in the order given,
// only after the window has painted; a window never shown still gets it
// within the grace time; a step that frees the window stops the rest.
#include "gui/FirstFrame.h"
#include "gui/FirstFrameThreads.h"

#include <QPaintEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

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
    RunAfterFirstFrame(window, [&] {
        ran << "first";
        paintsSeen = window.Paints;
    });
    RunAfterFirstFrame(window, [&] { ran << "second"; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.isEmpty()) << "ran before the window was shown";

    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() == 2; }, 5000));
    EXPECT_EQ(ran, (QStringList{"first", "second"}));
    EXPECT_GE(paintsSeen, 1) << "ran before the frame was painted";

    // Later frames run nothing again.
    window.update();
    window.repaint();
    QTest::qWait(50);
    EXPECT_EQ(ran.size(), 2);
}

TEST(FirstFrame, AWindowNeverShownRunsItsStepsAfterTheGraceTime)
{
    QWidget window;
    bool ran = false;
    RunAfterFirstFrame(window, [&] { ran = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
}

TEST(FirstFrame, AStepThatFreesTheWindowEndsTheSteps)
{
    auto* window = new PaintCounter;
    window->resize(60, 40);
    QPointer<QWidget> alive(window);
    bool later = false;
    RunAfterFirstFrame(*window, [&] { delete window; });
    RunAfterFirstFrame(*window, [&] { later = true; });
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 5000));
    QTest::qWait(50);
    EXPECT_FALSE(later);
}

TEST(FirstFrame, AWindowFreedFirstRunsNothing)
{
    bool ran = false;
    {
        QWidget window;
        RunAfterFirstFrame(window, [&] { ran = true; });
    }
    QTest::qWait(50);
    EXPECT_FALSE(ran);
}

TEST(FirstFrame, TheThreadPoolKeepsToOneThreadUntilTheFrame)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int bound = pool->maxThreadCount();
    PaintCounter window;
    window.resize(80, 60);
    OneHelperThreadUntilFirstFrame(window);
    EXPECT_EQ(pool->maxThreadCount(), 1);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pool->maxThreadCount() == bound; }, 5000));
    EXPECT_GE(window.Paints, 1);
}

} // namespace
