#include "gui/StartWarmUp.h"

#include <QAccessible>

#include <fontconfig/fontconfig.h>

TStartWarmUp::TStartWarmUp() : FFonts([] { FcInit(); })
{
    (void)QAccessible::isActive(); // starts the platform's accessibility
}

void TStartWarmUp::WaitForFonts()
{
    if (FFonts.joinable())
        FFonts.join();
}
