// Fetch when things go wrong: every outcome of the failure table with its
// text and code, and the bounds on size, stalls, redirects and reentry.

#include "GetURLFixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// A 404 with a body is a failure whose message is the reason phrase from the status line, not the
// body text. The header event fires once with 404, but the body is never read, so Data stays empty
// while ContentLength still reports the announced "9".
TEST_F(GetURLTest, RefusedStatusGivesTheServersText)
{
    Serve(LoopbackHttpServer::Reply("HTTP/1.0 404 Gone Fishing\r\nContent-Length: 9\r\n\r\nnot here!"));
    RecordEvents();
    EXPECT_EQ(Getter.Fetch(), 1);
    EXPECT_EQ(Getter.ErrorFlag(), 1);
    EXPECT_EQ(Getter.ErrorCode(), 404);
    EXPECT_EQ(Getter.ErrorMessage(), QStringLiteral("Gone Fishing"));
    EXPECT_EQ(Events.HeaderStatuses, std::vector<int>{404});
    EXPECT_TRUE(Events.IdleReads.empty()); // no body read
    EXPECT_TRUE(Getter.Data().isEmpty());
    EXPECT_EQ(Getter.ContentLength(), QStringLiteral("9"));
}

// One row of the refused-status table: the raw bytes the server sends, then the error code and
// message the getter must report for them.
struct StatusCase {
    std::string Response;
    int Code;
    QString Message;
};

class RefusedStatus : public GetURLTest, public ::testing::WithParamInterface<StatusCase> {};

// For every row, Fetch returns 1 and sets ErrorFlag, with the status number as ErrorCode and the
// reason phrase as ErrorMessage.
TEST_P(RefusedStatus, IsAFailureWithCodeAndText)
{
    Serve(LoopbackHttpServer::Reply(GetParam().Response));
    EXPECT_EQ(Getter.Fetch(), 1);
    EXPECT_EQ(Getter.ErrorFlag(), 1);
    EXPECT_EQ(Getter.ErrorCode(), GetParam().Code);
    EXPECT_EQ(Getter.ErrorMessage(), GetParam().Message);
}

// The rows cover a 5xx, a 304 that does not count as success, a bare 302, a status line with no
// reason phrase (so the message is empty) and a three-digit code outside the usual classes, which
// is still taken as a status.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedStatus,
    ::testing::Values(StatusCase{"HTTP/1.0 500 Internal Server Error\r\n\r\n", 500, "Internal Server Error"},
                      StatusCase{"HTTP/1.0 304 Not Modified\r\n\r\n", 304, "Not Modified"},
                      StatusCase{"HTTP/1.0 302 Found\r\n\r\n", 302, "Found"}, // no Location: not followed
                      StatusCase{"HTTP/1.0 403\r\n\r\n", 403, ""},
                      StatusCase{"HTTP/1.0 999 Odd\r\n\r\n", 999, "Odd"}));

// The parameter is the whole raw reply the server sends.
class NotHttp : public GetURLTest, public ::testing::WithParamInterface<std::string> {};

// What comes back is not an HTTP response: a failure, never an exception.
TEST_P(NotHttp, IsAnInvalidResponse)
{
    Serve(LoopbackHttpServer::Reply(GetParam()));
    RecordEvents();
    EXPECT_EQ(Getter.Fetch(), 1);
    EXPECT_EQ(Getter.ErrorFlag(), 1);
    EXPECT_EQ(Getter.ErrorMessage(), QStringLiteral("Invalid HTTP Response"));
    // Only a nonzero ErrorCode is required here, unlike refused statuses, where it is the HTTP
    // code.
    EXPECT_NE(Getter.ErrorCode(), 0);
    EXPECT_FALSE(Getter.ErrorDetail().isEmpty());
    // No status line was accepted, so OnHeaderReceived never fires.
    EXPECT_TRUE(Events.HeaderStatuses.empty());
}

// Rows: no status line at all, a non-numeric code, codes of four and of two digits, and a
// well-formed 200 whose Content-Length is not a number, so the header fields are checked too
// before the header event.
INSTANTIATE_TEST_SUITE_P(Table, NotHttp,
                         ::testing::Values("HELLO WORLD\r\n\r\nbody", "HTTP/1.0 abc Fine\r\n\r\nbody",
                                           "HTTP/1.0 2000 OK\r\n\r\nbody", "HTTP/1.0 20 OK\r\n\r\nbody",
                                           "HTTP/1.0 200 OK\r\nContent-Length: ten\r\n\r\nbody"));

