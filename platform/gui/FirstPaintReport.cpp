#include "gui/FirstPaintReport.h"

#include "gui/FirstFrame.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>
#include <QWindow>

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
    RunFirstAfterFirstFrame(window, [target = QPointer<QWidget>(&window)] {
        const long long flushed = NowUs();
        // The steps also run when no frame came within the grace time:
        // then there is no first paint to report.
        if (!target || !target->windowHandle() || !target->windowHandle()->isExposed()) {
            std::fprintf(stderr, "first paint: the window was not shown on the screen in time\n");
            QCoreApplication::exit(1);
            return;
        }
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
