// Writers that work on the same file at once lose nothing: each write reads
// the file again under the lock before it saves.

#include "RegistryTestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <memory>
#include <vector>

namespace {

constexpr RegistryRoot HKLM = RegistryRoot::LocalMachine;
// Four writers of 25 writes each put 100 distinct names under Race\Shared, the count checked at
// the end.
constexpr int Writers = 4;
constexpr int WritesEach = 25;
// Its value is the writer's id; when it is unset, WritesItsShare skips, so a normal test run does
// not race with itself.
const char* const WriterVariable = "ZARN_REGISTRY_WRITER";

TEST_F(RegistryFileTest, StaleStoreObjectsDoNotUndoEachOthersWrites)
{
    // Both stores load the file before either writes, so each starts from a view that lacks the
    // other's later changes.
    RegistryStore first(StorePath());
    RegistryStore second(StorePath());
    first.Reload();
    second.Reload();
    // Interleaved, each working from a view that misses the other's writes.
    first.WriteString(HKLM, u"Shared", QStringLiteral("a"), QStringLiteral("1"));
    second.WriteString(HKLM, u"Shared", QStringLiteral("b"), QStringLiteral("2"));
    first.WriteDWord(HKLM, u"Shared\\First", QStringLiteral("c"), 3);
    // Value "a" was written only by first; second can delete it because its write works on the
    // file as it now is.
    second.DeleteValue(HKLM, u"Shared", u"a");
    first.WriteString(HKLM, u"Shared", QStringLiteral("d"), QStringLiteral("4"));

    // "a" is gone, "b" from second and "d" from first both survive, and the subkey gets its own
    // header after its parent's.
    EXPECT_EQ(ReadBytes(StorePath()), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Shared]\n\"b\"=\"2\"\n\"d\"=\"4\"\n\n"
                                      "[HKEY_LOCAL_MACHINE\\Shared\\First]\n\"c\"=dword:00000003\n\n");
    // first never reloads after its last write, yet it sees second's "b".
    EXPECT_TRUE(first.Tree().ValueExists(HKLM, u"Shared", u"b")) << "a write refreshes the writer's view";
    second.Reload();
    EXPECT_EQ(Describe(first.Tree()), Describe(second.Tree()));
}

// The writer half of the race below: started as a separate process with
// ZARN_REGISTRY_WRITER set; skipped in a normal run.
TEST(RegistryWriterProcess, WritesItsShare)
{
    if (!qEnvironmentVariableIsSet(WriterVariable))
        GTEST_SKIP() << "runs only as a writer process of RegistryRace";
    const QString id = qEnvironmentVariable(WriterVariable);
    RegistryStore store(RegistryStore::DefaultPath());
    for (int i = 0; i < WritesEach; ++i) {
        // Each writer owns Race\Writer<id> with V0 to V24 holding their index, and adds shared
        // names "<id>-<i>", which no other writer uses.
        store.WriteDWord(HKLM, QStringLiteral("Race\\Writer") + id, QStringLiteral("V%1").arg(i), static_cast<quint32>(i));
        store.WriteString(HKLM, u"Race\\Shared", id + u'-' + QString::number(i), id);
    }
}

TEST_F(RegistryFileTest, ProcessesWritingAtOnceLoseNothing)
{
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int id = 0; id < Writers; ++id) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Each child gets the parent's store path and its own id.
        environment.insert(QStringLiteral("ZARNPICK_REGISTRY"), StorePath());
        environment.insert(QString::fromLatin1(WriterVariable), QString::number(id));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        // The child is this same test binary, filtered to the writer test alone.
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=RegistryWriterProcess.WritesItsShare")});
        writers.push_back(std::move(process));
    }
    for (const auto& process : writers) {
        // Each writer gets up to 120000 ms, two minutes, and must exit normally with code 0.
        ASSERT_TRUE(process->waitForFinished(120000));
        ASSERT_EQ(process->exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(process->exitCode(), 0);
    }

    RegistryStore store(StorePath());
    store.Reload();
    EXPECT_TRUE(store.UnparsableLines().isEmpty());
    const RegistryTree& tree = store.Tree();
    QStringList lost;
    for (int id = 0; id < Writers; ++id) {
        const QString writer = QString::number(id);
        for (int i = 0; i < WritesEach; ++i) {
            const QString own = QStringLiteral("Race\\Writer") + writer;
            const QString name = QStringLiteral("V%1").arg(i);
            // A value counts as lost unless it exists and holds its own index.
            if (tree.ReadDWord(HKLM, own, name).Value != static_cast<quint32>(i) || !tree.ValueExists(HKLM, own, name))
                lost << own + u' ' + name;
            const QString shared = writer + u'-' + QString::number(i);
            if (tree.ReadString(HKLM, u"Race\\Shared", shared).Value != writer)
                lost << QStringLiteral("Race\\Shared ") + shared;
        }
    }
    // Comparing with an empty list prints every lost name on failure.
    EXPECT_EQ(lost, QStringList());
    // Exactly Writers * WritesEach names, so no name is duplicated or extra.
    EXPECT_EQ(tree.ValueNames(HKLM, u"Race\\Shared").size(), Writers * WritesEach);
    // No lock file is left once all writers have finished.
    EXPECT_FALSE(QFile::exists(store.LockPath()));
}

} // namespace
