// The built kouninst against a store file in a private folder, with helper
// scripts that record the arguments they were started with.

#include "UninstallerTestSupport.h"

#include "registry/RegistryStore.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the built kouninst as a separate process against a registry store written into a temporary
// folder, and checks its exit code, its standard error and the arguments a recording helper script
// received. Each RunCase writes uninstall entries under one or both Uninstall keys, which differ
// only by the blank in "Current Version", then starts kouninst with the given arguments and
// optional PATH. A decoy helper and a "pwned" marker file catch a wrong program or any shell
// interpretation. Further tests refuse a FIFO as store, check that kouninst waits for the command
// and, as root only, refuse a store others can write.
const QString FirstPlace = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
const QString SecondPlace = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\Current Version\\Uninstall\\");

// KeyOnly creates the key without an UninstallString; Empty, DWord and Binary store values the
// cases expect kouninst to skip, falling through to the second place.
enum class Kind { String, Empty, DWord, Binary, ExpandString, KeyOnly };

// One uninstall entry; "{rec}" in Command stands for the quoted path of the
// recording helper, "{dir}" for the test folder.
struct Entry {
    // WriteEntries tests only for 1, so any other value selects SecondPlace.
    int Place; // 1 or 2
    const char* Key;
    Kind Type;
    QString Command;
};

struct RunCase {
    const char* Title;
    std::vector<Entry> Entries; // none: no store file at all
    QStringList Arguments;
    // Expected exit status of kouninst itself, which does not pass on the helper's.
    int ExitCode;
    const char* Error; // the line on standard error, without "kouninst: "
    std::optional<QStringList> Recorded; // nothing: the helper must not run
    const char* SearchPath = nullptr;    // PATH for kouninst, with "{dir}"
    // Exit code the recording helpers are written to end with; one case sets 3 while kouninst must
    // still exit 0.
    int HelperExitCode = 0;
};

void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.Title;
}

// LongWithBlanks is 299 + 1 + 300 = 600 characters with one blank, so it stays one argument only
// because the command quotes it.
const QString Long600(600, u'L');
const QString LongWithBlanks = QString(299, u'a') + u' ' + QString(300, u'b');

// Error texts after the "kouninst: " prefix that the test adds; an empty Error means standard
// error must be empty.
const char* const NotInstalled = "Application was not installed on this computer";
const char* const NoName = "No Application Name defined";
const char* const CouldNot = "Could not uninstall";

