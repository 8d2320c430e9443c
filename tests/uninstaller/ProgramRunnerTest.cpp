// Finding and running programs without a shell.

#include "ProgramRunner.h"
#include "UninstallerTestSupport.h"

#include <QTemporaryDir>

namespace {

// Tests FindProgram, which resolves a program name against a colon-separated search path, and
// RunProgramAndWait, which starts a program with an argument list and waits for it. Search cases
// lay out folders a, b, c and d in a temporary folder and expect only executable regular files in
// absolute folders to be found, while a name containing a folder skips the search. Running tests
// check that arguments arrive unchanged and that programs which cannot be started directly report
// failure.
struct SearchCase {
    const char* Title;
    const char* Program;
    const char* SearchPath; // "{dir}" stands for the test folder
    const char* Expected;   // likewise; "" for none
};

void PrintTo(const SearchCase& c, std::ostream* os)
{
    *os << c.Title;
}

const SearchCase SearchCases[] = {
    {"first folder holding it", "tool", "{dir}/none:{dir}/b:{dir}/c", "{dir}/b/tool"},
    {"empty and relative entries skipped", "tool", ":.:c:{dir}/c", "{dir}/c/tool"},
    {"file without execute permission skipped", "tool", "{dir}/a:{dir}/c", "{dir}/c/tool"},
    {"folder of that name skipped", "tool", "{dir}/d:{dir}/c", "{dir}/c/tool"},
    {"not found", "tool", "{dir}/a:{dir}/none", ""},
    {"empty search path", "tool", "", ""},
    {"a name with a folder is taken as it is", "{dir}/b/tool", "{dir}/c", "{dir}/b/tool"},
    {"... and must be executable", "{dir}/a/tool", "{dir}/c", ""},
    {"empty name", "", "{dir}/b", ""},
};

class UninstallProgramSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(UninstallProgramSearch, FindsOnlyExecutableFilesInAbsoluteFolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // a/tool is not executable, b and c hold executable tools and d/tool is a folder, so each
    // case's result shows which rule applied.
    WriteFile(dir.filePath(QStringLiteral("a/tool")), "#!/bin/sh\n", NotExecutable);
    WriteFile(dir.filePath(QStringLiteral("b/tool")), "#!/bin/sh\n", Executable);
    WriteFile(dir.filePath(QStringLiteral("c/tool")), "#!/bin/sh\n", Executable);
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("d/tool")));
    // Relative entries would find this one from the current folder.
    const QString oldCurrent = QDir::currentPath();
    // Expected results are absolute, so a match through the entry "c" would come back as c/tool
    // and fail.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    const auto expand = [&](const char* text) { return QString::fromUtf8(text).replace(QStringLiteral("{dir}"), dir.path()); };
    const SearchCase& c = GetParam();
    // FindProgram takes the search path as UTF-8 bytes and returns a byte path; not found decodes
    // to the empty string.
    EXPECT_EQ(QFile::decodeName(FindProgram(expand(c.Program), expand(c.SearchPath).toUtf8())), expand(c.Expected));
    // Restores the current folder for tests that run later in the same process.
    QDir::setCurrent(oldCurrent);
}

INSTANTIATE_TEST_SUITE_P(Path, UninstallProgramSearch, ::testing::ValuesIn(SearchCases));

TEST(UninstallProgramRun, WaitsAndPassesArgumentsUntouched)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath(QStringLiteral("rec"));
    const QString record = dir.filePath(QStringLiteral("rec.args"));
    WriteRecorder(script, record, 7);
    // Element 0 is the program; the rest hold a blank, an empty string, shell syntax and 700
    // characters, and must be recorded exactly, while exit code 7 still counts as success.
    const QStringList arguments{script, QStringLiteral("a b"), QString(), QStringLiteral("$(id) *"), QString(700, u'z')};
    EXPECT_TRUE(RunProgramAndWait(arguments));
    EXPECT_EQ(RecordedArguments(record), arguments.mid(1));
}

TEST(UninstallProgramRun, ReportsWhatCannotStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteFile(dir.filePath(QStringLiteral("noexec")), "#!/bin/sh\n", NotExecutable);
    WriteFile(dir.filePath(QStringLiteral("noshebang")), "echo hi\n", Executable); // needs a shell: not ours
    // An empty list, an empty name, a missing file, a non-executable file, a folder and a script
    // without a #! line must all return false.
    EXPECT_FALSE(RunProgramAndWait({}));
    EXPECT_FALSE(RunProgramAndWait({QString()}));
    EXPECT_FALSE(RunProgramAndWait({dir.filePath(QStringLiteral("missing"))}));
    EXPECT_FALSE(RunProgramAndWait({dir.filePath(QStringLiteral("noexec"))}));
    EXPECT_FALSE(RunProgramAndWait({dir.path()}));
    EXPECT_FALSE(RunProgramAndWait({dir.filePath(QStringLiteral("noshebang"))}));
}

} // namespace
