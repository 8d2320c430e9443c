// A settings file that is no regular file, or too big, is not used: it is
// refused at once with a message naming it, reads as an empty registry and
// is never written over. A link to a regular file works as the file does.

#include "RegistryTestSupport.h"

#include "registry/RegistryError.h"
#include "registry/RegistryText.h"

#include <QDir>
#include <QFileInfo>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

struct RefusedCase {
    const char* Title;
    std::function<void(const QString& path)> Make;
    const char* Reason;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.Title;
}

void MakeFifo(const QString& path)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

void Link(const QString& target, const QString& path)
{
    ASSERT_TRUE(QFile::link(target, path));
}

const RefusedCase RefusedCases[] = {
    {"a FIFO", MakeFifo, "it is not a regular file"},
    {"a link to a FIFO",
     [](const QString& path) {
         MakeFifo(path + QStringLiteral(".fifo"));
         Link(path + QStringLiteral(".fifo"), path);
     },
     "it is not a regular file"},
    {"a link to /dev/zero", [](const QString& path) { Link(QStringLiteral("/dev/zero"), path); },
     "it is not a regular file"},
    {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }, "it is not a regular file"},
    {"a file larger than 64 MB (sparse: its bytes are never read)",
     [](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         ASSERT_TRUE(file.write("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"x\"\n") > 0);
         ASSERT_TRUE(file.resize(MaxRegistryFileSize + 1));
     },
     "it is larger than 64 MB"},
};

struct FileState {
    QString Kind; // what the path names, links not followed
    QString Target;
    qint64 Size = 0;
    QDateTime Modified;
    friend bool operator==(const FileState&, const FileState&) = default;
};

FileState StateOf(const QString& path)
{
    const QFileInfo link(path);
    const QString kind = link.isSymLink() ? QStringLiteral("link") : link.isDir() ? QStringLiteral("folder")
                                                                    : link.isFile() ? QStringLiteral("file")
                                                                                    : QStringLiteral("other");
    return {kind, link.symLinkTarget(), link.isSymLink() ? 0 : link.size(), link.lastModified()};
}

class RegistryRefusedFile : public RegistryFileTest, public ::testing::WithParamInterface<RefusedCase> {
protected:
    // Runs work on another thread; a FIFO opened for reading would wait for
    // a writer for ever: after a while one comes, so the test ends and fails.
    template <typename Work>
    bool FinishesPromptly(Work work)
    {
        std::future<void> done = std::async(std::launch::async, work);
        if (done.wait_for(10s) == std::future_status::ready) {
            done.get();
            return true;
        }
        for (const QString& fifo : {StorePath(), StorePath() + QStringLiteral(".fifo")}) {
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        done.wait();
        return false;
    }
};

TEST_P(RegistryRefusedFile, IsRefusedAtOnceReadsEmptyAndIsNeverWritten)
{
    const RefusedCase& c = GetParam();
    c.Make(StorePath());
    const FileState before = StateOf(StorePath());
    const QString message =
        QStringLiteral("Registry file %1 is not used: %2").arg(StorePath(), QString::fromUtf8(c.Reason));

    RegistryStore store(StorePath());
    ASSERT_TRUE(FinishesPromptly([&] { store.Reload(); }));
    EXPECT_EQ(store.Refusal(), message);
    EXPECT_EQ(Describe(store.Tree()), QStringList());

    QString raised;
    ASSERT_TRUE(FinishesPromptly([&] {
        try {
            store.WriteString(RegistryRoot::LocalMachine, u"Software\\Brightmoor\\Zarnpick", QStringLiteral("UserName"),
                              QStringLiteral("ann"));
        } catch (const ERegistryError& error) {
            raised = error.Message();
        }
    }));
    EXPECT_EQ(raised, message);
    EXPECT_EQ(StateOf(StorePath()), before);
    EXPECT_FALSE(QFileInfo::exists(store.BackupPath()));
    EXPECT_EQ(store.Refusal(), message);
}

INSTANTIATE_TEST_SUITE_P(NotRegularOrTooBig, RegistryRefusedFile, ::testing::ValuesIn(RefusedCases));

// A link to a regular file is read and written as before: the save goes to
// the file it names and the link stays.
TEST_F(RegistryFileTest, ALinkToARegularFileIsUsed)
{
    const QString target = FDir.filePath(QStringLiteral("real.reg"));
    WriteBytes(target, "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"x\"\n\n");
    ASSERT_TRUE(QFile::link(target, StorePath()));
    RegistryStore store(StorePath());
    store.Reload();
    EXPECT_TRUE(store.Refusal().isEmpty());
    EXPECT_EQ(Describe(store.Tree()), (QStringList{R"(HKLM\A)", R"(HKLM\A: "a" = sz "x")"}));
    store.WriteString(RegistryRoot::LocalMachine, u"A", QStringLiteral("b"), QStringLiteral("y"));
    EXPECT_TRUE(QFileInfo(StorePath()).isSymLink());
    EXPECT_EQ(ReadBytes(target), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"x\"\n\"b\"=\"y\"\n\n");
}

// A file that has come back to a regular one is used again.
TEST_F(RegistryFileTest, ARefusedFileIsReadOnceItIsARegularFileAgain)
{
    MakeFifo(StorePath());
    RegistryStore store(StorePath());
    store.Reload();
    EXPECT_FALSE(store.Refusal().isEmpty());
    ASSERT_TRUE(QFile::remove(StorePath()));
    WriteBytes(StorePath(), "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n");
    store.Reload();
    EXPECT_TRUE(store.Refusal().isEmpty());
    EXPECT_EQ(Describe(store.Tree()), QStringList{R"(HKLM\A)"});
}

// A backup in the way that is no regular file is passed over unread (a FIFO
// would block the search for a free backup name).
TEST_F(RegistryFileTest, ABackupNameThatIsNoRegularFileIsPassedOver)
{
    const QByteArray damaged = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n@@@\n";
    WriteBytes(StorePath(), damaged);
    RegistryStore store(StorePath());
    MakeFifo(store.BackupPath());
    std::future<void> done = std::async(std::launch::async, [&] {
        store.WriteDWord(RegistryRoot::LocalMachine, u"A", QStringLiteral("v"), 1);
    });
    if (done.wait_for(10s) != std::future_status::ready) {
        const int fd = ::open(QFile::encodeName(store.BackupPath()).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        done.wait();
        FAIL() << "the FIFO in the backup's place was opened";
    }
    done.get();
    EXPECT_EQ(ReadBytes(store.BackupPath() + QStringLiteral(".1")), damaged);
}

// The program never writes a file that it would refuse to read: a save
// over the bound raises and leaves the file as it was.
TEST_F(RegistryFileTest, ARewriteLargerThanTheBoundIsNotSaved)
{
    const QByteArray before = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"x\"\n\n";
    WriteBytes(StorePath(), before);
    RegistryStore store(StorePath());
    // Control characters are written as hex bytes: three bytes each.
    const QString text(MaxRegistryFileSize / 3 + 1, QChar(1));
    try {
        store.WriteString(RegistryRoot::LocalMachine, u"A", QStringLiteral("big"), text);
        ADD_FAILURE() << "saved";
    } catch (const ERegistryError& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Cannot write registry file %1: it would be larger than 64 MB").arg(StorePath()));
    }
    EXPECT_EQ(ReadBytes(StorePath()), before);
}

} // namespace
