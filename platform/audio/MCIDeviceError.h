#pragma once
// Failures of the media player: no audio device, a file that cannot be
// opened or played, a device that is not open. Callers catch it and go on
// without music.

#include "core/Exceptions.h"

class EMCIDeviceError : public Exception {
public:
    using Exception::Exception;
};
