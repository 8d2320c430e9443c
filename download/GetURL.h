#pragma once
// Fetches one document with an HTTP/1.0 GET, synchronously on the calling
// thread (libcurl's easy interface), into memory (Fetch) or into a file
// (FetchToFile). OnIdle fires after every block read, so a caller can let
// window messages run meanwhile. Outcomes stay on the getter: ErrorFlag,
// ErrorCode and ErrorMessage; nothing is shown to the user.
//
// Only "http://" addresses are fetched. An explicit port in the host is
// used; redirects are followed (to "http://" addresses only); a body is
// bounded in memory and on disk, and a connection that sends nothing for
// the stall time ends the retrieval. Proxies come from curl's environment
// variables (http_proxy, no_proxy, ...) unless the access type is direct.

#include "GetURLOptions.h"

#include <QByteArray>
#include <QString>
#include <functional>

struct TDownloadLimits {
    // The catalogue page: a few hundred KB.
    qint64 MaxMemoryBytes = qint64(16) * 1024 * 1024;
    // A map set's archive: tens of MB.
    qint64 MaxFileBytes = qint64(1024) * 1024 * 1024;
    // No byte for this long ends the retrieval; whole seconds are used.
    int StallTimeoutMs = 30 * 1000;
    int MaxRedirects = 10;
};

// The status notifications that have an equivalent under libcurl, with
// the numbers of the old internet layer. Information: a text (host name,
// address or URL) or, for the two counts, a quint32 of bytes.
enum : int {
    kStatusResolvingName = 10,      // host name
    kStatusConnectingToServer = 20, // address
    kStatusConnectedToServer = 21,  // address
    kStatusSendingRequest = 30,     // address
    kStatusRequestSent = 31,        // bytes of the request head
    kStatusReceivingResponse = 40,  // the status line
    kStatusResponseReceived = 41,   // bytes of the response head
    kStatusRedirect = 110,          // the address redirected to
};

// The ErrorMessage of a retrieval that could not start at all; ErrorDetail
// then says why (libcurl could not be loaded, say).
inline const QString kUnableToOpenSession = QStringLiteral("Unable to Open Internet Session");

class TWIGetURL;
using THeaderReceivedEvent =
    std::function<void(TWIGetURL& sender, void* requestHandle, int statusCode, bool& retrieveDoc)>;
using TGetURLNotifyEvent = std::function<void(TWIGetURL& sender)>;
using TInternetStatusEvent =
    std::function<void(TWIGetURL& sender, int status, const void* statusInformation, quint32 statusInformationLength)>;

class TWIGetURL {
public:
    TWIGetURL();
    TWIGetURL(const TWIGetURL&) = delete;
    TWIGetURL& operator=(const TWIGetURL&) = delete;

    const QString& ApplicationName() const { return FApplicationName; }
    void SetApplicationName(const QString& name) { FApplicationName = name; }
    const QString& URL() const { return FURL; }
    // Splits the address into Host, Path and Location.
    void SetURL(const QString& url);
    quint32 BufferSize() const { return FBufferSize; }
    void SetBufferSize(quint32 size) { FBufferSize = size; }
    TOpenOptions OpenOptions() const { return FOpenOptions; }
    void SetOpenOptions(TOpenOptions options);
    TOpenURLOptions OpenURLOptions() const { return FOpenURLOptions; }
    void SetOpenURLOptions(TOpenURLOptions options);
    const TDownloadLimits& Limits() const { return FLimits; }
    void SetLimits(const TDownloadLimits& limits) { FLimits = limits; }
    // Request header lines sent with every request, separated by CR LF.
    const QString& ExtraHeaders() const { return FExtraHeaders; }
    void SetExtraHeaders(const QString& headers) { FExtraHeaders = headers; }

    // After every block read, the last empty one and a failed one included.
    TGetURLNotifyEvent OnIdle;
    // Once per retrieval, for the final response, before its status is
    // looked at; the handle is the CURL easy handle. Setting retrieveDoc to
    // false refuses the document.
    THeaderReceivedEvent OnHeaderReceived;
    TInternetStatusEvent OnStatus;
    // While nothing arrives (a name lookup, a connection being made, a
    // server slow to answer): every 100 ms or so, at least once a second,
    // so a caller can let window messages run and end the retrieval by
    // throwing.
    TGetURLNotifyEvent OnWaiting;

    const QString& Host() const { return FHost; }
    const QString& Path() const { return FPath; }
    const QString& Location() const { return FLocation; }
    quint32 AccessType() const { return FAccessType; }
    quint32 RequestFlags() const { return FRequestFlags; }

    // The results of the last retrieval, kept until the next one starts.
    const QByteArray& Data() const { return FData; }
    const QString& ResponseHeaders() const { return FResponseHeaders; }
    const QString& RequestHeaders() const { return FRequestHeaders; }
    const QString& ContentLength() const { return FContentLength; }
    qint64 TotalBytes() const { return FTotalBytes; }
    quint32 LastRead() const { return FLastRead; }
    // 1 after a failure, else 0 ("Retrieval Denied" is no failure).
    int ErrorFlag() const { return FErrorFlag; }
    // The libcurl code (CURLcode) of a request that did not get through,
    // the HTTP status of a refused response, 0 otherwise.
    int ErrorCode() const { return FErrorCode; }
    const QString& ErrorMessage() const { return FErrorMessage; }
    // What libcurl said about a failure, for a log or a developer; empty
    // when it said nothing.
    const QString& ErrorDetail() const { return FErrorDetail; }
    bool Retrieving() const { return FRetrieving; }

    // 0 when the document arrived, 1 otherwise. A call while a retrieval
    // runs (from one of its events) is refused: 1, and nothing changes.
    // Throws EFCreateError when the file cannot be created or written, and
    // whatever an event handler throws; the connection and the file are
    // closed first.
    int Fetch();
    // The file is created (or truncated) only once a 2xx response has
    // been accepted.
    int FetchToFile(const QString& fileName);

private:
    friend class TGetURLTransfer;
    int Retrieve(const QString& fileName);
    void ClearResults();
    void SetError(int flag, const QString& message);
    void DoIdle();
    void DoStatus(int status, const void* information, quint32 length);

    QString FApplicationName;
    QString FURL;
    quint32 FBufferSize = 16384;
    TOpenOptions FOpenOptions = TOpenOptions::ooPreconfig;
    TOpenURLOptions FOpenURLOptions;
    TDownloadLimits FLimits;
    QString FExtraHeaders;

    QString FHost;
    QString FPath;
    QString FLocation;
    quint32 FAccessType = 0;
    quint32 FRequestFlags = 0;

    QByteArray FData;
    QString FResponseHeaders;
    QString FRequestHeaders;
    QString FContentLength;
    qint64 FTotalBytes = 0;
    quint32 FLastRead = 0;
    int FErrorFlag = 0;
    int FErrorCode = 0;
    QString FErrorMessage;
    QString FErrorDetail;
    bool FRetrieving = false;
};
