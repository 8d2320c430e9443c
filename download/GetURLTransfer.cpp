/*
 * Run loads libcurl, checks the address and picks the size bound, then calls Perform once per hop
 * until Perform returns true or the redirect limit is hit. Each Perform resets the state of its
 * hop, sets the URL on the reused handle and calls curl_easy_perform. That call drives static
 * callbacks, each of which receives this object as its data pointer. HeaderCallback gathers a head
 * and hands it to EndOfHead, which chooses a redirect, a failure or AcceptBody; WriteCallback then
 * passes each block to TakeBlock. FPhase records how the hop ended, and Perform turns it into
 * FResult and the owner's error fields.
 */
#include "GetURLTransfer.h"

#include "CurlLibrary.h"
#include "GetURL.h"
#include "GetURLRequest.h"
#include "core/Exceptions.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// This is the message for failures where the request got no usable response: a bad redirect, too
// many redirects, or no final head.
const QString kSendFailed = QStringLiteral("Unable to Send HTTP Request");

qint64 NowMs()
{
    using namespace std::chrono;
    // The steady clock keeps a wall-clock change from faking or hiding a stall.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A Content-Length that is a plain decimal number; -1 otherwise.
qint64 AnnouncedLength(std::string_view text, bool seen)
{
    // At most 18 digits keeps the value below 10^18, inside qint64. For example, "1024" gives 1024
    // and "12a" gives -1. A missing header gives -1, which never exceeds the bound in AcceptBody.
    if (!seen || text.empty() || text.size() > 18)
        return -1;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool IsRedirectStatus(long code)
{
    // Any other status, 300 or 304 for instance, is treated as the final response and fails the
    // 2xx check.
    return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

QString CurlText(const char* text)
{
    // The text is trimmed so that a trailing line end in libcurl's message does not reach the
    // error detail.
    return QString::fromUtf8(text).trimmed();
}

} // namespace

// Curl owns the easy handle and the extra header list, and frees both on destruction. The list
// must outlive the handle's use because CURLOPT_HTTPHEADER stores the pointer, not a copy.
class TGetURLTransfer::Curl {
public:
    // The handle may be null if init fails; Run checks for this before any use.
    explicit Curl(const CurlLibrary& library) : FLibrary(library), FHandle(library.curl_easy_init()) {}
    ~Curl()
    {
        if (FHandle)
            FLibrary.curl_easy_cleanup(FHandle);
        FLibrary.curl_slist_free_all(FHeaders);
    }
    Curl(const Curl&) = delete;
    Curl& operator=(const Curl&) = delete;

    CURL* Handle() const { return FHandle; }
    void AddHeader(const std::string& line) { FHeaders = FLibrary.curl_slist_append(FHeaders, line.c_str()); }
    curl_slist* Headers() const { return FHeaders; }
    // This buffer is registered with CURLOPT_ERRORBUFFER, so it must stay at this address while
    // the handle lives. Perform empties it before each hop so a message from an earlier hop is not
    // reported.
    char ErrorBuffer[CURL_ERROR_SIZE] = {};

private:
    const CurlLibrary& FLibrary;
    CURL* FHandle;
    curl_slist* FHeaders = nullptr;
};

// The target of FetchToFile: created, written and closed with the reason
// the system gives for a failure.
class TGetURLTransfer::TargetFile {
public:
    // O_TRUNC empties an existing file. The file is created only once a final 2xx response is
    // accepted, so earlier failures leave no file behind.
    explicit TargetFile(const QString& name) : FName(name)
    {
        const QByteArray path = name.toLocal8Bit();
        FDescriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (FDescriptor < 0)
            throw EFCreateError(QStringLiteral("Cannot create file %1: %2").arg(name, QString::fromLocal8Bit(std::strerror(errno))));
    }
    ~TargetFile()
    {
        if (FDescriptor >= 0)
            ::close(FDescriptor);
    }
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    void Write(const char* data, std::size_t size)
    {
        // write may store fewer bytes than asked, so the loop continues from where it stopped.
        // EINTR is retried, while a zero or an error throws.
        while (size > 0) {
            const ssize_t written = ::write(FDescriptor, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                throw WriteError();
            data += written;
            size -= static_cast<std::size_t>(written);
        }
    }
    void Close()
    {
        // The descriptor is cleared before close, so the destructor never closes it a second time,
        // even when close throws.
        const int descriptor = FDescriptor;
        FDescriptor = -1;
        if (::close(descriptor) != 0 && errno != EINTR)
            throw WriteError();
    }

private:
    EFCreateError WriteError() const
    {
        // A write that returns 0 leaves errno possibly 0, and that case is reported as EIO.
        const int error = errno ? errno : EIO;
        return EFCreateError(QStringLiteral("Cannot write file %1: %2").arg(FName, QString::fromLocal8Bit(std::strerror(error))));
    }

    QString FName;
    int FDescriptor = -1;
};

TGetURLTransfer::TGetURLTransfer(TWIGetURL& owner, const QString& fileName) : FOwner(owner), FFileName(fileName)
{
}

TGetURLTransfer::~TGetURLTransfer() = default;

template <class Work>
bool TGetURLTransfer::Guard(Work&& work)
{
    // Only the first exception is kept. After it, every callback skips its work and stops libcurl.
    if (FException)
        return false;
    try {
        work();
        return true;
    } catch (...) {
        FException = std::current_exception();
        return false;
    }
}

// This does not touch FErrorDetail; callers set it themselves when they have more to say. A later
// successful body clears these fields again.
void TGetURLTransfer::Fail(int flag, int code, const QString& message)
{
    FOwner.FErrorFlag = flag;
    FOwner.FErrorCode = code;
    FOwner.FErrorMessage = message;
    FResult = 1;
}

void TGetURLTransfer::Touch()
{
    FLastActivityMs = NowMs();
}

int TGetURLTransfer::Run()
{
    QString noLibrary;
    // Each step below depends on the one before it, and a failure at any step returns 1 with the
    // owner's error fields set.
    FLibrary = CurlLibrary::System(&noLibrary);
    if (!FLibrary) {
        Fail(1, CURLE_FAILED_INIT, kUnableToOpenSession);
        FOwner.FErrorDetail = noLibrary;
        return FResult;
    }
    FCurl = std::make_unique<Curl>(*FLibrary);
    if (!FCurl->Handle()) {
        Fail(1, CURLE_FAILED_INIT, kUnableToOpenSession);
        return FResult;
    }
    const std::optional<std::string> address = RequestAddress(FOwner.Host(), FOwner.Path());
    if (!address) {
        Fail(1, CURLE_URL_MALFORMAT, QStringLiteral("Unable to Open Internet Connection"));
        FOwner.FErrorDetail = QStringLiteral("Not an http address: %1").arg(FOwner.URL());
        return FResult;
    }
    // Fetch (no file name) is bounded by the memory limit and FetchToFile by the file limit. The
    // bound is checked against the announced length and again against the running total.
    FBound = FFileName.isEmpty() ? FOwner.Limits().MaxMemoryBytes : FOwner.Limits().MaxFileBytes;

    std::string next = *address;
    // With MaxRedirects 2, the hops at redirects 0 and 1 are followed, and a third redirect at
    // redirects 2 fails. With 0, the first redirect fails.
    for (int redirects = 0;; ++redirects) {
        if (Perform(next))
            break;
        if (redirects >= FOwner.Limits().MaxRedirects) {
            Fail(1, CURLE_TOO_MANY_REDIRECTS, kSendFailed);
            FOwner.FErrorDetail = QStringLiteral("More than %1 redirects").arg(FOwner.Limits().MaxRedirects);
            break;
        }
        // FNextAddress was resolved by EndOfHead for the hop that just ended.
        next = FNextAddress;
    }
    return FResult;
}

void TGetURLTransfer::PrepareHandle(const std::string& address)
{
    CURL* h = FCurl->Handle();
    FLibrary->curl_easy_setopt(h, CURLOPT_URL, address.c_str());
    // Options stay on an easy handle across curl_easy_perform calls, so only the URL changes from
    // hop to hop.
    if (!FPrepared) {
        FPrepared = true;
        // Only "http", for the first request and every redirect.
        FLibrary->curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http");
        FLibrary->curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
        FLibrary->curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        // PATH_AS_IS keeps libcurl from squashing "/../" in the encoded path.
        FLibrary->curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L);
        // Redirects are handled in EndOfHead so that every hop goes through the same scheme and
        // userinfo checks.
        FLibrary->curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
        FLibrary->curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        const QByteArray agent = FOwner.ApplicationName().toUtf8();
        FLibrary->curl_easy_setopt(h, CURLOPT_USERAGENT, agent.constData()); // copied by libcurl
        for (const std::string& line : ExtraHeaderLines(FOwner.ExtraHeaders()))
            FCurl->AddHeader(line);
        FLibrary->curl_easy_setopt(h, CURLOPT_HTTPHEADER, FCurl->Headers());
        // A BufferSize below the range, 0 for instance, becomes CURL_MAX_WRITE_SIZE / 16, and one
        // above it becomes CURL_MAX_READ_SIZE.
        const long buffer = std::clamp<long>(static_cast<long>(FOwner.BufferSize()), CURL_MAX_WRITE_SIZE / 16, CURL_MAX_READ_SIZE);
        FLibrary->curl_easy_setopt(h, CURLOPT_BUFFERSIZE, buffer);
        if (FOwner.AccessType() == 1)
            FLibrary->curl_easy_setopt(h, CURLOPT_PROXY, ""); // direct: no proxy, whatever the environment says
        // The minimum of 1 keeps a configured 0 from meaning libcurl's own default connect
        // timeout.
        FLibrary->curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1, FOwner.Limits().StallTimeoutMs)));
        FLibrary->curl_easy_setopt(h, CURLOPT_ERRORBUFFER, FCurl->ErrorBuffer);

        FLibrary->curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &TGetURLTransfer::HeaderCallback);
        // Passing this is valid because the transfer outlives every curl_easy_perform made on the
        // handle.
        FLibrary->curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
        FLibrary->curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &TGetURLTransfer::WriteCallback);
        FLibrary->curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
        FLibrary->curl_easy_setopt(h, CURLOPT_VERBOSE, 1L); // for the request head as sent
        FLibrary->curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &TGetURLTransfer::DebugCallback);
        FLibrary->curl_easy_setopt(h, CURLOPT_DEBUGDATA, this);
        FLibrary->curl_easy_setopt(h, CURLOPT_RESOLVER_START_FUNCTION, &TGetURLTransfer::ResolverStartCallback);
        FLibrary->curl_easy_setopt(h, CURLOPT_RESOLVER_START_DATA, this);
        FLibrary->curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, &TGetURLTransfer::OpenSocketCallback);
        FLibrary->curl_easy_setopt(h, CURLOPT_OPENSOCKETDATA, this);
        FLibrary->curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, &TGetURLTransfer::PrereqCallback);
        FLibrary->curl_easy_setopt(h, CURLOPT_PREREQDATA, this);
        // Without NOPROGRESS 0, libcurl never calls the progress function, which detects stalls
        // and fires OnWaiting.
        FLibrary->curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        FLibrary->curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &TGetURLTransfer::ProgressCallback);
        FLibrary->curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    }

    // The host is parsed per hop only for the resolving-name status, and it stays empty if parsing
    // fails.
    FHostName.clear();
    if (CURLU* url = FLibrary->curl_url()) {
        char* host = nullptr;
        if (FLibrary->curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK
            && FLibrary->curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK)
            FHostName = host;
        FLibrary->curl_free(host);
        FLibrary->curl_url_cleanup(url);
    }
}