// The argument "\\" in one case names the Uninstall key itself, where the entry with an empty Key
// puts its value; kouninst must not treat it as an application.
const RunCase RunCases[] = {
    {"no argument: nothing runs", {{1, "App", Kind::String, "{rec} x"}}, {}, 0, "", std::nullopt},
    {"empty name", {{1, "", Kind::String, "{rec} x"}}, {""}, 1, NoName, std::nullopt},
    {"first place", {{1, "App", Kind::String, "{rec} one two"}}, {"App"}, 0, "", QStringList{"one", "two"}},
    {"only the second place", {{2, "App", Kind::String, "{rec} second"}}, {"App"}, 0, "", QStringList{"second"}},
    {"both places: the first wins",
     {{2, "App", Kind::String, "{rec} second"}, {1, "App", Kind::String, "{rec} first"}},
     {"App"}, 0, "", QStringList{"first"}},
    {"key without the value falls through",
     {{1, "App", Kind::KeyOnly, ""}, {2, "App", Kind::String, "{rec} second"}},
     {"App"}, 0, "", QStringList{"second"}},
    {"empty value falls through",
     {{1, "App", Kind::Empty, ""}, {2, "App", Kind::String, "{rec} second"}},
     {"App"}, 0, "", QStringList{"second"}},
    {"dword value falls through",
     {{1, "App", Kind::DWord, ""}, {2, "App", Kind::String, "{rec} second"}},
     {"App"}, 0, "", QStringList{"second"}},
    {"binary value falls through",
     {{1, "App", Kind::Binary, "{rec} bin"}, {2, "App", Kind::String, "{rec} second"}},
     {"App"}, 0, "", QStringList{"second"}},
    {"expandable string taken as stored",
     {{1, "App", Kind::ExpandString, "{rec} %HOME% $HOME"}},
     {"App"}, 0, "", QStringList{"%HOME%", "$HOME"}},
    {"key name ignores case", {{1, "MyApp", Kind::String, "{rec} x"}}, {"myAPP"}, 0, "", QStringList{"x"}},
    {"further arguments ignored",
     {{1, "App", Kind::String, "{rec} app"}, {1, "Other", Kind::String, "{rec} other"}},
     {"App", "Other", ""}, 0, "", QStringList{"app"}},
    {"the helper's exit code is not ours", {{1, "App", Kind::String, "{rec} x"}}, {"App"}, 0, "", QStringList{"x"},
     nullptr, 3},
    {"no store file", {}, {"App"}, 1, NotInstalled, std::nullopt},
    {"only another application", {{1, "Other", Kind::String, "{rec} x"}}, {"App"}, 1, NotInstalled, std::nullopt},
    {"no usable value in either place",
     {{1, "App", Kind::KeyOnly, ""}, {2, "App", Kind::DWord, ""}},
     {"App"}, 1, NotInstalled, std::nullopt},
    {"a value under the uninstall key itself is no entry",
     {{1, "", Kind::String, "{rec} x"}},
     {"\\"}, 1, NotInstalled, std::nullopt},
    {"missing program", {{1, "App", Kind::String, "{dir}/missing.sh x"}}, {"App"}, 1, CouldNot, std::nullopt},
    {"program without execute permission", {{1, "App", Kind::String, "{dir}/plain.sh x"}}, {"App"}, 1, CouldNot,
     std::nullopt},
    {"a folder as program", {{1, "App", Kind::String, "\"{dir}\""}}, {"App"}, 1, CouldNot, std::nullopt},
    {"blanks only", {{1, "App", Kind::String, "   "}}, {"App"}, 1, CouldNot, std::nullopt},
    {"quotes, blanks, separators and substitutions arrive as written",
     {{1, "App", Kind::String,
       R"cmd({rec} "a b" c;d "$(touch {dir}/pwned)" `touch {dir}/pwned` 'single' \"q\" "x\"y" a\\b a\\\\"c d" "" * $HOME && | >{dir}/pwned)cmd"}},
     {"App"}, 0, "",
     QStringList{"a b", "c;d", "$(touch {dir}/pwned)", "`touch", "{dir}/pwned`", "'single'", R"("q")", R"(x"y)",
                 R"(a\\b)", R"(a\\c d)", "", "*", "$HOME", "&&", "|", ">{dir}/pwned"}},
    {"600 characters in one argument, commands far over 511",
     {{1, "App", Kind::String, "{rec} " + Long600 + " \"" + LongWithBlanks + "\" " + Long600}},
     {"App"}, 0, "", QStringList{Long600, LongWithBlanks, Long600}},
    {"program path with blanks", {{1, "App", Kind::String, "\"{dir}/my tools/rec\" a"}}, {"App"}, 0, "",
     QStringList{"a"}},
    {"program found on PATH, skipping empty and relative entries",
     {{1, "App", Kind::String, "zarnrec a"}},
     {"App"}, 0, "", QStringList{"a"}, "::rel:./rel:{dir}/none:{dir}/bin"},
    {"program not on PATH", {{1, "App", Kind::String, "zarnrec a"}}, {"App"}, 1, CouldNot, std::nullopt,
     "rel:{dir}/none"},
};

class UninstallKouninstRun : public ::testing::Test {
protected:
    // Without the folder every path below would be meaningless, so the test stops at once.
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

    // {rec} becomes the quoted helper path, so a blank in the temporary folder path cannot split
    // the program name; {dir} is inserted unquoted.
    QString Expand(QString text) const
    {
        text.replace(QStringLiteral("{rec}"), u'"' + FDir.filePath(QStringLiteral("rec")) + u'"');
        return text.replace(QStringLiteral("{dir}"), FDir.path());
    }

    // Store and both record files live in FDir, so every test starts without them.
    QString StorePath() const { return FDir.filePath(QStringLiteral("registry.reg")); }
    QString RecordPath() const { return FDir.filePath(QStringLiteral("record.args")); }
    QString DecoyRecordPath() const { return FDir.filePath(QStringLiteral("decoy.args")); }

