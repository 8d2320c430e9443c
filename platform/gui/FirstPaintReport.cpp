#include "gui/FirstPaintReport.h"

#include "gui/FirstFrame.h"

#include <QCoreApplication>
#include <QCursor>

#include <chrono>
#include <cstdio>

namespace {

long long NowUs()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

} // namespace

void ReportFirstPaintIfAsked(QWidget& window)
{
    if (qEnvironmentVariableIsEmpty("ZARN_REPORT_FIRST_PAINT"))
        return;
    RunAfterFirstFrame(window, [] {
        const long long flushed = NowUs();
        // The frame is on the screen once the display server has handled
        // the requests that draw it. Asking it for the pointer's place is
        // a round trip behind them (on X11).
        (void)QCursor::pos();
        const long long shown = NowUs();
        std::printf("first-paint-us %lld\nfirst-frame-shown-us %lld\n", flushed, shown);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}
