/*
 * Drives TMapInstaller against a loopback HTTP server run by the fixture. Each test serves one
 * reply, calls Install with an address and the program folder, and checks four things: the
 * outcome's result and message, what is left in the program and temporary folders, and whether the
 * getter's URL is back at the address it had before. SetUp makes both folders and points the
 * installer's temporary root at one of them before any install runs. Cancellation and failure
 * mid-install come from two hooks, the getter's OnIdle and the installer's OnUnpacking, which
 * throw at a chosen call. Most tests then expect only the two empty folders to remain.
 */
#include "GetURLFixture.h"
#include "MapInstaller.h"
#include "ShownText.h"
#include "TestFiles.h"
#include "ZipBuilder.h"
#include "core/Exceptions.h"

#include <QDir>

namespace {

// An installer on the fixture's getter, with its temporary folders in a
// folder of the test and the program folder in another.
class MapInstallerTest : public GetURLTest {
protected:
    void SetUp() override
    {
        // The fixture's own set-up comes first, because the folders below are built with its
        // FilePath.
        GetURLTest::SetUp();
        // ASSERT ends the test at once if either folder cannot be made, since the later TreeBelow
        // checks assume both exist.
        ASSERT_TRUE(QDir().mkpath(Program()));
        ASSERT_TRUE(QDir().mkpath(Temporary()));
        // Downloads are unpacked under this root, so a test can see whether an install leaves
        // anything in it.
        Installer.SetTemporaryRoot(Temporary());
    }
    QString Program() const { return FilePath("program"); }
    QString Temporary() const { return FilePath("tmp"); }
    // Serves the catalogue address and an archive at /sets/<name>.
    void ServeArchive(const std::string& response)
    {
        // Catalogue is read after the reply is served, so it holds the getter's address at that
        // moment; tests compare against it to show that an install restores the getter's URL.
        Serve(LoopbackHttpServer::Reply(response));
        Catalogue = Getter.URL();
    }
    TMapInstaller::TOutcome Install(const std::string& path = "/sets/Oceania.zip")
    {
        // The server's own URL for the path gives an absolute http address, which Install needs;
        // relative or https addresses are refused without a request.
        return Installer.Install(QString::fromStdString(Server->Url(path)), Program());
    }

    // Shares the fixture's getter, so buffer sizes and OnIdle hooks set on Getter act inside
    // Install.
    TMapInstaller Installer{Getter};
    QString Catalogue;
};

TEST_F(MapInstallerTest, AnArchiveIsFetchedUnpackedAndRemoved)
{
    // A folder entry and one hotspots file; TreeBelow lists folders with a trailing "/", hence the
    // two expected names.
    const QByteArray zip = ZipBytes({ZipFolder("Oceania/"), ZipFile("Oceania/Oceania.hsf", "Oceania.jpg/Fiji=-1;1,1;5,5;\r\n")});
    ServeArchive(LoopbackHttpServer::Ok(zip.toStdString()));
    const TMapInstaller::TOutcome outcome = Install();
    EXPECT_EQ(outcome.Result, TMapInstaller::TResult::Installed);
    EXPECT_TRUE(outcome.Message.isEmpty());
    EXPECT_EQ(TreeBelow(Program()), (QStringList{"Oceania/", "Oceania/Oceania.hsf"}));
    // The downloaded archive itself is gone from the temporary root once it is unpacked.
    EXPECT_EQ(TreeBelow(Temporary()), QStringList());
    EXPECT_EQ(Getter.URL(), Catalogue);
    EXPECT_FALSE(Installer.Running());
    // The first request's target is the path part of the address passed to Install.
    EXPECT_EQ(LoopbackHttpServer::RequestTarget(Server->Requests().at(0)), "/sets/Oceania.zip");
}

TEST_F(MapInstallerTest, AFailedDownloadUnpacksNothing)
{
    // A body large enough that sending half of it still leaves a long partial transfer for the
    // "cut" case.
    const QByteArray zip = ZipBytes({ZipFile("Oceania/Oceania.hsf", std::string(20000, 'x'))});
    struct Case {
        const char* Label;
        std::string Response;
        QString Why;
        // What libcurl said, on a line of its own.
        QString Detail;
    };
    // The bytes announced in Content-Length but never sent. For a size of 101, the half sent is 50
    // and the rest is 51, which is the count libcurl reports.
    const std::size_t rest = static_cast<std::size_t>(zip.size() - zip.size() / 2);
    const std::vector<Case> cases{
        {"404", "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nNot Found", "Not Found", ""},
        // The connection ends before the announced length.
        {"cut", "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(zip.size()) + "\r\n\r\n" + zip.left(zip.size() / 2).toStdString(),
         "Retrieval Interrupted", QStringLiteral("transfer closed with %1 bytes remaining to read").arg(rest)},
        // A status text of 90 KB is cut for the message box.
        {"long status", "HTTP/1.0 500 " + std::string(90 * 1024, 'x') + "\r\nContent-Length: 0\r\n\r\n",
         QString(kMaxShownText, u'x') + QChar(0x2026), ""},
    };
    // Each case serves a fresh reply, and ServeArchive records Catalogue again for it.
    for (const Case& c : cases) {
        ServeArchive(c.Response);
        const TMapInstaller::TOutcome outcome = Install();
        EXPECT_EQ(outcome.Result, TMapInstaller::TResult::DownloadFailed) << c.Label;
        // The message is one sentence ending in the reason and ".", then a CR and libcurl's detail
        // only when the case has one.
        EXPECT_EQ(outcome.Message, QStringLiteral("The map set could not be downloaded from %1: %2.")
                                           .arg(QString::fromStdString(Server->Url("/sets/Oceania.zip")), c.Why) +
                                       (c.Detail.isEmpty() ? QString() : u'\r' + c.Detail))
            << c.Label;
        // A failed download must leave both folders empty.
        EXPECT_EQ(TreeBelow(Program()), QStringList()) << c.Label;
        EXPECT_EQ(TreeBelow(Temporary()), QStringList()) << c.Label;
        EXPECT_EQ(Getter.URL(), Catalogue) << c.Label;
    }
}

// A server that is down: the message says why, as libcurl put it.
TEST_F(MapInstallerTest, AServerThatIsDownIsNamedWithTheReason)
{
    // The server lives only inside the block, so its port is known but nothing listens there when
    // the install connects.
    int closedPort = 0;
    {
        LoopbackHttpServer gone(LoopbackHttpServer::Reply(""));
        closedPort = gone.Port();
    }
    const QString location = QStringLiteral("http://127.0.0.1:%1/sets/Oceania.zip").arg(closedPort);
    const TMapInstaller::TOutcome outcome = Installer.Install(location, Program());
    EXPECT_EQ(outcome.Result, TMapInstaller::TResult::DownloadFailed);
    // The installer separates its own sentence from libcurl's text with a CR, so two lines are
    // expected.
    const QStringList lines = outcome.Message.split(u'\r');
    ASSERT_EQ(lines.size(), 2) << outcome.Message.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("The map set could not be downloaded from %1: Unable to Send HTTP Request.").arg(location));
    // Only the start is compared, because libcurl may add more after the port.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Failed to connect to 127.0.0.1 port %1").arg(closedPort))) << lines[1].toStdString();
    // Only the two empty folders made by SetUp remain under the test's folder.
    EXPECT_EQ(TreeBelow(Folder.path()), (QStringList{"program/", "tmp/"}));
}

