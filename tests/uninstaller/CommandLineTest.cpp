// Splitting registered command lines by the Windows rules.

#include "CommandLine.h"
#include "UninstallerTestSupport.h"

namespace {

// Checks SplitWindowsCommandLine against a table of command lines and the argument lists they must
// become, following the CommandLineToArgvW rules the test is named after. Each SplitCase drives
// one instance of the parameterized test, which compares the whole resulting list. Cases cover the
// program name, quoting, backslashes, runs of quotes and shell syntax. A separate test keeps a
// 5000-character quoted argument whole.
struct SplitCase {
    const char* Line;
    QStringList Expected;
};

// Lets gtest name an instance by its bracketed line, so leading and trailing blanks stay visible.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << '[' << c.Line << ']';
}

// Backslashes count only before a quote: in a\\\\"b c" four backslashes give two and the quote
// opens quoting, so the argument is a\\b c.
const SplitCase SplitCases[] = {
    // program name
    {R"(prog)", {"prog"}},
    {R"(/opt/app/uninstall --quiet)", {"/opt/app/uninstall", "--quiet"}},
    {R"("/opt/my app/uninstall" x)", {"/opt/my app/uninstall", "x"}},
    {R"(C:\a\"b c)", {R"(C:\a\"b)", "c"}},           // unquoted name: backslash and quote are plain
    {R"("C:\dir\" x)", {R"(C:\dir\)", "x"}},           // quoted name ends at the next quote
    {R"("prog"arg more)", {"prog", "arg", "more"}},   // an argument may follow the quote directly
    {R"("unterminated name)", {"unterminated name"}},
    {R"("")", {""}},
    {"   \t prog  a  \t", {"prog", "a"}},
    {"", {}},
    {"  \t ", {}},
    // blanks and quotes
    {"prog a\tb  c", {"prog", "a", "b", "c"}},
    {R"(prog "a b c" d e)", {"prog", "a b c", "d", "e"}},
    {R"(prog a"b c"d)", {"prog", "ab cd"}},
    {R"(prog "" x "")", {"prog", "", "x", ""}},
    {R"(prog "unterminated  tail)", {"prog", "unterminated  tail"}},
    // backslashes
    {R"(prog a\b a\\b \\server\share)", {"prog", R"(a\b)", R"(a\\b)", R"(\\server\share)"}},
    {R"(prog tail\ tail\\)", {"prog", R"(tail\)", R"(tail\\)"}},
    {R"(prog "ab\"c" "\\" d)", {"prog", R"(ab"c)", R"(\)", "d"}},
    {R"(prog a\\\b d"e f"g h)", {"prog", R"(a\\\b)", "de fg", "h"}},
    {R"(prog a\\\"b c d)", {"prog", R"(a\"b)", "c", "d"}},
    {R"(prog a\\\\"b c" d e)", {"prog", R"(a\\b c)", "d", "e"}},
    {R"(prog \" \\\" "\\\\")", {"prog", R"(")", R"(\")", R"(\\)"}},
    // runs of quotes
    {R"(prog "a""b")", {"prog", R"(a"b)"}},
    {R"(prog a"b"" c d)", {"prog", R"(ab")", "c", "d"}},
    {R"(prog "a""b c")", {"prog", R"(a"b)", "c"}},
    {R"(prog a""b)", {"prog", "ab"}},
    {R"(prog """a""")", {"prog", R"("a")"}},
    {R"(prog """" x)", {"prog", R"(" x)"}},
    {R"(prog """""" x)", {"prog", R"("")", "x"}},
    // nothing is expanded
    {R"(prog $HOME %PATH% * ~ ;ls |x `id` $(id))", {"prog", "$HOME", "%PATH%", "*", "~", ";ls", "|x", "`id`", "$(id)"}},
};

class UninstallCommandLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(UninstallCommandLine, SplitsLikeCommandLineToArgvW)
{
    const SplitCase& c = GetParam();
    // An empty line must give an empty list, while "" gives one empty argument.
    EXPECT_EQ(SplitWindowsCommandLine(QString::fromUtf8(c.Line)), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, UninstallCommandLine, ::testing::ValuesIn(SplitCases));

TEST(UninstallCommandLineLength, KeepsLongLinesWhole)
{
    // The 5000 x's plus " y" must come back as one element, blank included.
    const QString longArgument(5000, u'x');
    EXPECT_EQ(SplitWindowsCommandLine(QStringLiteral("prog \"") + longArgument + QStringLiteral(" y\"")),
              QStringList({QStringLiteral("prog"), longArgument + QStringLiteral(" y")}));
}

} // namespace
