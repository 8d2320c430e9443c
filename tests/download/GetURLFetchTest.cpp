// Fetch against scripted loopback responses that arrive: the body byte
// for byte, the headers, the counts and the events.

#include "GetURLFixture.h"

namespace {

// A body of exactly Content-Length bytes: Fetch returns 0 with no error, ContentLength is the
// header's text, and ResponseHeaders is the head byte for byte, including the blank line that ends
// it.
TEST_F(GetURLTest, FetchWithContentLength)
{
    Serve(LoopbackHttpServer::Reply("HTTP/1.0 200 OK\r\nContent-Length: 11\r\nX-Kind: catalogue\r\n\r\nhello maps!"));
    RecordEvents();
    EXPECT_EQ(Getter.Fetch(), 0);
    EXPECT_EQ(DataText(), "hello maps!");
    EXPECT_EQ(Getter.ContentLength(), QStringLiteral("11"));
    EXPECT_EQ(Getter.TotalBytes(), 11);
    EXPECT_EQ(Getter.ErrorFlag(), 0);
    EXPECT_EQ(Getter.ErrorCode(), 0);
    EXPECT_TRUE(Getter.ErrorMessage().isEmpty());
    EXPECT_EQ(Getter.ResponseHeaders(),
              QStringLiteral("HTTP/1.0 200 OK\r\nContent-Length: 11\r\nX-Kind: catalogue\r\n\r\n"));
    EXPECT_EQ(Events.HeaderStatuses, std::vector<int>{200});
    // One block, then the empty read that ends the body.
    EXPECT_EQ(Events.IdleReads, (std::vector<quint32>{11, 0}));
    // After the final empty read LastRead stays 0.
    EXPECT_EQ(Getter.LastRead(), 0u);
}

// Without Content-Length the body is read until the server closes the connection, so ContentLength
// stays empty and only the connection's end stops reading.
TEST_F(GetURLTest, FetchWithoutContentLengthReadsToTheEnd)
{
    const std::string body(100000, 'x');
    Serve(LoopbackHttpServer::Reply("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + body));
    RecordEvents();
    EXPECT_EQ(Getter.Fetch(), 0);
    EXPECT_EQ(DataText(), body);
    EXPECT_TRUE(Getter.ContentLength().isEmpty());
    // Blocks of at most BufferSize; OnIdle after each and after the end.
    ASSERT_GE(Events.IdleReads.size(), 2u);
    EXPECT_EQ(Events.IdleReads.back(), 0u);
    EXPECT_EQ(Events.IdleTotals.back(), 100000);
    // Every read but the last is nonempty and no larger than the default 16384-byte buffer.
    for (std::size_t i = 0; i + 1 < Events.IdleReads.size(); ++i) {
        EXPECT_GT(Events.IdleReads[i], 0u);
        EXPECT_LE(Events.IdleReads[i], 16384u);
    }
}

// Content-Length 0 still gives exactly one OnIdle, with LastRead 0, and counts as success.
TEST_F(GetURLTest, EmptyBodySucceedsAfterOneEmptyRead)
{
    Serve(LoopbackHttpServer::Reply("HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n"));
    RecordEvents();
    EXPECT_EQ(Getter.Fetch(), 0);
    EXPECT_TRUE(Getter.Data().isEmpty());
    EXPECT_EQ(Events.IdleReads, std::vector<quint32>{0});
    EXPECT_EQ(Getter.ErrorFlag(), 0);
}

// 70000 bytes span several buffer blocks, and multiplying by 7 (odd, so coprime with 256) makes
// the bytes run through all 256 values, zero included, so any step that treats the body as text
// would cut or change it.
TEST_F(GetURLTest, BodyWithZeroBytesArrivesWhole)
{
    std::string body;
    for (int i = 0; i < 70000; ++i)
        body += static_cast<char>((i * 7) % 256);
    // The explicit length of 4 keeps the embedded NULs; a constructor taking only the literal
    // would stop at the first one.
    body.insert(0, std::string("\0\0x\0", 4));
    Serve(LoopbackHttpServer::Reply(LoopbackHttpServer::Ok(body)));
    EXPECT_EQ(Getter.Fetch(), 0);
    ASSERT_EQ(Getter.Data().size(), static_cast<qsizetype>(body.size()));
    EXPECT_TRUE(Getter.Data() == QByteArray(body.data(), static_cast<qsizetype>(body.size())));
}

// The request line keeps the path and query as given and names HTTP/1.0; the head carries the
// default User-Agent, a Host with the server's port, and the extra header lines unchanged and in
// order.
TEST_F(GetURLTest, RequestIsAnHttp10GetWithAgentAndExtraHeaders)
{
    Serve(LoopbackHttpServer::Reply(LoopbackHttpServer::Ok("ok")), "/maps/list.html?set=eu");
    Getter.SetExtraHeaders(QStringLiteral("X-One: 1\r\nX-Two: two words\r\n"));
    ASSERT_EQ(Getter.Fetch(), 0);
    const std::vector<std::string> requests = Server->Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& head = requests[0];
    EXPECT_EQ(head.substr(0, head.find("\r\n")), "GET /maps/list.html?set=eu HTTP/1.0");
    EXPECT_NE(head.find("\r\nUser-Agent: http generic\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nHost: 127.0.0.1:" + std::to_string(Server->Port()) + "\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nX-One: 1\r\nX-Two: two words\r\n"), std::string::npos) << head;
    // The request head as the server received it is the one reported.
    EXPECT_EQ(Getter.RequestHeaders().toStdString(), head);
}

// An empty Path still makes the request line ask for "/".
TEST_F(GetURLTest, AddressWithoutPathAsksForTheRoot)
{
    Serve(LoopbackHttpServer::Reply(LoopbackHttpServer::Ok("root")), "");
    ASSERT_EQ(Getter.Path(), QString());
    ASSERT_EQ(Getter.Fetch(), 0);
    EXPECT_EQ(LoopbackHttpServer::RequestTarget(Server->Requests().at(0)), "/");
}

// The path holds a space and CR LF; they are percent-encoded in the request target, so no extra
// header line reaches the server.
TEST_F(GetURLTest, PageTextCannotAddRequestLines)
{
    Serve(LoopbackHttpServer::Reply(LoopbackHttpServer::Ok("ok")));
    Getter.SetURL(QString::fromStdString(Server->Url("/a b\r\nX-Evil: 1\r\n")));
    ASSERT_EQ(Getter.Fetch(), 0);
    const std::string head = Server->Requests().at(0);
    EXPECT_EQ(LoopbackHttpServer::RequestTarget(head), "/a%20b%0D%0AX-Evil:%201%0D%0A");
    EXPECT_EQ(head.find("\r\nX-Evil"), std::string::npos);
}

TEST_F(GetURLTest, StatusEventsFollowTheRequest)
{
    Serve(LoopbackHttpServer::Reply(LoopbackHttpServer::Ok("ok")));
    RecordEvents();
    ASSERT_EQ(Getter.Fetch(), 0);
    // Names are resolved only for names: 127.0.0.1 is not one.
    const std::vector<int> expected = {kStatusConnectingToServer, kStatusConnectedToServer, kStatusSendingRequest,
                                       kStatusRequestSent, kStatusReceivingResponse, kStatusResponseReceived};
    std::vector<int> seen = Events.Statuses;
    // Only kStatusResolvingName is removed, so all the other events must appear exactly in this
    // order, with none missing or added.
    seen.erase(std::remove(seen.begin(), seen.end(), kStatusResolvingName), seen.end());
    EXPECT_EQ(seen, expected);
}

TEST_F(GetURLTest, RedirectsAreFollowedToTheFinalResponse)
{
    // /maps gives a 301 with a body, which is discarded, to an absolute path; /maps/v2 gives a 302
    // to the relative "list.html", resolved against /maps/v2 to /maps/list.html. Each redirect's
    // full URL is reported through OnStatus, and only the final 200 reaches the header event.
    Serve([](const std::string& head, LoopbackHttpServer::Connection& connection) {
        const std::string target = LoopbackHttpServer::RequestTarget(head);
        if (target == "/maps")
            connection.Send("HTTP/1.0 301 Moved\r\nLocation: /maps/v2\r\nContent-Length: 5\r\n\r\nmoved");
        else if (target == "/maps/v2")
            connection.Send("HTTP/1.0 302 Found\r\nLocation: list.html\r\n\r\n");
        else
            connection.Send(LoopbackHttpServer::Ok("final:" + target));
    });
    RecordEvents();
    EXPECT_EQ(Getter.Fetch(), 0);
    EXPECT_EQ(DataText(), "final:/maps/list.html");
    EXPECT_EQ(Events.HeaderStatuses, std::vector<int>{200});
    EXPECT_EQ(Events.Redirects, (std::vector<std::string>{Server->Url("/maps/v2"), Server->Url("/maps/list.html")}));
    EXPECT_EQ(Server->Requests().size(), 3u);
    EXPECT_TRUE(Getter.ResponseHeaders().startsWith(QStringLiteral("HTTP/1.0 200 OK\r\n")));
    // The address stays the one written.
    EXPECT_EQ(Getter.Path(), QStringLiteral("/maps"));
}

// A 100 Continue ahead of the real response is skipped: only the 200 reaches the header event and
// the body.
TEST_F(GetURLTest, InterimResponsesAreSkipped)
{
    Serve(LoopbackHttpServer::Reply("HTTP/1.1 100 Continue\r\n\r\n" + LoopbackHttpServer::Ok("after")));
    RecordEvents();
    EXPECT_EQ(Getter.Fetch(), 0);
    EXPECT_EQ(DataText(), "after");
    EXPECT_EQ(Events.HeaderStatuses, std::vector<int>{200});
}

TEST_F(GetURLTest, RetrievalsFollowOneAnother)
{
    // The handler echoes the request target as the body, so each result shows which address was
    // asked for when one getter makes two fetches in a row.
    Serve([](const std::string& head, LoopbackHttpServer::Connection& connection) {
        connection.Send(LoopbackHttpServer::Ok(LoopbackHttpServer::RequestTarget(head)));
    });
    ASSERT_EQ(Getter.Fetch(), 0);
    EXPECT_EQ(DataText(), "/maps");
    Getter.SetURL(QString::fromStdString(Server->Url("/other")));
    ASSERT_EQ(Getter.Fetch(), 0);
    EXPECT_EQ(DataText(), "/other");
}

TEST_F(GetURLTest, ProxyFromTheEnvironmentUnlessDirect)
{
    // The server plays the proxy: the request line carries the whole address.
    Serve(LoopbackHttpServer::Reply(LoopbackHttpServer::Ok("via proxy")));
    ::setenv("http_proxy", Server->Url("").c_str(), 1);
    // http_proxy points at the server, so a fetch of a host that cannot be resolved goes to it,
    // with the absolute URL as the request target.
    Getter.SetURL(QStringLiteral("http://maps.example.invalid/list"));
    EXPECT_EQ(Getter.Fetch(), 0);
    EXPECT_EQ(DataText(), "via proxy");
    ASSERT_EQ(Server->Requests().size(), 1u);
    EXPECT_EQ(LoopbackHttpServer::RequestTarget(Server->Requests()[0]), "http://maps.example.invalid/list");

    // A second server that is no proxy; with ooDirect the getter ignores http_proxy, so the proxy
    // server's request count stays at 1.
    LoopbackHttpServer direct(LoopbackHttpServer::Reply(LoopbackHttpServer::Ok("direct")));
    Getter.SetURL(QString::fromStdString(direct.Url("/list")));
    Getter.SetOpenOptions(TOpenOptions::ooDirect);
    EXPECT_EQ(Getter.Fetch(), 0);
    EXPECT_EQ(DataText(), "direct");
    EXPECT_EQ(Server->Requests().size(), 1u);
    ::unsetenv("http_proxy");
}

} // namespace
