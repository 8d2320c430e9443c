/*
 * Drives TTimer on ManualTimers, a clock moved only by Advance, checking firing order, restart
 * rules, and that a timer destroyed inside its own callback is dropped.
 */
#include "QtPrinters.h"
#include "gui/Timer.h"

#include <gtest/gtest.h>

namespace {

TEST(Timer, FiresOnTheHandDrivenClockInTimeOrder)
{
    ManualTimers timers;
    TTimer fast(timers), slow(timers);
    std::vector<std::pair<char, qint64>> fired;
    fast.SetInterval(1000);
    slow.SetInterval(2500);
    fast.OnTimer = [&] { fired.push_back({'f', timers.NowMs()}); };
    slow.OnTimer = [&] {
        fired.push_back({'s', timers.NowMs()});
        slow.SetEnabled(false); // one-shot, as the windows use it
    };
    fast.SetEnabled(true);
    slow.SetEnabled(true);
    // 999 ms fires nothing. The next 2001 ms reach 3000, firing fast at 1000, 2000 and 3000 and
    // slow once at 2500, all in time order.
    timers.Advance(999);
    EXPECT_TRUE(fired.empty());
    timers.Advance(2001);
    EXPECT_EQ(fired, (std::vector<std::pair<char, qint64>>{{'f', 1000}, {'f', 2000}, {'s', 2500}, {'f', 3000}}));
    // The slow timer disabled itself, leaving one running.
    EXPECT_EQ(timers.Running(), 1);
    EXPECT_EQ(timers.NowMs(), 3000);
}

TEST(Timer, EnablingARunningTimerDoesNotRestartIt)
{
    ManualTimers timers;
    TTimer timer(timers);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.SetEnabled(true);
    timers.Advance(600);
    // Re-enabling at 600 keeps the first period, which still ends within the first 1000 ms.
    timer.SetEnabled(true);
    timers.Advance(400);
    EXPECT_EQ(ticks, 1);
    timer.SetInterval(500); // a new interval starts a new period
    timers.Advance(499);
    EXPECT_EQ(ticks, 1);
    timers.Advance(1);
    EXPECT_EQ(ticks, 2);
    timer.SetEnabled(false);
    timers.Advance(5000);
    EXPECT_EQ(ticks, 2);
}

TEST(Timer, ATimerDestroyedWhileFiringIsForgotten)
{
    ManualTimers timers;
    auto first = std::make_unique<TTimer>(timers);
    TTimer second(timers);
    int secondTicks = 0;
    first->SetInterval(100);
    second.SetInterval(100);
    // The first timer deletes itself while firing; later ticks skip it while the second fires 3
    // times in 300 ms.
    first->OnTimer = [&] { first.reset(); };
    second.OnTimer = [&] { ++secondTicks; };
    first->SetEnabled(true);
    second.SetEnabled(true);
    timers.Advance(300);
    EXPECT_EQ(secondTicks, 3);
    EXPECT_EQ(timers.Running(), 1);
}

} // namespace
