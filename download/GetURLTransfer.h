#pragma once
// One retrieval of TWIGetURL on libcurl's easy interface: the request of
// each hop (redirects are followed here, so that only the final response
// reaches the getter's events and checks), the callbacks that feed the
// getter, and the mapping of every ending onto the getter's outcomes.
// Exceptions never cross libcurl: a callback keeps one, stops the
// transfer, and Run throws it once libcurl has returned. libcurl itself is
// opened by the first retrieval (CurlLibrary.h); its header gives the types.

#include <QString>
#include <QtGlobal>
#include <curl/curl.h>
#include <exception>
#include <memory>
#include <string>

class CurlLibrary;
class TWIGetURL;

class TGetURLTransfer {
public:
    TGetURLTransfer(TWIGetURL& owner, const QString& fileName);
    ~TGetURLTransfer();
    TGetURLTransfer(const TGetURLTransfer&) = delete;
    TGetURLTransfer& operator=(const TGetURLTransfer&) = delete;

    // The result of Fetch / FetchToFile.
    int Run();

private:
    enum class Phase {
        Headers,  // waiting for the final response's head
        Redirect, // a redirect's head is in; its body is not read
        Body,     // the document is being read
        Stopped,  // ended on purpose; the outcome is set
    };
    class Curl;
    class TargetFile;

    // One request; false when the transfer must go on at FNextAddress.
    bool Perform(const std::string& address);
    void PrepareHandle(const std::string& address);
    void EndOfHead();
    void AcceptBody();
    bool TakeBlock(const char* data, std::size_t size);
    void Fail(int flag, int code, const QString& message);
    // Runs a piece of work inside a callback; an exception is kept, and
    // false tells the callback to stop the transfer.
    template <class Work>
    bool Guard(Work&& work);

    static std::size_t HeaderCallback(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t WriteCallback(char* data, std::size_t size, std::size_t count, void* self);
    static int DebugCallback(CURL* handle, curl_infotype type, char* data, std::size_t size, void* self);
    static int ResolverStartCallback(void* resolverState, void* reserved, void* self);
    static curl_socket_t OpenSocketCallback(void* self, curlsocktype purpose, curl_sockaddr* address);
    static int PrereqCallback(void* self, char* primaryIp, char* localIp, int primaryPort, int localPort);
    static int ProgressCallback(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    void Touch();

    TWIGetURL& FOwner;
    const QString FFileName;
    const CurlLibrary* FLibrary = nullptr; // set by Run
    std::unique_ptr<Curl> FCurl;
    std::unique_ptr<TargetFile> FFile;
    std::exception_ptr FException;
    Phase FPhase = Phase::Headers;
    int FResult = 1;

    // The head being read.
    std::string FHead;
    std::string FStatusLine;
    std::string FLocationHeader;
    std::string FContentLengthHeader;
    bool FContentLengthSeen = false;
    bool FInHead = false;
    std::string FRequestHead;
    std::string FHostName;

    std::string FNextAddress;
    qint64 FBound = 0;
    bool FPrepared = false; // options the hops share are set
    bool FBodyStarted = false;
    bool FStalled = false;
    // When a byte last came (or the transfer started), in steady-clock ms.
    qint64 FLastActivityMs = 0;
    // When OnWaiting last fired.
    qint64 FLastWaitingMs = 0;
};
