#pragma once
// The install of one map set, without widgets: the archive is fetched with
// the dialog's getter into a private temporary folder, unpacked below the
// destination only when the fetch succeeded, and removed again on every way
// out. The getter's catalogue address is restored afterwards, also when an
// exception ends the install.

#include "MapArchive.h"

#include <QString>
#include <exception>
#include <functional>

class TWIGetURL;

// Thrown from the getter's events, or from OnUnpacking, to end a retrieval
// or an install the user cancelled.
class ERetrievalCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "Retrieval cancelled"; }
};

class TMapInstaller {
public:
    enum class TResult {
        Installed,      // fetched and unpacked
        DownloadFailed, // nothing unpacked
        UnpackFailed,   // nothing of the archive stays
        Cancelled,      // ended by ERetrievalCancelled from an event; nothing unpacked stays
        Busy,           // a retrieval was running: nothing done
    };
    struct TOutcome {
        TResult Result = TResult::Busy;
        // For the user when the download or the unpacking failed.
        QString Message;
        TArchiveOutcome Archive;
    };

    explicit TMapInstaller(TWIGetURL& getter) : FGetter(getter) {}

    // Where the private temporary folders are made; the system's by default.
    const QString& TemporaryRoot() const { return FTemporaryRoot; }
    void SetTemporaryRoot(const QString& folder) { FTemporaryRoot = folder; }
    const TArchiveLimits& Limits() const { return FLimits; }
    void SetLimits(const TArchiveLimits& limits) { FLimits = limits; }
    bool Running() const { return FRunning; }

    // Called before each entry of the archive is unpacked and after each
    // block written, so that window messages may run: throwing
    // ERetrievalCancelled ends the install after what it wrote was taken
    // back (Cancelled).
    std::function<void()> OnUnpacking;

    // location: an absolute http address, used as written. Throws
    // EFCreateError when the temporary archive cannot be made or written,
    // and whatever the getter's events throw but ERetrievalCancelled.
    TOutcome Install(const QString& location, const QString& destination);

private:
    TWIGetURL& FGetter;
    QString FTemporaryRoot;
    TArchiveLimits FLimits;
    bool FRunning = false;
};
