// Which store files a privileged kouninst refuses to trust.

#include "StoreTrust.h"
#include "UninstallerTestSupport.h"

#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Used only by chown, to give the file an owner other than the user running the test.
constexpr uid_t Nobody = 65534;

// Names the path the test expects back: None expects an empty string, File the file's canonical
// path, Folder the store folder, and LinkFolder the folder that holds the link.
enum class Offender { None, File, Folder, LinkFolder };

struct TrustCase {
    const char* Title;
    mode_t FolderMode;
    mode_t FileMode;
    // chown to another user fails without root, so the test skips these cases when not run as
    // root.
    bool FileOwnedByNobody; // needs root to set up
    bool ThroughLinkInOpenFolder;
    bool FileMissing;
    Offender Expected;
};

// Lets gtest show each case by its Title instead of the raw bytes of the struct.
void PrintTo(const TrustCase& c, std::ostream* os)
{
    *os << c.Title;
}

// The sticky-bit folder and the missing file are both expected to pass, even though both folders
// are writable by all.
const TrustCase TrustCases[] = {
    {"private folder, file writable by owner only", 0700, 0644, false, false, false, Offender::None},
    {"file writable by group", 0755, 0664, false, false, false, Offender::File},
    {"file writable by others", 0755, 0646, false, false, false, Offender::File},
    {"folder writable by group", 0770, 0644, false, false, false, Offender::Folder},
    {"folder writable by others", 0757, 0644, false, false, false, Offender::Folder},
    {"sticky folder writable by all", 01777, 0644, false, false, false, Offender::None},
    {"file of another user", 0755, 0644, true, false, false, Offender::File},
    {"safe file reached through a link in an open folder", 0755, 0644, false, true, false, Offender::LinkFolder},
    {"missing file", 0777, 0644, false, false, true, Offender::None},
};

class UninstallStoreTrust : public ::testing::TestWithParam<TrustCase> {};

TEST_P(UninstallStoreTrust, NamesTheFirstPathOthersCanChange)
{
    const TrustCase& c = GetParam();
    if (c.FileOwnedByNobody && geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("store"));
    const QString file = folder + QStringLiteral("/registry.reg");
    const QString linkFolder = dir.filePath(QStringLiteral("links"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // With FileMissing nothing is written, so the folder mode is applied to an empty folder and
    // the checked path does not exist.
    if (!c.FileMissing) {
        WriteFile(file, "REGEDIT4\n", NotExecutable);
        ASSERT_EQ(chmod(QFile::encodeName(file).constData(), c.FileMode), 0);
        if (c.FileOwnedByNobody) {
            ASSERT_EQ(chown(QFile::encodeName(file).constData(), Nobody, Nobody), 0);
        }
    }
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), c.FolderMode), 0);
    QString path = file;
    if (c.ThroughLinkInOpenFolder) {
        ASSERT_TRUE(QDir().mkpath(linkFolder));
        // The link folder is writable by all and has no sticky bit, while the file and its folder
        // stay safe, so the only offender on the way is the link's folder.
        ASSERT_EQ(chmod(QFile::encodeName(linkFolder).constData(), 0777), 0);
        path = linkFolder + QStringLiteral("/registry.reg");
        ASSERT_TRUE(QFile::link(file, path));
    }

    // File is compared by canonical path because the function reports it resolved; Folder and
    // LinkFolder are compared as built.
    QString expected;
    if (c.Expected == Offender::File)
        expected = QFileInfo(file).canonicalFilePath();
    else if (c.Expected == Offender::Folder)
        expected = folder;
    else if (c.Expected == Offender::LinkFolder)
        expected = linkFolder;
    EXPECT_EQ(FirstPathOthersCanChange(path, geteuid()), expected);
}

INSTANTIATE_TEST_SUITE_P(Permissions, UninstallStoreTrust, ::testing::ValuesIn(TrustCases));

TEST(UninstallStoreTrustOwner, TrustsOnlyRootAndTheGivenUser)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("registry.reg"));
    WriteFile(file, "REGEDIT4\n", NotExecutable);
    EXPECT_EQ(FirstPathOthersCanChange(file, geteuid()), QString());
    // As root, nothing under a root-owned temporary folder would count as another user's, so this
    // check only runs for non-root users; the folder is reported rather than the file inside it.
    if (geteuid() != 0) {
        // Our own folder is another user's to root.
        EXPECT_EQ(FirstPathOthersCanChange(file, 0), dir.path());
    }
}

} // namespace
