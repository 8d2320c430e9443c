#include "gui/FirstPaintReport.h"

#include "gui/FirstFrame.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>

void ReportFirstPaintIfAsked(QWidget& window)
{
    if (qEnvironmentVariableIsEmpty("ZARN_REPORT_FIRST_PAINT"))
        return;
    RunAfterFirstFrame(window, [] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("first-paint-us %lld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}
