#include "gui/FirstPaintReport.h"

#include "gui/FirstFrame.h"

#include <QCoreApplication>
#include <QCursor>

#include <chrono>
#include <cstdio>

void ReportFirstPaintIfAsked(QWidget& window)
{
    if (qEnvironmentVariableIsEmpty("ZARN_REPORT_FIRST_PAINT"))
        return;
    RunAfterFirstFrame(window, [] {
        // The frame is on the screen once the display server has handled
        // the requests that draw it. Asking it for the pointer's place is
        // a round trip behind them (on X11): without it, what the server
        // still has to do for the frame would be left out of the time.
        (void)QCursor::pos();
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("first-paint-us %lld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}