    // Writes all entries in one Modify call; each key is created under LocalMachine, even for
    // KeyOnly.
    void WriteEntries(const std::vector<Entry>& entries) const
    {
        RegistryStore store(StorePath());
        store.Modify([&](RegistryTree& tree) {
            for (const Entry& entry : entries) {
                // Place 2 with Key "App" gives the key App under SecondPlace; an empty Key leaves
                // the Uninstall key itself.
                const QString key = (entry.Place == 1 ? FirstPlace : SecondPlace) + QString::fromUtf8(entry.Key);
                const QString command = Expand(entry.Command);
                RegistryKey& target = tree.CreateKey(RegistryRoot::LocalMachine, key);
                const QString name = QStringLiteral("UninstallString");
                switch (entry.Type) {
                case Kind::String:
                    target.SetValue(name, command);
                    break;
                case Kind::Empty:
                    target.SetValue(name, QString());
                    break;
                case Kind::DWord:
                    target.SetValue(name, quint32{1});
                    break;
                case Kind::Binary:
                    // Binary and ExpandString take raw bytes, so the UTF-8 command gets a
                    // terminating zero byte appended.
                    target.SetValue(name, RegistryBytes{RegistryTypeBinary, command.toUtf8() + '\0'});
                    break;
                case Kind::ExpandString:
                    target.SetValue(name, RegistryBytes{RegistryTypeExpandString, command.toUtf8() + '\0'});
                    break;
                // No value is set, but CreateKey above has already made the key exist.
                case Kind::KeyOnly:
                    break;
                }
            }
        });
    }

    // ExitCode stays -1 when kouninst did not start, did not finish in time or did not exit
    // normally.
    struct Outcome {
        int ExitCode = -1;
        QString Output;
        QString Error;
    };

