// Writes that the disk or another process stops: the store file stays byte
// for byte, nothing is left beside it, and the one message names the file
// and the system's reason.

#include "FileSizeLimit.h"
#include "RegistryTestSupport.h"

#include "registry/RegistryError.h"
#include "registry/RegistryLock.h"

#include <QDir>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr RegistryRoot HKLM = RegistryRoot::LocalMachine;

// About 1 KB of settings, as the program leaves them.
QByteArray SoundFile()
{
    QByteArray text = "REGEDIT4\n\n";
    for (int i = 0; i < 12; ++i)
        text += "[HKEY_CURRENT_USER\\Software\\Kx Software\\Zarnpick\\Key" + QByteArray::number(i) +
                "]\n\"Value\"=\"some text " + QByteArray::number(i) + "\"\n\n";
    return text;
}

QStringList FolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The message of the ERegistryError that write raises; "" when none.
template <typename Write>
QString ErrorOf(Write write)
{
    try {
        write();
    } catch (const ERegistryError& e) {
        return e.Message();
    }
    return QString();
}

struct LimitCase {
    const char* Title;
    QByteArray Before;
    rlim_t Limit;    // bytes a file may grow to
    QString Message; // %1: the store file
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.Title;
}

// The lock file holds about a hundred bytes, the store file about a
// thousand.
const LimitCase LimitCases[] = {
    {"no room for the lock file", SoundFile(), 0,
     QStringLiteral("Cannot lock registry file %1: cannot create the lock file %1.lock: File too large")},
    {"room for the lock file only", SoundFile(), 600,
     QStringLiteral("Cannot write registry file %1: File too large")},
    {"no room for the backup of a damaged file", SoundFile() + "@@@ damaged\n", 600,
     QStringLiteral("Cannot back up registry file %1 to %1.bak: File too large")},
};

class RegistryFullDisk : public RegistryFileTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(RegistryFullDisk, KeepsTheFileAndSaysWhy)
{
    const LimitCase& c = GetParam();
    WriteBytes(StorePath(), c.Before);
    RegistryStore store(StorePath());
    store.Reload();
    const QStringList before = Describe(store.Tree());
    QString message;
    {
        const FileSizeLimit limit(c.Limit);
        message = ErrorOf([&] { store.WriteString(HKLM, u"Software\\New", QStringLiteral("v"), QString(40, u'x')); });
    }
    EXPECT_EQ(message, c.Message.arg(StorePath()));
    EXPECT_EQ(ReadBytes(StorePath()), c.Before);
    EXPECT_EQ(FolderEntries(FDir.path()), QStringList{QStringLiteral("registry.reg")}) << "nothing left beside it";
    EXPECT_EQ(Describe(store.Tree()), before);

    store.WriteString(HKLM, u"Software\\New", QStringLiteral("v"), QStringLiteral("x"));
    EXPECT_EQ(store.Tree().ReadString(HKLM, u"Software\\New", u"v").Value, QStringLiteral("x")) << "room again";
}

INSTANTIATE_TEST_SUITE_P(Limits, RegistryFullDisk, ::testing::ValuesIn(LimitCases));

TEST_F(RegistryFileTest, ALockHeldElsewhereNamesItsHolder)
{
    QLockFile other(StorePath() + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock(0));
    const QString message = ErrorOf([&] { const RegistryLock lock(StorePath(), other.fileName(), 0); });
    EXPECT_EQ(message, QStringLiteral("Cannot lock registry file %1: "
                                      "the lock file %1.lock is held by process %2 (%3) on %4")
                           .arg(StorePath())
                           .arg(QCoreApplication::applicationPid())
                           .arg(QCoreApplication::applicationName(), QSysInfo::machineHostName()));
    other.unlock();
    EXPECT_EQ(ErrorOf([&] { const RegistryLock lock(StorePath(), other.fileName(), 0); }), QString());
    EXPECT_FALSE(QFile::exists(other.fileName())) << "released when the lock goes";
}

// A real full disk: a 64 KB tmpfs in a mount namespace of this thread, so
// nothing is seen outside the test. Needs the right to mount; skipped
// without it.
class RegistryOnTmpfs : public RegistryFileTest {
protected:
    void SetUp() override
    {
        RegistryFileTest::SetUp();
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "mounting is not allowed here: " << std::strerror(errno);
        if (::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
        FMounted = true;
    }
    void TearDown() override
    {
        if (FMounted)
            ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
    }

    // Fills the file system up, then frees room bytes of it.
    QString Fill(qint64 room) const
    {
        const QString filler = FDir.filePath(QStringLiteral("filler"));
        QFile file(filler);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (file.write(block) == block.size()) {
        }
        file.close();
        EXPECT_TRUE(QFile::resize(filler, QFileInfo(filler).size() / 4096 * 4096 - room));
        return filler;
    }

    bool FMounted = false;
};

TEST_F(RegistryOnTmpfs, AFullDiskKeepsTheFileAndSaysWhy)
{
    struct Case {
        const char* Title;
        qint64 Room;
        QString Message; // %1: the store file
    };
    const Case cases[] = {
        {"no room at all", 0,
         QStringLiteral("Cannot lock registry file %1: cannot create the lock file %1.lock: No space left on device")},
        {"room for the lock file only", 4096, QStringLiteral("Cannot write registry file %1: No space left on device")},
    };
    const QByteArray before = SoundFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        WriteBytes(StorePath(), before);
        const QString filler = Fill(c.Room);
        RegistryStore store(StorePath());
        EXPECT_EQ(ErrorOf([&] { store.WriteDWord(HKLM, u"Software\\New", QStringLiteral("v"), 1); }),
                  c.Message.arg(StorePath()));
        EXPECT_EQ(ReadBytes(StorePath()), before);
        EXPECT_EQ(FolderEntries(FDir.path()), (QStringList{QStringLiteral("filler"), QStringLiteral("registry.reg")}));
        ASSERT_TRUE(QFile::remove(filler));
    }
}

} // namespace