// An address from a hostile page can be as long as the page.
TEST_F(MapInstallerTest, ALongAddressIsCutInTheMessage)
{
    // A relative address of over 100000 characters is refused before any request, yet it must not
    // make the message as long.
    const QString location = QStringLiteral("maps/") + QString(100000, u'm');
    const TMapInstaller::TOutcome outcome = Installer.Install(location, Program());
    // The address is cut to kMaxShownText characters, followed by one ellipsis character.
    EXPECT_EQ(outcome.Message, QStringLiteral("The map set could not be downloaded from %1: it is not an http address.")
                                   .arg(location.left(kMaxShownText) + QChar(0x2026)));
}

TEST_F(MapInstallerTest, AnAddressThatIsNotAbsoluteHttpIsNotRequested)
{
    // A reply is served so that any request that does slip through would show up in Requests.
    ServeArchive(LoopbackHttpServer::Ok("x"));
    // A relative path, an https address and a scheme without a host: each is refused the same way.
    for (const QString& location : {QStringLiteral("maps/europe.zip"), QStringLiteral("https://h/maps/x.zip"), QStringLiteral("http://")}) {
        const TMapInstaller::TOutcome outcome = Installer.Install(location, Program());
        EXPECT_EQ(outcome.Result, TMapInstaller::TResult::DownloadFailed);
        EXPECT_EQ(outcome.Message, QStringLiteral("The map set could not be downloaded from %1: it is not an http address.").arg(location));
    }
    // None of the three reached the server.
    EXPECT_TRUE(Server->Requests().empty());
    EXPECT_EQ(Getter.URL(), Catalogue);
}

TEST_F(MapInstallerTest, AnArchiveThatCannotBeUnpackedLeavesNothing)
{
    // One ordinary entry and one whose path climbs out with ".."; the whole install fails, so even
    // Set/ok.hsf must not stay.
    ServeArchive(LoopbackHttpServer::Ok(ZipBytes({ZipFile("Set/ok.hsf", "ok"), ZipFile("../e1", "e1")}).toStdString()));
    const TMapInstaller::TOutcome outcome = Install();
    EXPECT_EQ(outcome.Result, TMapInstaller::TResult::UnpackFailed);
    EXPECT_EQ(outcome.Message, QStringLiteral("The map set from %1 could not be installed.\r"
                                              "The archive holds an entry that may not be unpacked: \"../e1\" (a \"..\" part).")
                                   .arg(QString::fromStdString(Server->Url("/sets/Oceania.zip"))));
    // Neither the unpacked entry nor the archive remains.
    EXPECT_EQ(TreeBelow(Folder.path()), (QStringList{"program/", "tmp/"}));
}