    // ZARN_BIN_DIR, when set, says where kouninst lies, else the test binary's own folder is used;
    // the child sees the system environment with ZARNPICK_REGISTRY set to the test store and, when
    // searchPath is given, PATH replaced by its expanded form.
    Outcome Run(const QStringList& arguments, const char* searchPath = nullptr) const
    {
        QString folder = qEnvironmentVariable("ZARN_BIN_DIR");
        if (folder.isEmpty())
            folder = QCoreApplication::applicationDirPath();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZARNPICK_REGISTRY"), StorePath());
        if (searchPath)
            environment.insert(QStringLiteral("PATH"), Expand(QString::fromUtf8(searchPath)));
        process.setProcessEnvironment(environment);
        // With the test folder as working directory, relative PATH entries such as "rel" would
        // reach the decoy helper, and "touch pwned" from plain.sh would create the marker the test
        // checks.
        process.setWorkingDirectory(FDir.path());
        process.start(folder + QStringLiteral("/kouninst"), arguments);
        // Waits up to 60000 ms; failing to start or finish returns the default Outcome, whose -1
        // no case expects.
        if (!process.waitForStarted() || !process.waitForFinished(60000))
            return {};
        // A crash is reported as -1 instead of the exit code.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir FDir;
};

// Each RunCase gets the fixture, and with it its own empty temporary folder.
class UninstallKouninst : public UninstallKouninstRun, public ::testing::WithParamInterface<RunCase> {};

TEST_P(UninstallKouninst, RunsTheRegisteredCommand)
{
    const RunCase& c = GetParam();
    // All helpers are written for every case so a wrong choice shows: the three real recorders
    // share RecordPath and the case's exit code, while rel/zarnrec writes the decoy record.
    WriteRecorder(FDir.filePath(QStringLiteral("rec")), RecordPath(), c.HelperExitCode);
    WriteRecorder(FDir.filePath(QStringLiteral("my tools/rec")), RecordPath(), c.HelperExitCode);
    WriteRecorder(FDir.filePath(QStringLiteral("bin/zarnrec")), RecordPath(), c.HelperExitCode);
    WriteRecorder(FDir.filePath(QStringLiteral("rel/zarnrec")), DecoyRecordPath());
    // plain.sh lacks execute permission and would create the marker if anything ran it through a
    // shell.
    WriteFile(FDir.filePath(QStringLiteral("plain.sh")), "#!/bin/sh\ntouch pwned\n", NotExecutable);
    // Empty Entries means no store file at all, which the "no store file" case needs.
    if (!c.Entries.empty())
        WriteEntries(c.Entries);

    const Outcome outcome = Run(c.Arguments, c.SearchPath);
    EXPECT_EQ(outcome.ExitCode, c.ExitCode);
    const QString error = QString::fromUtf8(c.Error);
    // Otherwise exactly one line: the "kouninst: " prefix, the message and a newline.
    EXPECT_EQ(outcome.Error, error.isEmpty() ? QString() : QStringLiteral("kouninst: ") + error + u'\n');
    EXPECT_EQ(outcome.Output, QString());

    std::optional<QStringList> expected = c.Recorded;
    // Expected arguments may contain {dir}, expanded like the command, so "{dir}/pwned`" becomes
    // the real folder path.
    if (expected) {
        for (QString& argument : *expected)
            argument = Expand(argument);
    }
    // Comparing with nullopt checks, for failure cases, that the helper never ran.
    EXPECT_EQ(RecordedArguments(RecordPath()), expected);
    EXPECT_EQ(RecordedArguments(DecoyRecordPath()), std::nullopt);
    // The marker exists only if some part of a command reached a shell or plain.sh was run.
    EXPECT_FALSE(QFile::exists(FDir.filePath(QStringLiteral("pwned"))));
}

INSTANTIATE_TEST_SUITE_P(Cases, UninstallKouninst, ::testing::ValuesIn(RunCases));

// A FIFO would block the read until a writer comes: kouninst says the store
// is not used and ends at once.
TEST_F(UninstallKouninstRun, RefusesAStoreThatIsNoRegularFile)
{
    // The FIFO with mode 0600 stands where the store file would be.
    ASSERT_EQ(mkfifo(QFile::encodeName(StorePath()).constData(), 0600), 0);
    const Outcome outcome = Run({QStringLiteral("App")});
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_EQ(outcome.Error,
              QStringLiteral("kouninst: Registry file %1 is not used: it is not a regular file\n").arg(StorePath()));
}

TEST_F(UninstallKouninstRun, WaitsForTheCommandToEnd)
{
    // The helper writes its record only after a second's sleep.
    WriteRecorder(FDir.filePath(QStringLiteral("rec")), RecordPath(), 0, 1);
    WriteEntries({{1, "App", Kind::String, "{rec} done"}});
    const Outcome outcome = Run({QStringLiteral("App")});
    EXPECT_EQ(outcome.ExitCode, 0);
    // The record exists only if kouninst waited out the helper's sleep before exiting.
    EXPECT_EQ(RecordedArguments(RecordPath()), QStringList{QStringLiteral("done")});
}

// One store setup kouninst must refuse as root; FolderIsOffender says whether the error names the
// folder instead of the file.
struct TrustCase {
    const char* Title;
    // Octal bits for chmod: 0664 adds group write, 0606 others' write; the folder mode 0707 gives
    // others full access.
    mode_t FileMode;
    mode_t FolderMode;
    // When set, the store goes to uid and gid 65534, so root no longer owns it.
    bool FileOwnedByNobody;
    bool FolderIsOffender;
};

void PrintTo(const TrustCase& c, std::ostream* os)
{
    *os << c.Title;
}

const TrustCase TrustCases[] = {
    {"file writable by group", 0664, 0700, false, false},
    {"file writable by others", 0606, 0700, false, false},
    {"file of another user", 0644, 0700, true, false},
    {"folder writable by others", 0644, 0707, false, true},
};

class UninstallKouninstAsRoot : public UninstallKouninstRun, public ::testing::WithParamInterface<TrustCase> {};

TEST_P(UninstallKouninstAsRoot, RefusesAStoreOthersCanChange)
{
    // Changing owners needs root, and kouninst checks its store only as root.
    if (geteuid() != 0)
        GTEST_SKIP() << "kouninst checks its store only when it runs as root";
    const TrustCase& c = GetParam();
    WriteRecorder(FDir.filePath(QStringLiteral("rec")), RecordPath());
    WriteEntries({{1, "App", Kind::String, "{rec} x"}});
    ASSERT_EQ(chmod(QFile::encodeName(StorePath()).constData(), c.FileMode), 0);
    if (c.FileOwnedByNobody) {
        ASSERT_EQ(chown(QFile::encodeName(StorePath()).constData(), 65534, 65534), 0);
    }
    // Most cases set the folder to 0700 so that only the file is at fault.
    ASSERT_EQ(chmod(QFile::encodeName(FDir.path()).constData(), c.FolderMode), 0);

    const Outcome outcome = Run({QStringLiteral("App")});
    EXPECT_EQ(outcome.ExitCode, 1);
    // The file is named by its canonical path, which can differ from StorePath when symbolic links
    // lie on the way, the folder by FDir.path() as given.
    const QString offender = c.FolderIsOffender ? FDir.path() : QFileInfo(StorePath()).canonicalFilePath();
    EXPECT_EQ(outcome.Error, QStringLiteral("kouninst: Registry file %1 is not used: %2 can be changed by users other "
                                            "than root\n")
                                 .arg(StorePath(), offender));
    // No record means the registered command never ran.
    EXPECT_EQ(RecordedArguments(RecordPath()), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Store, UninstallKouninstAsRoot, ::testing::ValuesIn(TrustCases));

} // namespace
