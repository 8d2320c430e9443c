// The start's warm-up: fonts stay usable on this thread while the worker
// reads the font configuration, and the configuration is loaded once the
// warm-up is waited for or over.
#include "gui/StartWarmUp.h"

#include <QFont>
#include <QFontMetrics>

#include <fontconfig/fontconfig.h>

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
    FcConfig* config = FcConfigGetCurrent();
    ASSERT_NE(config, nullptr);
    const FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    ASSERT_NE(fonts, nullptr);
    EXPECT_GT(fonts->nfont, 0) << "the system's fonts are known";

    TStartWarmUp again;
    again.WaitForFonts();
    again.WaitForFonts(); // a second wait returns at once
    EXPECT_NE(FcConfigGetCurrent(), nullptr);
}

} // namespace
