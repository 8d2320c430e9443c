// FetchToFile: the file is made only for an accepted 2xx response, holds
// the body byte for byte, and is bounded.

#include "GetURLFixture.h"
#include "TestFiles.h"
#include "core/Exceptions.h"

#include <QFile>

namespace {

// 200000 bytes replace an existing 300000-byte file: the file is left alone until the header is
// accepted, then cut down and filled with exactly the body, while Data stays empty and TotalBytes
// counts the bytes written.
TEST_F(GetURLTest, FetchToFileWritesTheBody)
{
    std::string body;
    for (int i = 0; i < 200000; ++i)
        body += static_cast<char>(i % 251);
    Serve(LoopbackHttpServer::Reply(LoopbackHttpServer::Ok(body)));
    const QString path = FilePath("maps.zip");
    WriteBytes(path, QByteArray(300000, 'o')); // longer: truncated
    bool existedAtHeader = true;
    Getter.OnHeaderReceived = [&](TWIGetURL&, void*, int, bool&) {
        existedAtHeader = QFile(path).size() == 300000;
    };
    EXPECT_EQ(Getter.FetchToFile(path), 0);
    EXPECT_TRUE(existedAtHeader); // untouched until accepted
    EXPECT_EQ(ReadBytes(path), QByteArray(body.data(), static_cast<qsizetype>(body.size())));
    EXPECT_TRUE(Getter.Data().isEmpty());
    EXPECT_EQ(Getter.TotalBytes(), 200000);
}

// A 204 with no body still counts as success and creates an empty file.
TEST_F(GetURLTest, FetchToFileOfAnEmptyBodyMakesAnEmptyFile)
{
    Serve(LoopbackHttpServer::Reply("HTTP/1.0 204 No Content\r\n\r\n"));
    const QString path = FilePath("empty.zip");
    EXPECT_EQ(Getter.FetchToFile(path), 0);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFile(path).size(), 0);
}

// A 404 leaves an existing file's content as it was and creates no missing file; a 200 denied in
// OnHeaderReceived also leaves the file unchanged.
TEST_F(GetURLTest, RefusedOrDeniedResponsesLeaveTheFileAlone)
{
    Serve([](const std::string& head, LoopbackHttpServer::Connection& connection) {
        if (LoopbackHttpServer::RequestTarget(head) == "/missing")
            connection.Send("HTTP/1.0 404 Not Found\r\nContent-Length: 4\r\n\r\ngone");
        else
            connection.Send(LoopbackHttpServer::Ok("new content"));
    });
    const QString existing = FilePath("old.zip");
    WriteBytes(existing, "old content");
    Getter.SetURL(QString::fromStdString(Server->Url("/missing")));
    EXPECT_EQ(Getter.FetchToFile(existing), 1);
    EXPECT_EQ(Getter.ErrorCode(), 404);
    EXPECT_EQ(ReadBytes(existing), QByteArray("old content"));
    EXPECT_EQ(Getter.FetchToFile(FilePath("new.zip")), 1);
    EXPECT_FALSE(QFile::exists(FilePath("new.zip")));

    Getter.SetURL(QString::fromStdString(Server->Url("/present")));
    Getter.OnHeaderReceived = [](TWIGetURL&, void*, int, bool& retrieveDoc) { retrieveDoc = false; };
    EXPECT_EQ(Getter.FetchToFile(existing), 1);
    EXPECT_EQ(Getter.ErrorMessage(), QStringLiteral("Retrieval Denied"));
    EXPECT_EQ(ReadBytes(existing), QByteArray("old content"));
}

// A destination inside a folder that does not exist makes FetchToFile throw EFCreateError, with a
// message that starts with the path; Retrieving is cleared before the throw, so the next
// FetchToFile succeeds.
TEST_F(GetURLTest, FileThatCannotBeCreatedThrowsAfterClosing)
{
    Serve(LoopbackHttpServer::Reply(LoopbackHttpServer::Ok("body")));
    const QString path = FilePath("no/such/folder/maps.zip");
    try {
        Getter.FetchToFile(path);
        FAIL() << "no exception";
    } catch (const EFCreateError& error) {
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Cannot create file ") + path)) << error.what();
    }
    EXPECT_FALSE(Getter.Retrieving());
    EXPECT_EQ(Getter.FetchToFile(FilePath("maps.zip")), 0);
}

// 4000 bytes against a 2048-byte file bound, read in 1024-byte blocks. With Content-Length the
// fetch is refused from the head, before the file is made; without it the file is created and
// writing stops at the bound, so it holds at most 2048 bytes.
TEST_F(GetURLTest, FileBeyondItsBoundIsRefused)
{
    Serve([](const std::string& head, LoopbackHttpServer::Connection& connection) {
        const std::string body(4000, 'z');
        if (LoopbackHttpServer::RequestTarget(head) == "/announced")
            connection.Send(LoopbackHttpServer::Ok(body));
        else
            connection.Send("HTTP/1.0 200 OK\r\n\r\n" + body);
    });
    Getter.SetLimits({.MaxFileBytes = 2048});
    Getter.SetBufferSize(1024);
    Getter.SetURL(QString::fromStdString(Server->Url("/announced")));
    EXPECT_EQ(Getter.FetchToFile(FilePath("a.zip")), 1);
    EXPECT_EQ(Getter.ErrorMessage(), QStringLiteral("Document too large"));
    EXPECT_FALSE(QFile::exists(FilePath("a.zip"))); // refused from its head

    Getter.SetURL(QString::fromStdString(Server->Url("/unannounced")));
    EXPECT_EQ(Getter.FetchToFile(FilePath("u.zip")), 1);
    EXPECT_EQ(Getter.ErrorMessage(), QStringLiteral("Document too large"));
    EXPECT_LE(QFile(FilePath("u.zip")).size(), 2048);
}

} // namespace