bool TGetURLTransfer::Perform(const std::string& address)
{
    FPhase = Phase::Headers;
    FInHead = false;
    FHead.clear();
    // FBodyStarted is not reset here; it is set only by the final response's body.
    FRequestHead.clear();
    FNextAddress.clear();
    FStalled = false;
    FCurl->ErrorBuffer[0] = '\0';
    PrepareHandle(address);
    Touch();

    const CURLcode rc = FLibrary->curl_easy_perform(FCurl->Handle());
    if (FException) {
        // Dropping the file first closes its descriptor before the kept exception leaves Run.
        FFile.reset();
        std::rethrow_exception(FException);
    }
    // A stall takes precedence over libcurl's own message, which in turn takes precedence over the
    // generic text for rc.
    const QString detail = FStalled ? QStringLiteral("No data for %1 ms").arg(FOwner.Limits().StallTimeoutMs)
                           : FCurl->ErrorBuffer[0] ? CurlText(FCurl->ErrorBuffer)
                                                   : CurlText(FLibrary->curl_easy_strerror(rc));
    switch (FPhase) {
    case Phase::Redirect:
        return false;
    case Phase::Stopped:
        // The outcome was set by EndOfHead or TakeBlock. When body data was already delivered, a
        // last DoIdle with zero bytes tells the owner the data has ended.
        if (FBodyStarted) {
            FOwner.FLastRead = 0;
            FOwner.DoIdle();
        }
        return true;
    case Phase::Body:
        // The read that ends the body: empty after a complete one.
        FOwner.FLastRead = 0;
        FOwner.DoIdle();
        // Close may throw EFCreateError, and that exception leaves Run directly. The file is
        // closed even when the body was cut short.
        if (FFile)
            FFile->Close();
        if (rc == CURLE_OK) {
            FResult = 0;
            FOwner.FErrorFlag = 0;
            FOwner.FErrorCode = 0;
            FOwner.FErrorMessage.clear();
        } else {
            // A body that stopped early, from a dropped connection or a stall, lands here with
            // libcurl's detail.
            Fail(1, 0, QStringLiteral("Retrieval Interrupted"));
            FOwner.FErrorDetail = detail;
        }
        return true;
    case Phase::Headers:
        break;
    }
    // No final response head: the request did not get through, or what
    // came back was not HTTP.
    const CURLcode code = FStalled ? CURLE_OPERATION_TIMEDOUT : (rc == CURLE_OK ? CURLE_GOT_NOTHING : rc);
    // For example, a stall before any head gives CURLE_OPERATION_TIMEDOUT with "Unable to Send
    // HTTP Request", while a garbled reply gives "Invalid HTTP Response".
    const bool notHttp = code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_WEIRD_SERVER_REPLY;
    Fail(1, code, notHttp ? QStringLiteral("Invalid HTTP Response") : kSendFailed);
    FOwner.FErrorDetail = detail;
    return true;
}

