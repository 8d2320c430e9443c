#pragma once
// The most memory a piece of work had in use at once beyond what was in use
// when it started: heap blocks, each weighed as glibc's malloc lays it out
// (a header, at least 32 bytes, 16-byte steps), and the large buffers of
// core/LargeMemory.h. Heap blocks are seen through the address sanitizer's
// allocation hooks, so this is available only in a build with it (the
// tests' build); elsewhere Available() is false.

#include <cstddef>

class PeakMemory {
public:
    static bool Available();
    // Starts weighing; one at a time.
    PeakMemory();
    ~PeakMemory();
    PeakMemory(const PeakMemory&) = delete;
    PeakMemory& operator=(const PeakMemory&) = delete;

    // Bytes beyond those in use at the start, at the most so far (or a
    // little more: heap and large buffers are weighed apart).
    std::size_t Peak() const;
    // Bytes in use now beyond those in use at the start (less than 0 when
    // more was given back).
    std::ptrdiff_t Now() const;
};
