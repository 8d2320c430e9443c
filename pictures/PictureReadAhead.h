#pragma once
// One picture file decoded on a worker ahead of its use: the start begins
// decoding the map it is about to show while it lays out its window. Taken
// for that very file and limits, the result (or the error) is the one
// decoding it then would give; for any other, nothing: the caller decodes
// what it needs itself, and only the worker's time was spent. Whatever
// ends a read-ahead (Take, Drop, Start again, the destructor) waits for its
// worker on the calling thread: at most one decode's time.

#include "core/InputLimits.h"
#include "graphics/GraphicLoader.h"

#include <QString>

#include <future>
#include <optional>

class TPictureReadAhead {
public:
    TPictureReadAhead() = default;
    ~TPictureReadAhead() = default; // waits for a decoding still running

    // Starts decoding fileName within limits; one started before is waited
    // for and dropped.
    void Start(const QString& fileName, const TInputLimits& limits);
    // The picture started for fileName and limits, waited for; rethrows
    // what its decoding threw. Nullopt when none was started for them. A
    // picture is taken once; any other one started is dropped.
    std::optional<Graphic> Take(const QString& fileName, const TInputLimits& limits);
    // Waits for and drops a picture not taken.
    void Drop() { FPending = {}; }
    bool Started() const { return FPending.valid(); }

    TPictureReadAhead(const TPictureReadAhead&) = delete;
    TPictureReadAhead& operator=(const TPictureReadAhead&) = delete;

private:
    QString FFileName;
    TInputLimits FLimits;
    std::future<Graphic> FPending;
};