TEST_F(MapInstallerTest, ACancelledOrFailingRetrievalRestoresTheAddressAndRemovesTheArchive)
{
    const QByteArray zip = ZipBytes({ZipFile("Oceania/Oceania.hsf", std::string(200000, 'x'), true)});
    ServeArchive(LoopbackHttpServer::Ok(zip.toStdString()));
    int blocks = 0;
    // A small buffer gives OnIdle several calls during one transfer.
    Getter.SetBufferSize(4096);
    // The third idle call cancels the retrieval while it is under way.
    Getter.OnIdle = [&](TWIGetURL&) {
        if (++blocks == 3)
            throw ERetrievalCancelled();
    };
    // ERetrievalCancelled is turned into a Cancelled result, not passed on to the caller.
    EXPECT_EQ(Install().Result, TMapInstaller::TResult::Cancelled);
    EXPECT_EQ(TreeBelow(Folder.path()), (QStringList{"program/", "tmp/"}));
    EXPECT_EQ(Getter.URL(), Catalogue);

    // Any other exception reaches the caller, after the same clean-up.
    blocks = 0;
    Getter.OnIdle = [&](TWIGetURL&) {
        if (++blocks == 3)
            throw EFCreateError(QStringLiteral("disk full"));
    };
    // Any other exception propagates out of Install.
    EXPECT_THROW(Install(), EFCreateError);
    EXPECT_EQ(TreeBelow(Folder.path()), (QStringList{"program/", "tmp/"}));
    EXPECT_EQ(Getter.URL(), Catalogue);
    // Running is cleared even when Install ends by an exception.
    EXPECT_FALSE(Installer.Running());

    // A temporary folder that cannot be made is the file error of the Part.
    Installer.SetTemporaryRoot(FilePath("no/such/folder"));
    // With the hook cleared, the only failure left is making the temporary folder.
    Getter.OnIdle = nullptr;
    EXPECT_THROW(Install(), EFCreateError);
    // Even this early failure puts the getter's URL back.
    EXPECT_EQ(Getter.URL(), Catalogue);
}

// The installer's unpacking event may end the install between two entries
// (the dialog's "Cancel"): what was unpacked goes again.
TEST_F(MapInstallerTest, AnInstallCancelledWhileUnpackingLeavesNothing)
{
    ServeArchive(LoopbackHttpServer::Ok(
        ZipBytes({ZipFile("Oceania/1.hsf", "1"), ZipFile("Oceania/2.hsf", "2"), ZipFile("Oceania/3.hsf", "3")}).toStdString()));
    QStringList seen;
    // The hook snapshots the program folder each time it runs, and cancels once 2.hsf is there, so
    // 3.hsf is never written.
    Installer.OnUnpacking = [&] {
        seen = TreeBelow(Program());
        if (seen.contains("Oceania/2.hsf"))
            throw ERetrievalCancelled();
    };
    EXPECT_EQ(Install().Result, TMapInstaller::TResult::Cancelled);
    // The last snapshot shows the hook runs after an entry is written: the folder, 1.hsf and 2.hsf
    // were in place when it cancelled.
    EXPECT_EQ(seen, (QStringList{"Oceania/", "Oceania/1.hsf", "Oceania/2.hsf"}));
    // The entries already unpacked are removed again.
    EXPECT_EQ(TreeBelow(Folder.path()), (QStringList{"program/", "tmp/"}));
    EXPECT_EQ(Getter.URL(), Catalogue);
    EXPECT_FALSE(Installer.Running());
}

// A second install while a retrieval runs does nothing.
TEST_F(MapInstallerTest, OneInstallAtATime)
{
    ServeArchive(LoopbackHttpServer::Ok(ZipBytes({ZipFile("Oceania/Oceania.hsf", std::string(100000, 'x'), true)}).toStdString()));
    Getter.SetBufferSize(4096);
    // An empty optional lets the idle hook attempt the inner install only once.
    std::optional<TMapInstaller::TResult> inner;
    Getter.OnIdle = [&](TWIGetURL&) {
        // The nested Install runs while the outer retrieval is still in progress.
        if (!inner)
            inner = Install("/sets/Other.zip").Result;
    };
    // The outer install still completes after the refused inner one.
    EXPECT_EQ(Install().Result, TMapInstaller::TResult::Installed);
    EXPECT_EQ(inner, TMapInstaller::TResult::Busy);
    // The inner install was refused as Busy without sending any request.
    EXPECT_EQ(Server->Requests().size(), 1u);
}

} // namespace
