#include "MapInstaller.h"

#include "GetURL.h"
#include "ShownText.h"
#include "core/Exceptions.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// The getter is not asked to resolve a relative address against the
// catalogue's: such an address fails without a request.
bool IsHttpAddress(const QString& location)
{
    return location.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) && location.size() > 7;
}

} // namespace

TMapInstaller::TOutcome TMapInstaller::Install(const QString& location, const QString& destination)
{
    TOutcome outcome;
    if (FRunning || FGetter.Retrieving())
        return outcome;
    FRunning = true;
    struct Running {
        bool& Flag;
        ~Running() { Flag = false; }
    } running{FRunning};

    if (!IsHttpAddress(location)) {
        outcome.Result = TResult::DownloadFailed;
        outcome.Message = QStringLiteral("The map set could not be downloaded from %1: it is not an http address.").arg(ShownText(location));
        return outcome;
    }

    // Private to this user and this install; removed with everything in it
    // when the install ends, however it ends.
    const QString root = FTemporaryRoot.isEmpty() ? QDir::tempPath() : FTemporaryRoot;
    QTemporaryDir folder(QDir(root).filePath(QStringLiteral("zarnpick-XXXXXX")));
    if (!folder.isValid())
        throw EFCreateError(QStringLiteral("Cannot create a temporary folder in %1: %2").arg(root, folder.errorString()));
    const QString archive = folder.filePath(QStringLiteral("temp.zip"));

    int fetched = 1;
    {
        struct RestoreURL {
            TWIGetURL& Getter;
            QString Saved;
            ~RestoreURL() { Getter.SetURL(Saved); }
        } restore{FGetter, FGetter.URL()};
        FGetter.SetURL(location);
        try {
            fetched = FGetter.FetchToFile(archive);
        } catch (const ERetrievalCancelled&) {
            outcome.Result = TResult::Cancelled;
            return outcome;
        }
    }
    if (fetched != 0) {
        outcome.Result = TResult::DownloadFailed;
        const QString why = FGetter.ErrorMessage().isEmpty() ? QStringLiteral("no answer") : ShownText(FGetter.ErrorMessage());
        outcome.Message = QStringLiteral("The map set could not be downloaded from %1: %2.").arg(ShownText(location), why);
        // What libcurl said, when it said something: a refused connection, a
        // name that does not resolve, a timeout, libcurl missing.
        if (!FGetter.ErrorDetail().isEmpty())
            outcome.Message += u'\r' + ShownText(FGetter.ErrorDetail());
        return outcome;
    }

    try {
        outcome.Archive = ExtractMapArchive(archive, destination, FLimits, OnUnpacking);
    } catch (const ERetrievalCancelled&) {
        outcome.Result = TResult::Cancelled;
        return outcome;
    }
    if (!outcome.Archive.Ok) {
        outcome.Result = TResult::UnpackFailed;
        outcome.Message = QStringLiteral("The map set from %1 could not be installed.\r%2").arg(ShownText(location), outcome.Archive.Message);
        return outcome;
    }
    outcome.Result = TResult::Installed;
    return outcome;
}
