#pragma once
// Two things every start of a windowed program waits for, overlapped
// instead of one after the other. Made right after the application object:
//  - Qt's font database is filled on a worker thread: the font
//    configuration read (fontconfig parsing its XML files and loading its
//    caches) and every installed font listed, several milliseconds;
//  - meanwhile this thread starts accessibility, which Qt would start at
//    the first change of any widget. On X11 that connects to the session
//    bus and waits for it: for a round trip with a bus, and for libdbus's
//    attempt to launch one without.
// Qt's own first use of fonts then finds the database filled: call
// WaitForFonts just before it (laying out the first window). The database
// is safe to use from any thread: a use that comes first all the same
// waits for the worker, so nothing but time is at stake.

#include <thread>

class TStartWarmUp {
public:
    TStartWarmUp();
    ~TStartWarmUp() = default; // the worker is joined

    // Returns once the font database is filled.
    void WaitForFonts();

    TStartWarmUp(const TStartWarmUp&) = delete;
    TStartWarmUp& operator=(const TStartWarmUp&) = delete;

private:
    std::jthread FFonts;
};
