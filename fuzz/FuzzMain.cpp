// The libFuzzer entry of one target: ZARN_FUZZ_TARGET names it.
#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The lambda runs only on the first input. The target's function is then kept in a static for
    // every later call.
    static const FuzzFunction run = [] {
        const FuzzTarget* target = FindFuzzTarget(ZARN_FUZZ_TARGET);
        // An unknown name stops the program at the first input instead of fuzzing nothing.
        if (!target) {
            std::fprintf(stderr, "no fuzz target named %s\n", ZARN_FUZZ_TARGET);
            std::abort();
        }
        return target->Run;
    }();
    return run(data, size);
}
