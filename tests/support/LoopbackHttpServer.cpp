/*
 * An in-process HTTP server for tests. The constructor binds a listener to a loopback port the
 * kernel picks and starts a thread running Serve, which accepts one connection at a time. ServeOne
 * reads the request head, records it in FRequests and hands it to the handler. A wake pipe lets
 * the destructor break any poll the thread is blocked in, and FMutex pairs FStopping with
 * FStopped, on which handlers wait through Connection::WaitForStop.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

[[noreturn]] void Die(const char* what)
{
    std::perror(what);
    std::abort();
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : FHandler(std::move(handler))
{
    FListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (FListener < 0)
        Die("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(FListener, 16) != 0)
        Die("bind/listen");
    // Port 0 let bind pick a free port; getsockname reads back which one.
    socklen_t length = sizeof address;
    ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length);
    FPort = ntohs(address.sin_port);
    // Nothing ever reads the pipe, so after the destructor's single byte every later poll on its
    // read end returns at once.
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) != 0)
        Die("pipe2");
    FWakeRead = wake[0];
    FWakeWrite = wake[1];
    FThread = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        // FStopping is set under FMutex so that a WaitForStop between its predicate check and its
        // wait cannot miss the notify.
        std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FStopped.notify_all();
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(FWakeWrite, &byte, 1);
    // The descriptors are closed only after the join, so the serving thread never polls a closed
    // one.
    FThread.join();
    ::close(FListener);
    ::close(FWakeRead);
    ::close(FWakeWrite);
}

std::string LoopbackHttpServer::Url(std::string_view path) const
{
    return "http://127.0.0.1:" + std::to_string(FPort) + std::string(path);
}

std::vector<std::string> LoopbackHttpServer::Requests() const
{
    std::lock_guard lock(FMutex);
    return FRequests;
}

LoopbackHttpServer::Handler LoopbackHttpServer::Reply(std::string response)
{
    return [response = std::move(response)](const std::string&, Connection& connection) { connection.Send(response); };
}

std::string LoopbackHttpServer::Ok(std::string_view body)
{
    return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

std::string LoopbackHttpServer::RequestTarget(const std::string& requestHead)
{
    // For "GET /maps?x HTTP/1.1", first is 3 and second is 11, so substr(4, 7) is "/maps?x".
    const std::size_t first = requestHead.find(' ');
    const std::size_t second = requestHead.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return {};
    return requestHead.substr(first + 1, second - first - 1);
}

void LoopbackHttpServer::Serve()
{
    while (!FStopping) {
        pollfd fds[2] = {{FListener, POLLIN, 0}, {FWakeRead, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            Die("poll");
        }
        if (FStopping || (fds[1].revents & POLLIN))
            return;
        // While one connection is served, other clients wait in the listen backlog of 16.
        const int descriptor = ::accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (descriptor < 0)
            continue;
        ServeOne(descriptor);
        ::close(descriptor);
    }
}

void LoopbackHttpServer::ServeOne(int descriptor)
{
    // The head, up to its empty line (64 KB at most).
    std::string head;
    char buffer[4096];
    // Bytes past the empty line that arrive in the same recv stay in head, and a head can end up
    // to 4095 bytes past the limit.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        pollfd fds[2] = {{descriptor, POLLIN, 0}, {FWakeRead, POLLIN, 0}};
        // Ten seconds of silence, a poll error or a stop drops the connection unrecorded, and the
        // handler is not called.
        if (::poll(fds, 2, 10000) <= 0 || (fds[1].revents & POLLIN))
            return;
        const ssize_t got = ::recv(descriptor, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    {
        std::lock_guard lock(FMutex);
        FRequests.push_back(head);
    }
    Connection connection(*this, descriptor);
    FHandler(head, connection);
    ::shutdown(descriptor, SHUT_WR);
}

bool LoopbackHttpServer::Connection::Send(std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE.
        const ssize_t sent = ::send(FDescriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool LoopbackHttpServer::Connection::WaitForStop(int ms)
{
    std::unique_lock lock(FServer.FMutex);
    return FServer.FStopped.wait_for(lock, std::chrono::milliseconds(ms), [this] { return FServer.FStopping.load(); });
}
