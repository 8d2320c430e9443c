// libcurl and libzip are opened by the first retrieval and the first
// unpacking, not linked: that nothing opens them before, and what a missing
// or wrong library makes of a download (a failure that names it).
#include "CurlLibrary.h"
#include "GetURLFixture.h"
#include "LoadedLibraries.h"
#include "MapArchive.h"
#include "MapInstaller.h"
#include "TestFiles.h"
#include "ZipBuilder.h"
#include "ZipLibrary.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

struct BrokenLibrary {
    const char* Name;
    bool Curl; // else libzip's loader
    const char* File;
    const char* Reason; // part of the failure's text
};

std::ostream& operator<<(std::ostream& out, const BrokenLibrary& c)
{
    return out << c.Name;
}

const BrokenLibrary BrokenLibraries[] = {
    {"MissingCurl", true, "libno-such-curl.so.4", "Cannot load libno-such-curl.so.4: "},
    {"CurlIsAnotherLibrary", true, "libz.so.1", "libz.so.1 has no function curl_"},
    {"MissingZip", false, "libno-such-zip.so.4", "Cannot load libno-such-zip.so.4: "},
    {"ZipIsAnotherLibrary", false, "libz.so.1", "libz.so.1 has no function zip_"},
};

class DownloadLibraryLoad : public testing::TestWithParam<BrokenLibrary> {};

TEST_P(DownloadLibraryLoad, FailsWithTheReason)
{
    const BrokenLibrary& c = GetParam();
    QString failure;
    const bool loaded = c.Curl ? CurlLibrary::Load(c.File, &failure) != nullptr : ZipLibrary::Load(c.File, &failure) != nullptr;
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(failure.startsWith(QLatin1String(c.Reason))) << qPrintable(failure);
}

INSTANTIATE_TEST_SUITE_P(Libraries, DownloadLibraryLoad, testing::ValuesIn(BrokenLibraries),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DownloadLibraries, SystemLibrariesResolve)
{
    QString failure = "not asked";
    const CurlLibrary* curl = CurlLibrary::System(&failure);
    ASSERT_NE(curl, nullptr) << qPrintable(failure);
    EXPECT_TRUE(failure.isEmpty());
    EXPECT_NE(curl->curl_easy_perform, nullptr);

    failure = "not asked";
    const ZipLibrary* zip = ZipLibrary::System(&failure);
    ASSERT_NE(zip, nullptr) << qPrintable(failure);
    EXPECT_TRUE(failure.isEmpty());
    EXPECT_NE(zip->zip_fread, nullptr);
}

constexpr char ChildVariable[] = "ZARN_DOWNLOAD_LIBRARY_CHILD";

// Runs one of the DISABLED_ tests below in a new copy of this program,
// with the wrong libraries named (if any) found first.
void RunChild(const char* test, const QStringList& wrongLibraries = {})
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcessEnvironment environment = ChildEnvironment(ChildVariable);
    if (!wrongLibraries.isEmpty()) {
        ASSERT_NO_FATAL_FAILURE(PutWrongLibrariesFirst(folder.path(), wrongLibraries, environment));
    }
    RunTestInChild(QStringLiteral("DownloadLibrariesChild.%1").arg(QLatin1String(test)), environment);
}

TEST(DownloadLibrariesInProcess, OpenedByTheirFirstUseOnly)
{
    RunChild("DISABLED_FirstUseOpensEachLibrary");
}

TEST(DownloadLibrariesInProcess, WrongCurlFailsTheRetrievalWithItsName)
{
    RunChild("DISABLED_NoCurl", {"libcurl.so.4"});
}

TEST(DownloadLibrariesInProcess, WrongZipFailsTheInstallWithItsName)
{
    RunChild("DISABLED_NoZip", {"libzip.so.4"});
}

// A getter, a loopback server and an installer with its folders, in a
// child process only.
class DownloadLibrariesChild : public GetURLTest {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(ChildVariable))
            GTEST_SKIP() << "runs in a child of DownloadLibrariesInProcess";
        GetURLTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(Program()));
        ASSERT_TRUE(QDir().mkpath(Temporary()));
        Installer.SetTemporaryRoot(Temporary());
    }
    QString Program() const { return FilePath("program"); }
    QString Temporary() const { return FilePath("tmp"); }
    QString SetAddress() const { return QString::fromStdString(Server->Url("/sets/Oceania.zip")); }

    TMapInstaller Installer{Getter};
};

TEST_F(DownloadLibrariesChild, DISABLED_FirstUseOpensEachLibrary)
{
    EXPECT_FALSE(LibraryLoaded("libcurl"));
    EXPECT_FALSE(LibraryLoaded("libzip"));
    Serve(LoopbackHttpServer::Reply(LoopbackHttpServer::Ok("<html></html>")));
    ASSERT_EQ(Getter.Fetch(), 0) << qPrintable(Getter.ErrorMessage());
    EXPECT_TRUE(LibraryLoaded("libcurl"));
    EXPECT_FALSE(LibraryLoaded("libzip"));

    // Any file opens the library; this one is no archive.
    WriteBytes(FilePath("set.zip"), "not a zip archive");
    EXPECT_FALSE(ExtractMapArchive(FilePath("set.zip"), Program()).Ok);
    EXPECT_TRUE(LibraryLoaded("libzip"));
}

TEST_F(DownloadLibrariesChild, DISABLED_NoCurl)
{
    Serve(LoopbackHttpServer::Reply(LoopbackHttpServer::Ok("<html></html>")));
    // Every retrieval says why, not only the one that tried to open it.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        EXPECT_EQ(Getter.Fetch(), 1) << attempt;
        EXPECT_EQ(Getter.ErrorFlag(), 1) << attempt;
        EXPECT_EQ(Getter.ErrorMessage(), kUnableToOpenSession) << attempt;
        EXPECT_TRUE(Getter.ErrorDetail().startsWith("libcurl.so.4 has no function curl_")) << qPrintable(Getter.ErrorDetail());
    }

    const TMapInstaller::TOutcome outcome = Installer.Install(SetAddress(), Program());
    EXPECT_EQ(outcome.Result, TMapInstaller::TResult::DownloadFailed);
    const QString said = QStringLiteral("The map set could not be downloaded from %1: Unable to Open Internet Session.\r"
                                        "libcurl.so.4 has no function curl_")
                             .arg(SetAddress());
    EXPECT_TRUE(outcome.Message.startsWith(said)) << qPrintable(outcome.Message);
    EXPECT_TRUE(Server->Requests().empty());
    EXPECT_EQ(TreeBelow(Program()), QStringList());
    EXPECT_EQ(TreeBelow(Temporary()), QStringList());
}

TEST_F(DownloadLibrariesChild, DISABLED_NoZip)
{
    // The library is looked at before the archive: these bytes are never read.
    Serve(LoopbackHttpServer::Reply(LoopbackHttpServer::Ok("PK archive bytes")));
    const TMapInstaller::TOutcome outcome = Installer.Install(SetAddress(), Program());
    EXPECT_EQ(outcome.Result, TMapInstaller::TResult::UnpackFailed);
    const QString said = QStringLiteral("The map set from %1 could not be installed.\r"
                                        "Archives cannot be unpacked here: libzip.so.4 has no function zip_")
                             .arg(SetAddress());
    EXPECT_TRUE(outcome.Message.startsWith(said)) << qPrintable(outcome.Message);
    EXPECT_EQ(TreeBelow(Program()), QStringList());
    EXPECT_EQ(TreeBelow(Temporary()), QStringList());
}

} // namespace
