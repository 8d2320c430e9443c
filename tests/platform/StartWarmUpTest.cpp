// The start's warm-up: fonts stay usable on this thread while the worker
// fills the font database, and the database is filled once the warm-up is
// waited for or over.
#include "gui/StartWarmUp.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(StartWarmUp, FontsWorkDuringAndAfterIt)
{
    int during = 0;
    {
        const TStartWarmUp warmUp;
        // Qt's first use of fonts may come before the worker is done.
        during = QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("Zarnpick"));
    }
    EXPECT_GT(during, 0);
    EXPECT_EQ(QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("Zarnpick")), during);
    EXPECT_FALSE(QFontDatabase::families().isEmpty()) << "the system's fonts are known";

    TStartWarmUp again;
    again.WaitForFonts();
    again.WaitForFonts(); // a second wait returns at once
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}

} // namespace
