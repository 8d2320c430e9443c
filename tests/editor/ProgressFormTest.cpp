/*
 * Checks the progress dialog against a manual clock. It checks its title and Cancel label. It
 * checks that Step runs queued messages on its first call and afterwards only once kMessagesEvery
 * has passed. It checks that a Cancel click sets mrAbort, so the next Step returns false, while
 * Escape and close leave the dialog shown.
 */
#include "ProgressForm.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ProgressForm, MessagesRunAtTheFirstStepAndThenAsTheWorkGoesOn)
{
    ManualClock clock;
    TProgressForm progress(nullptr, "Loading Hotspots...", clock);
    EXPECT_EQ(progress.windowTitle(), "Loading Hotspots...");
    EXPECT_EQ(progress.CancelButton()->text(), "Cancel");

    bool ran = false;
    // Queues a call on the application, so ran turns true only if Step processes pending events.
    const auto posted = [&] { QMetaObject::invokeMethod(qApp, [&ran] { ran = true; }, Qt::QueuedConnection); };

    posted();
    EXPECT_TRUE(progress.Step(-1));
    EXPECT_TRUE(ran); // the first step lets messages run
    EXPECT_EQ(progress.ProgressBar()->value(), 0);

    ran = false;
    posted();
    // One tick short of the interval, so this Step must not run messages; the Advance(1) below
    // reaches it exactly.
    clock.Advance(TProgressForm::kMessagesEvery - 1);
    EXPECT_TRUE(progress.Step(10));
    EXPECT_FALSE(ran); // too soon: the work goes on
    EXPECT_EQ(progress.ProgressBar()->value(), 10);

    clock.Advance(1);
    EXPECT_TRUE(progress.Step(11));
    EXPECT_TRUE(ran);
}

TEST(ProgressForm, CancelEndsTheWorkAtTheNextStep)
{
    ManualClock clock;
    TProgressForm progress(nullptr, "Printing Hotspots of ...", clock);
    progress.show();
    EXPECT_EQ(progress.ModalResult(), mrNone);
    QTest::mouseClick(progress.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(progress.ModalResult(), mrAbort);
    EXPECT_FALSE(progress.Step(50));
    // Neither Escape nor the frame closes it before its work ends.
    QTest::keyClick(&progress, Qt::Key_Escape);
    progress.close();
    EXPECT_TRUE(progress.isVisible());
}

} // namespace
