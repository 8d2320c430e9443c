#pragma once
// An HTTP server on 127.0.0.1 (an ephemeral port) inside the test process,
// answering each connection with whatever its handler writes: scripted
// responses, broken ones, stalls. Connections are served one after the
// other on one thread; each request head is kept for the test to read.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    class Connection {
    public:
        // False once the peer has gone away.
        bool Send(std::string_view bytes);
        // Waits until the server stops or ms have passed; true when it stopped.
        bool WaitForStop(int ms);

    private:
        friend class LoopbackHttpServer;
        Connection(LoopbackHttpServer& server, int descriptor) : FServer(server), FDescriptor(descriptor) {}
        LoopbackHttpServer& FServer;
        int FDescriptor;
    };
    // Gets the request head (up to and including its empty line) and
    // writes the response; the connection closes when it returns.
    using Handler = std::function<void(const std::string& requestHead, Connection& connection)>;

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return FPort; }
    // "http://127.0.0.1:<port>" + path.
    std::string Url(std::string_view path = "/") const;
    std::vector<std::string> Requests() const;

    // Every request answered with the same bytes.
    static Handler Reply(std::string response);
    // "HTTP/1.0 200 OK", a Content-Length, and the body.
    static std::string Ok(std::string_view body);
    // The target of the request line ("/maps?x").
    static std::string RequestTarget(const std::string& requestHead);

private:
    void Serve();
    void ServeOne(int descriptor);

    Handler FHandler;
    int FListener = -1;
    int FWakeRead = -1;
    int FWakeWrite = -1;
    int FPort = 0;
    std::atomic<bool> FStopping{false};
    mutable std::mutex FMutex;
    std::condition_variable FStopped;
    std::vector<std::string> FRequests;
    std::thread FThread;
};
