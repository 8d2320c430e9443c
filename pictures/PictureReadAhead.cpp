#include "PictureReadAhead.h"

#include <system_error>

void TPictureReadAhead::Start(const QString& fileName, const TInputLimits& limits)
{
    FPending = {};
    try {
        FPending = std::async(std::launch::async, [fileName, limits] { return LoadGraphicFile(fileName, limits); });
    } catch (const std::system_error&) {
        return; // no thread to be had: decoded when it is needed, as always
    }
    FFileName = fileName;
    FLimits = limits;
}

std::optional<Graphic> TPictureReadAhead::Take(const QString& fileName, const TInputLimits& limits)
{
    if (!FPending.valid())
        return std::nullopt;
    std::future<Graphic> pending = std::move(FPending);
    if (fileName != FFileName || limits != FLimits)
        return std::nullopt; // pending waits for the worker as it goes
    return pending.get();
}