void TGetURLTransfer::EndOfHead()
{
    long code = 0;
    // EndOfHead runs at each head's blank line, for interim, redirect and final heads alike, and
    // reports the size of each.
    FLibrary->curl_easy_getinfo(FCurl->Handle(), CURLINFO_RESPONSE_CODE, &code);
    const auto headBytes = static_cast<quint32>(FHead.size());
    FOwner.DoStatus(kStatusResponseReceived, &headBytes, sizeof headBytes);
    // An interim response; the real one follows on the same connection.
    if (code >= 100 && code < 200)
        return;

    const bool follow = (FOwner.RequestFlags() & kFlagNoAutoRedirect) == 0;
    // A redirect status without Location falls through to the final-response path and fails there
    // with its own reason.
    if (follow && IsRedirectStatus(code) && !FLocationHeader.empty()) {
        // Stopped is set first, so the failure return below also ends the transfer.
        FPhase = Phase::Stopped;
        CURLU* url = FLibrary->curl_url();
        char* resolved = nullptr;
        char* scheme = nullptr;
        bool ok = false;
        if (url) {
            const char* current = nullptr;
            FLibrary->curl_easy_getinfo(FCurl->Handle(), CURLINFO_EFFECTIVE_URL, &current);
            const std::string location = EncodeAddressBytes(FLocationHeader);
            ok = current && FLibrary->curl_url_set(url, CURLUPART_URL, current, 0) == CURLUE_OK
                 && FLibrary->curl_url_set(url, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK
                 && FLibrary->curl_url_set(url, CURLUPART_USER, nullptr, 0) == CURLUE_OK
                 && FLibrary->curl_url_set(url, CURLUPART_PASSWORD, nullptr, 0) == CURLUE_OK
                 && FLibrary->curl_url_set(url, CURLUPART_FRAGMENT, nullptr, 0) == CURLUE_OK
                 && FLibrary->curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK
                 && std::strcmp(scheme, "http") == 0
                 && FLibrary->curl_url_get(url, CURLUPART_URL, &resolved, 0) == CURLUE_OK;
            if (ok)
                FNextAddress = resolved;
            FLibrary->curl_free(resolved);
            FLibrary->curl_free(scheme);
            FLibrary->curl_url_cleanup(url);
        }
        // The phase stays Stopped, so HeaderCallback returns 0 and Perform ends the run without
        // another hop.
        if (!ok) {
            Fail(1, CURLE_UNSUPPORTED_PROTOCOL, kSendFailed);
            FOwner.FErrorDetail = QStringLiteral("Redirect to an address that is not http: %1")
                                      .arg(QString::fromLatin1(FLocationHeader.data(), static_cast<qsizetype>(FLocationHeader.size())));
            return;
        }
        // In Redirect, HeaderCallback returns 0, libcurl aborts before reading the redirect's
        // body, and Perform returns false.
        FPhase = Phase::Redirect;
        FOwner.DoStatus(kStatusRedirect, FNextAddress.data(), static_cast<quint32>(FNextAddress.size()));
        return;
    }

    // The final response.
    FOwner.FResponseHeaders = QString::fromLatin1(FHead.data(), static_cast<qsizetype>(FHead.size()));
    FOwner.FContentLength = QString::fromLatin1(FContentLengthHeader.data(), static_cast<qsizetype>(FContentLengthHeader.size()));
    const int status = static_cast<int>(code);
    bool retrieveDoc = true;
    // The handler receives the raw easy handle and may set retrieveDoc to false to refuse the
    // body.
    if (FOwner.OnHeaderReceived)
        FOwner.OnHeaderReceived(FOwner, FCurl->Handle(), status, retrieveDoc);
    FPhase = Phase::Stopped;
    // The status check comes before the veto. For example, "HTTP/1.0 404 Not Found" fails with
    // code 404 and the message "Not Found", whatever retrieveDoc says.
    if (status < 200 || status >= 300) {
        const std::string_view reason = StatusReason(FStatusLine);
        Fail(1, status, QString::fromLatin1(reason.data(), static_cast<qsizetype>(reason.size())));
        return;
    }
    if (!retrieveDoc) {
        // A denial is reported with flag 0, not 1.
        Fail(0, 0, QStringLiteral("Retrieval Denied"));
        return;
    }
    AcceptBody();
}

void TGetURLTransfer::AcceptBody()
{
    const qint64 announced = AnnouncedLength(FContentLengthHeader, FContentLengthSeen);
    // For example, with a bound of 1000 and a Content-Length of 5000, the transfer fails before
    // any file is created. An unknown length passes here and is caught later by TakeBlock.
    if (announced > FBound) {
        Fail(1, 0, QStringLiteral("Document too large"));
        FOwner.FErrorDetail = QStringLiteral("%1 bytes announced, at most %2 taken").arg(announced).arg(FBound);
        return;
    }
    if (!FFileName.isEmpty())
        FFile = std::make_unique<TargetFile>(FFileName);
    else if (announced > 0)
        FOwner.FData.reserve(static_cast<qsizetype>(announced));
    FPhase = Phase::Body;
}

bool TGetURLTransfer::TakeBlock(const char* data, std::size_t size)
{
    // Outside Body, as with a stopped response or a redirect's body, this returns false and
    // WriteCallback makes libcurl stop.
    if (FPhase != Phase::Body)
        return false;
    FBodyStarted = true;
    FOwner.FLastRead = static_cast<quint32>(size);
    FOwner.FTotalBytes += static_cast<qint64>(size);
    // The block is counted before the check. For example, a bound of 1000, a total of 900 and a
    // block of 200 give 1100, so the block is dropped and the transfer fails.
    if (FOwner.FTotalBytes > FBound) {
        FPhase = Phase::Stopped;
        Fail(1, 0, QStringLiteral("Document too large"));
        FOwner.FErrorDetail = QStringLiteral("More than %1 bytes").arg(FBound);
        return false;
    }
    if (FFile)
        FFile->Write(data, size);
    else
        FOwner.FData.append(data, static_cast<qsizetype>(size));
    FOwner.DoIdle();
    return true;
}

std::size_t TGetURLTransfer::HeaderCallback(char* data, std::size_t size, std::size_t count, void* self)
{
    auto* t = static_cast<TGetURLTransfer*>(self);
    const std::size_t total = size * count;
    const std::string_view line(data, total);
    // libcurl passes one head line per call, including the status line and the blank line that
    // ends the head. FInHead false means the line starts a new head: the first response, or the
    // one after an interim 1xx.
    const bool ok = t->Guard([&] {
        t->Touch();
        if (!t->FInHead) {
            t->FInHead = true;
            t->FHead.clear();
            t->FStatusLine = WithoutLineEnd(line);
            t->FLocationHeader.clear();
            t->FContentLengthHeader.clear();
            t->FContentLengthSeen = false;
            t->FOwner.DoStatus(kStatusReceivingResponse, t->FStatusLine.data(), static_cast<quint32>(t->FStatusLine.size()));
        }
        const std::string_view text = WithoutLineEnd(line);
        // Each stored line ends in CR LF, whatever ending the server sent.
        t->FHead.append(text);
        t->FHead.append("\r\n");
        if (text.empty()) {
            t->FInHead = false;
            t->EndOfHead();
            return;
        }
        // Only the first Location and the first Content-Length of a head are kept.
        if (t->FLocationHeader.empty())
            if (const auto value = HeaderValue(text, "Location"))
                t->FLocationHeader = *value;
        if (!t->FContentLengthSeen)
            if (const auto value = HeaderValue(text, "Content-Length")) {
                t->FContentLengthHeader = *value;
                t->FContentLengthSeen = true;
            }
    });
    // Any return other than total makes libcurl abort, which is how Redirect and Stopped end the
    // hop.
    if (!ok || t->FPhase == Phase::Redirect || t->FPhase == Phase::Stopped)
        return 0;
    return total;
}

std::size_t TGetURLTransfer::WriteCallback(char* data, std::size_t size, std::size_t count, void* self)
{
    auto* t = static_cast<TGetURLTransfer*>(self);
    const std::size_t total = size * count;
    bool taken = false;
    const bool ok = t->Guard([&] {
        t->Touch();
        taken = t->TakeBlock(data, total);
        // Time spent in OnIdle (a dialog the user answers, say) is not a stall.
        t->Touch();
    });
    // CURL_WRITEFUNC_ERROR ends the hop, and Perform then reads FPhase and FException to decide
    // the outcome.
    return ok && taken ? total : CURL_WRITEFUNC_ERROR;
}

int TGetURLTransfer::DebugCallback(CURL*, curl_infotype type, char* data, std::size_t size, void* self)
{
    auto* t = static_cast<TGetURLTransfer*>(self);
    if (type != CURLINFO_HEADER_OUT)
        return 0;
    // The return value cannot stop libcurl: a kept exception stops the
    // transfer at the next callback.
    t->Guard([&] {
        // The request head accumulates over one hop, since Perform clears it, and the owner's copy
        // is replaced on each call.
        t->FRequestHead.append(data, size);
        t->FOwner.FRequestHeaders = QString::fromLatin1(t->FRequestHead.data(), static_cast<qsizetype>(t->FRequestHead.size()));
        const auto sent = static_cast<quint32>(size);
        t->FOwner.DoStatus(kStatusRequestSent, &sent, sizeof sent);
    });
    return 0;
}

int TGetURLTransfer::ResolverStartCallback(void*, void*, void* self)
{
    auto* t = static_cast<TGetURLTransfer*>(self);
    const bool ok = t->Guard([&] {
        t->FOwner.DoStatus(kStatusResolvingName, t->FHostName.data(), static_cast<quint32>(t->FHostName.size()));
    });
    // A nonzero return aborts name resolution.
    return ok ? 0 : 1;
}

curl_socket_t TGetURLTransfer::OpenSocketCallback(void* self, curlsocktype, curl_sockaddr* address)
{
    auto* t = static_cast<TGetURLTransfer*>(self);
    const bool ok = t->Guard([&] {
        // An address family other than IPv4 or IPv6 is reported with empty text.
        char text[INET6_ADDRSTRLEN] = {};
        const void* raw = nullptr;
        if (address->family == AF_INET)
            raw = &reinterpret_cast<const sockaddr_in*>(&address->addr)->sin_addr;
        else if (address->family == AF_INET6)
            raw = &reinterpret_cast<const sockaddr_in6*>(&address->addr)->sin6_addr;
        if (raw)
            inet_ntop(address->family, raw, text, sizeof text);
        t->FOwner.DoStatus(kStatusConnectingToServer, text, static_cast<quint32>(std::strlen(text)));
    });
    if (!ok)
        return CURL_SOCKET_BAD;
    // The socket is opened here, with SOCK_CLOEXEC, because installing this callback replaces
    // libcurl's own socket creation. CURL_SOCKET_BAD aborts the connection instead.
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

int TGetURLTransfer::PrereqCallback(void* self, char* primaryIp, char*, int, int)
{
    auto* t = static_cast<TGetURLTransfer*>(self);
    const bool ok = t->Guard([&] {
        // This runs once the connection is up and just before the request is sent, so both
        // statuses carry the peer's IP.
        const auto length = static_cast<quint32>(std::strlen(primaryIp));
        t->FOwner.DoStatus(kStatusConnectedToServer, primaryIp, length);
        t->FOwner.DoStatus(kStatusSendingRequest, primaryIp, length);
    });
    return ok ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

int TGetURLTransfer::ProgressCallback(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* t = static_cast<TGetURLTransfer*>(self);
    if (t->FException)
        return 1;
    // OnWaiting fires only after 100 ms without data, and at most once every 100 ms.
    constexpr qint64 kWaitingMs = 100;
    if (t->FOwner.OnWaiting) {
        const qint64 now = NowMs();
        if (now - t->FLastActivityMs >= kWaitingMs && now - t->FLastWaitingMs >= kWaitingMs) {
            t->FLastWaitingMs = now;
            if (!t->Guard([&] { t->FOwner.OnWaiting(t->FOwner); }))
                return 1;
        }
    }
    // For example, with StallTimeoutMs 5000 and the last byte at t=0, the first progress call at
    // t≥5000 aborts. That is reported as a timeout before the head, or as "Retrieval Interrupted"
    // during the body.
    if (NowMs() - t->FLastActivityMs >= std::max(1, t->FOwner.Limits().StallTimeoutMs)) {
        t->FStalled = true;
        return 1;
    }
    return 0;
}