// An empty reply means the server closes without any status line; that is reported as a send
// failure with a nonzero code, not as an invalid response.
TEST_F(GetURLTest, EmptyReplyCannotBeSent)
{
    Serve(LoopbackHttpServer::Reply(""));
    EXPECT_EQ(Getter.Fetch(), 1);
    EXPECT_EQ(Getter.ErrorFlag(), 1);
    EXPECT_EQ(Getter.ErrorMessage(), QStringLiteral("Unable to Send HTTP Request"));
    EXPECT_NE(Getter.ErrorCode(), 0);
}

TEST_F(GetURLTest, ClosedPortCannotBeSent)
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Leaving sin_port at zero makes bind pick any free loopback port; getsockname then reads that
    // port back into address, and closing the socket leaves the port with no listener.
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe); // nobody listens there now
    // ntohs turns the port from network byte order into the number written in the URL.
    Getter.SetURL(QStringLiteral("http://127.0.0.1:%1/maps").arg(ntohs(address.sin_port)));
    EXPECT_EQ(Getter.Fetch(), 1);
    EXPECT_EQ(Getter.ErrorMessage(), QStringLiteral("Unable to Send HTTP Request"));
    EXPECT_EQ(Getter.ErrorCode(), 7); // could not connect
}

class NotAnHttpAddress : public GetURLTest, public ::testing::WithParamInterface<QString> {};

// Refused before any connection is tried.
TEST_P(NotAnHttpAddress, CannotOpenAConnection)
{
    // Each address is refused by Fetch with the open-connection message, and FetchToFile with the
    // same address returns 1 without creating the file.
    Getter.SetURL(GetParam());
    EXPECT_EQ(Getter.Fetch(), 1);
    EXPECT_EQ(Getter.ErrorFlag(), 1);
    EXPECT_EQ(Getter.ErrorMessage(), QStringLiteral("Unable to Open Internet Connection"));
    EXPECT_EQ(Getter.FetchToFile(FilePath("x")), 1);
    EXPECT_FALSE(QFile::exists(FilePath("x")));
}

// Rows: other schemes, an empty URL, user info before the host, and ports 0 and 99999, which lie
// outside 1 to 65535.
INSTANTIATE_TEST_SUITE_P(Table, NotAnHttpAddress,
                         ::testing::Values("https://127.0.0.1/x", "ftp://127.0.0.1/x", "file:///etc/passwd", "",
                                           "user@127.0.0.1/x", "127.0.0.1:0/x", "127.0.0.1:99999/x"));

// Content-Length 100 but only 10 body bytes before the close: the fetch fails with ErrorCode 0,
// yet the bytes that did arrive stay in Data and TotalBytes.
TEST_F(GetURLTest, ShortBodyIsInterrupted)
{
    Serve(LoopbackHttpServer::Reply("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nonly ten.."));
    RecordEvents();
    EXPECT_EQ(Getter.Fetch(), 1);
    EXPECT_EQ(Getter.ErrorFlag(), 1);
    EXPECT_EQ(Getter.ErrorCode(), 0);
    EXPECT_EQ(Getter.ErrorMessage(), QStringLiteral("Retrieval Interrupted"));
    EXPECT_EQ(DataText(), "only ten..");
    EXPECT_EQ(Getter.TotalBytes(), 10);
    // The failed read fires OnIdle too.
    EXPECT_EQ(Events.IdleReads, (std::vector<quint32>{10, 0}));
}

TEST_F(GetURLTest, StalledBodyIsInterrupted)
{
    // The handler sends the head and five body bytes, then holds the connection open without
    // sending more, for up to 60 s; with a 300 ms stall limit the getter gives up after those five
    // bytes.
    Serve([](const std::string&, LoopbackHttpServer::Connection& connection) {
        connection.Send("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nfirst");
        connection.WaitForStop(60000);
    });
    Getter.SetLimits({.StallTimeoutMs = 300});
    EXPECT_EQ(Getter.Fetch(), 1);
    EXPECT_EQ(Getter.ErrorMessage(), QStringLiteral("Retrieval Interrupted"));
    EXPECT_EQ(DataText(), "first");
    EXPECT_EQ(Getter.ErrorDetail(), QStringLiteral("No data for 300 ms"));
}

