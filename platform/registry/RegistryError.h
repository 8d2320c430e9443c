#pragma once
// Failures of the registry store that reach the caller: a write that cannot
// lock, read back or save the store file, and names the file cannot hold.
// Reads never raise it.

#include "core/Exceptions.h"

class ERegistryError : public Exception {
public:
    using Exception::Exception;
};
