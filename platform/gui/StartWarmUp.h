#pragma once
// Two things every start of a windowed program waits for, overlapped
// instead of one after the other. Made right after the application object:
//  - the font configuration (fontconfig parsing its XML files and loading
//    its caches, several milliseconds) is read on a worker thread;
//  - meanwhile this thread starts accessibility, which Qt would start at
//    the first change of any widget. On X11 that connects to the session
//    bus and waits for it: for a round trip with a bus, and for libdbus's
//    attempt to launch one without.
// Qt's own first use of fonts then finds the configuration loaded: call
// WaitForFonts just before it (laying out the first window). Should a use
// come first all the same, fontconfig itself keeps the two loads apart (one
// of them is dropped), so nothing but time is at stake.

#include <thread>

class TStartWarmUp {
public:
    TStartWarmUp();
    ~TStartWarmUp() = default; // the worker is joined

    // Returns once the font configuration is read.
    void WaitForFonts();

    TStartWarmUp(const TStartWarmUp&) = delete;
    TStartWarmUp& operator=(const TStartWarmUp&) = delete;

private:
    std::jthread FFonts;
};