// 3000 bytes read in blocks of at most 1024 means several OnIdle calls with LastRead above zero,
// each sleeping 400 ms, longer than the 300 ms stall limit; the fetch must still succeed, so time
// spent inside OnIdle is not counted as a stall.
TEST_F(GetURLTest, TimeInTheIdleEventIsNoStall)
{
    Serve(LoopbackHttpServer::Reply(LoopbackHttpServer::Ok(std::string(3000, 's'))));
    Getter.SetLimits({.StallTimeoutMs = 300});
    Getter.SetBufferSize(1024);
    Getter.OnIdle = [&](TWIGetURL& sender) {
        if (sender.LastRead() > 0) // a user answering a question
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
    };
    EXPECT_EQ(Getter.Fetch(), 0) << Getter.ErrorMessage().toStdString();
    EXPECT_EQ(Getter.Data().size(), 3000);
}

// The server accepts the connection but never answers, so the stall limit is hit before any
// response; this is a send failure, not "Retrieval Interrupted".
TEST_F(GetURLTest, StallBeforeTheResponseCannotBeSent)
{
    Serve([](const std::string&, LoopbackHttpServer::Connection& connection) { connection.WaitForStop(60000); });
    Getter.SetLimits({.StallTimeoutMs = 300});
    EXPECT_EQ(Getter.Fetch(), 1);
    EXPECT_EQ(Getter.ErrorMessage(), QStringLiteral("Unable to Send HTTP Request"));
    EXPECT_EQ(Getter.ErrorCode(), 28); // timed out
}

// Every request gets a 302 back to /maps, so the redirects never end: the first request plus ten
// followed redirects makes 11 requests, then the fetch fails, and no header event fires because no
// final response was reached.
TEST_F(GetURLTest, RedirectLoopEndsAfterTenRedirects)
{
    Serve(LoopbackHttpServer::Reply("HTTP/1.0 302 Found\r\nLocation: /maps\r\n\r\n"));
    RecordEvents();
    EXPECT_EQ(Getter.Fetch(), 1);
    EXPECT_EQ(Getter.ErrorFlag(), 1);
    EXPECT_EQ(Getter.ErrorMessage(), QStringLiteral("Unable to Send HTTP Request"));
    EXPECT_EQ(Getter.ErrorCode(), 47); // too many redirects
    EXPECT_EQ(Server->Requests().size(), 11u);
    EXPECT_TRUE(Events.HeaderStatuses.empty());
}

class RedirectElsewhere : public GetURLTest, public ::testing::WithParamInterface<std::string> {};

