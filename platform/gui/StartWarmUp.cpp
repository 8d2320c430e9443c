/*
 * Starts filling Qt's font database on a worker thread and starts accessibility on the calling
 * thread.
 */
#include "gui/StartWarmUp.h"

#include <QAccessible>
#include <QFontDatabase>

TStartWarmUp::TStartWarmUp() : FFonts([] { (void)QFontDatabase::families(); })
{
    (void)QAccessible::isActive(); // starts the platform's accessibility
}

void TStartWarmUp::WaitForFonts()
{
    if (FFonts.joinable())
        FFonts.join();
}
