#include "gui/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

TFontConfigWarmUp::TFontConfigWarmUp()
{
    try {
        FWorker = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: Qt initialises fontconfig itself, as without this.
    }
}

TFontConfigWarmUp::~TFontConfigWarmUp()
{
    Finish();
}

void TFontConfigWarmUp::Finish()
{
    if (FWorker.joinable())
        FWorker.join();
}