// A redirect to any scheme other than http is not followed: only one request is made, and the
// fetch fails as a send failure.
TEST_P(RedirectElsewhere, IsNotFollowed)
{
    Serve(LoopbackHttpServer::Reply("HTTP/1.0 301 Moved\r\nLocation: " + GetParam() + "\r\n\r\n"));
    EXPECT_EQ(Getter.Fetch(), 1);
    EXPECT_EQ(Getter.ErrorMessage(), QStringLiteral("Unable to Send HTTP Request"));
    EXPECT_EQ(Server->Requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, RedirectElsewhere,
                         ::testing::Values("https://127.0.0.1/secure", "ftp://127.0.0.1/file", "file:///etc/passwd",
                                           "gopher://127.0.0.1/x"));

// With ouNoAutoRedirect the 302 is the final response: the header event sees 302, it becomes
// ErrorCode, and the Location is never requested.
TEST_F(GetURLTest, NoAutoRedirectMakesTheRedirectFinal)
{
    Serve(LoopbackHttpServer::Reply("HTTP/1.0 302 Found\r\nLocation: /elsewhere\r\n\r\n"));
    Getter.SetOpenURLOptions({TOpenURLOptionStyle::ouReload, TOpenURLOptionStyle::ouNoAutoRedirect});
    RecordEvents();
    EXPECT_EQ(Getter.Fetch(), 1);
    EXPECT_EQ(Getter.ErrorCode(), 302);
    EXPECT_EQ(Events.HeaderStatuses, std::vector<int>{302});
    EXPECT_EQ(Server->Requests().size(), 1u);
}

// Setting retrieveDoc to false in OnHeaderReceived makes Fetch return 1 with "Retrieval Denied"
// but leaves ErrorFlag and ErrorCode at 0 and Data empty: a refusal by the caller is not an error.
TEST_F(GetURLTest, RefusedDocumentIsDeniedWithoutError)
{
    Serve(LoopbackHttpServer::Reply(LoopbackHttpServer::Ok("unwanted")));
    Getter.OnHeaderReceived = [](TWIGetURL&, void*, int, bool& retrieveDoc) { retrieveDoc = false; };
    EXPECT_EQ(Getter.Fetch(), 1);
    EXPECT_EQ(Getter.ErrorFlag(), 0);
    EXPECT_EQ(Getter.ErrorCode(), 0);
    EXPECT_EQ(Getter.ErrorMessage(), QStringLiteral("Retrieval Denied"));
    EXPECT_TRUE(Getter.Data().isEmpty());
}

// A 5000-byte body against a 1000-byte memory bound, once with Content-Length and once without, so
// the body can only be measured while it is read. Either way the fetch fails and Data holds at
// most 1000 bytes.
TEST_F(GetURLTest, DocumentBeyondTheMemoryBoundIsRefused)
{
    const std::string body(5000, 'b');
    // The server's thread may still be sending when the body ends.
    Serve([body](const std::string& head, LoopbackHttpServer::Connection& connection) {
        if (LoopbackHttpServer::RequestTarget(head) == "/announced")
            connection.Send(LoopbackHttpServer::Ok(body));
        else
            connection.Send("HTTP/1.0 200 OK\r\n\r\n" + body);
    });
    Getter.SetLimits({.MaxMemoryBytes = 1000});
    Getter.SetBufferSize(1024);
    // One getter serves both paths, so the second fetch also shows that a refused fetch leaves it
    // ready for another.
    for (const char* path : {"/announced", "/unannounced"}) {
        Getter.SetURL(QString::fromStdString(Server->Url(path)));
        EXPECT_EQ(Getter.Fetch(), 1) << path;
        EXPECT_EQ(Getter.ErrorFlag(), 1) << path;
        EXPECT_EQ(Getter.ErrorMessage(), QStringLiteral("Document too large")) << path;
        EXPECT_LE(Getter.Data().size(), 1000) << path;
    }
}

// A 50000-byte body gives at least one OnIdle during the retrieval, and the first one calls Fetch
// again. The nested call must return 1 at once without disturbing the outer one, so the whole body
// still arrives and Retrieving is false afterwards.
TEST_F(GetURLTest, SecondRetrievalFromAnEventIsRefused)
{
    const std::string body(50000, 'm');
    Serve(LoopbackHttpServer::Reply(LoopbackHttpServer::Ok(body)));
    // -1 means not yet tried, so the nested Fetch is attempted only in the first OnIdle.
    int nested = -1;
    Getter.OnIdle = [&](TWIGetURL& sender) {
        if (nested == -1) {
            EXPECT_TRUE(sender.Retrieving());
            nested = sender.Fetch();
        }
    };
    EXPECT_EQ(Getter.Fetch(), 0);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(DataText(), body);
    EXPECT_FALSE(Getter.Retrieving());
}

// An exception thrown from OnIdle or OnHeaderReceived leaves Fetch and reaches the caller, with
// Retrieving cleared; a third fetch without handlers then succeeds, so nothing of the aborted
// fetches is left behind.
TEST_F(GetURLTest, EventExceptionEndsTheRetrievalAndPasses)
{
    Serve(LoopbackHttpServer::Reply(LoopbackHttpServer::Ok(std::string(40000, 'e'))));
    Getter.OnIdle = [](TWIGetURL&) { throw std::runtime_error("user gave up"); };
    EXPECT_THROW(Getter.Fetch(), std::runtime_error);
    EXPECT_FALSE(Getter.Retrieving());
    // OnIdle is cleared first, so the second exception can only come from the header event.
    Getter.OnIdle = nullptr;
    Getter.OnHeaderReceived = [](TWIGetURL&, void*, int, bool&) { throw std::logic_error("header"); };
    EXPECT_THROW(Getter.Fetch(), std::logic_error);
    Getter.OnHeaderReceived = nullptr;
    EXPECT_EQ(Getter.Fetch(), 0);
    EXPECT_EQ(Getter.Data().size(), 40000);
}

} // namespace
