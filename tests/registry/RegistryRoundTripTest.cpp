// Nothing changes on its way through the store file: a tree written and read
// back is the same tree, and a file read, written and read again gives the
// same values, names and keys.

#include "RegistryTestSupport.h"

#include "registry/RegistryText.h"

#include <optional>

namespace {

constexpr RegistryRoot HKLM = RegistryRoot::LocalMachine;
constexpr RegistryRoot HKCU = RegistryRoot::CurrentUser;

// Text with zero characters inside.
template <std::size_t N>
QString Text(const char16_t (&text)[N])
{
    // N - 1 drops only the closing zero the literal adds, and the explicit length keeps the zeros
    // inside: u"x\0y" has N = 4 and gives the three characters x, zero, y, where reading up to the
    // first zero would stop after x.
    return QStringView(text, N - 1).toString();
}

// The same for bytes: Raw(1, "ab") has N = 3 and holds two bytes with no closing zero, and Raw(3,
// "") holds none.
template <std::size_t N>
RegistryBytes Raw(quint32 type, const char (&bytes)[N])
{
    return RegistryBytes{type, QByteArray(bytes, N - 1)};
}

// Checks a tree against its own file text: the text reads without a bad line, gives back an equal
// tree, and formatting that tree again gives the same bytes.
void ExpectSameAfterWriteAndRead(const RegistryTree& tree)
{
    const QByteArray text = FormatRegistryText(tree);
    const RegistryParseResult parsed = ParseRegistryText(text);
    // On failure the whole text is printed, so the line that did not read can be found.
    EXPECT_TRUE(parsed.UnparsableLines.isEmpty()) << text.toStdString();
    // The listings are compared first so that a failure shows which key or value differs. The
    // operator== check after it compares the trees themselves rather than their text listings.
    EXPECT_EQ(Describe(parsed.Tree), Describe(tree));
    EXPECT_TRUE(parsed.Tree == tree);
    // Byte equality means formatting a tree that came back from parsing gives the very text it was
    // read from.
    EXPECT_EQ(FormatRegistryText(parsed.Tree), text) << "a second rewrite changes nothing";
}

// One value under one key; every row builds a tree of its own.
struct Entry {
    const char* Title;
    QString Path;
    QString Name;
    // With no data the row calls no SetValue, so only the key path is created.
    std::optional<RegistryData> Data; // nothing: the key alone
};

// Google Test calls PrintTo to name a parameter in its messages, so a failing row shows its title.
void PrintTo(const Entry& c, std::ostream* os)
{
    *os << c.Title;
}

// The data converts into whichever RegistryData alternative fits: 1u becomes a dword, a QString a
// string, and Raw gives typed bytes. Backslashes in Path separate key levels, as the hand-written
// listings show, so "[x]\\x]" is a key [x] holding a key x].
const Entry Entries[] = {
    // key names
    {"key name with quotes", QStringLiteral("S\\a\"b\""), QStringLiteral("v"), 1u},
    {"key names with brackets", QStringLiteral("[x]\\x]\\]\\[\\]["), QStringLiteral("v"), 1u},
    {"key names with blanks at their ends", QStringLiteral(" lead\\trail \\\ttab\t\\ "), QStringLiteral("v"), 1u},
    {"key names like file syntax", QStringLiteral(";semi\\@\\=\\REGEDIT4\\HKEY_LOCAL_MACHINE"), QString(), 1u},
    {"key names beyond ASCII", QString::fromUtf16(u"\u00fc\u20ac\U0001F600\\\ufeffmark\\a\u2028b\\\u0085\\\u00a0"),
     QStringLiteral("v"), 1u},
    {"key names with DEL and C1 controls", QString::fromUtf16(u"\x7f\\\u0080\u009f"), QStringLiteral("v"), 1u},
    {"longest key name", QString(RegistryKey::MaxNameLength, u'k'), QStringLiteral("v"), 1u},
    {"empty key", QStringLiteral("Empty\\Deeper"), QString(), std::nullopt},
    // value names
    {"unnamed value", QStringLiteral("N"), QString(), QStringLiteral("x")},
    {"value named @", QStringLiteral("N"), QStringLiteral("@"), QStringLiteral("x")},
    {"value names with quotes and backslashes", QStringLiteral("N"), QStringLiteral(R"(\"a\\"\)"), QStringLiteral("x")},
    {"value name of two quotes", QStringLiteral("N"), QStringLiteral(R"("")"), QStringLiteral("x")},
    {"value name ending in a backslash", QStringLiteral("N"), QStringLiteral("a\\"), QStringLiteral("x")},
    {"value names like file syntax", QStringLiteral("N"), QStringLiteral("=;[x]@=dword:1"), QStringLiteral("x")},
    {"value name of blanks", QStringLiteral("N"), QStringLiteral(" \t "), QStringLiteral("x")},
    {"value name of a mark", QStringLiteral("N"), Text(u"\ufeff\u00a0"), QStringLiteral("x")},
    {"long value name", QStringLiteral("N"), QString(5000, u'n'), QStringLiteral("x")},
    // strings
    {"empty string", QStringLiteral("V"), QStringLiteral("v"), QString()},
    {"string with a zero inside", QStringLiteral("V"), QStringLiteral("v"), Text(u"x\0y")},
    {"string of a zero", QStringLiteral("V"), QStringLiteral("v"), Text(u"\0")},
    {"string ending in zeros", QStringLiteral("V"), QStringLiteral("v"), Text(u"a\0\0")},
    {"string with line breaks", QStringLiteral("V"), QStringLiteral("v"), QStringLiteral("a\r\nb\rc\n")},
    {"string with control characters", QStringLiteral("V"), QStringLiteral("v"), QStringLiteral("\x01\x1f\x7f\t")},
    {"string of escapes", QStringLiteral("V"), QStringLiteral("v"), QStringLiteral(R"(C:\maps\"x"\)")},
    {"string with line breaks and escapes", QStringLiteral("V"), QStringLiteral("v"), QStringLiteral("\\\"\n\\")},
    {"string starting with a mark", QStringLiteral("V"), QStringLiteral("v"), Text(u"\ufeffx")},
    {"string of a mark and a line break", QStringLiteral("V"), QStringLiteral("v"), Text(u"\ufeff\n")},
    {"string beyond the BMP", QStringLiteral("V"), QStringLiteral("v"), QString::fromUtf16(u"\U0001F600 \U0010FFFF")},
    {"string with blanks at its ends", QStringLiteral("V"), QStringLiteral("v"), QStringLiteral(" \t x \t ")},
    {"long string with line breaks", QStringLiteral("V"), QStringLiteral("v"),
     QStringLiteral("line\r\n").repeated(20000)},
    // numbers
    {"dword 0", QStringLiteral("D"), QStringLiteral("v"), 0u},
    {"dword 7fffffff", QStringLiteral("D"), QStringLiteral("v"), 0x7fffffffu},
    {"dword 80000000", QStringLiteral("D"), QStringLiteral("v"), 0x80000000u},
    {"dword ffffffff", QStringLiteral("D"), QStringLiteral("v"), 0xffffffffu},
    // raw values
    {"raw string without its closing zero", QStringLiteral("R"), QStringLiteral("v"), Raw(1, "ab")},
    {"raw string not in UTF-8", QStringLiteral("R"), QStringLiteral("v"), Raw(1, "\xfc\0")},
    {"raw string of an encoded surrogate", QStringLiteral("R"), QStringLiteral("v"), Raw(1, "\xed\xa0\x80\0")},
    {"raw string with no bytes", QStringLiteral("R"), QStringLiteral("v"), Raw(1, "")},
    {"expandable string", QStringLiteral("R"), QStringLiteral("v"), Raw(2, "%x%\0")},
    {"empty binary", QStringLiteral("R"), QStringLiteral("v"), Raw(3, "")},
    {"long binary", QStringLiteral("R"), QStringLiteral("v"), RegistryBytes{3, QByteArray(10000, '\xa5')}},
    {"type 0", QStringLiteral("R"), QStringLiteral("v"), Raw(0, "x")},
    {"type ffffffff", QStringLiteral("R"), QStringLiteral("v"), Raw(0xffffffffu, "\x01")},
    {"multi-string", QStringLiteral("R"), QStringLiteral("v"), Raw(7, "a\0\0")},
    {"dword as bytes", QStringLiteral("R"), QStringLiteral("v"), Raw(4, "\x0f\0\0\0")},
};

class RegistryRoundTrip : public ::testing::TestWithParam<Entry> {};

TEST_P(RegistryRoundTrip, WrittenTreeReadsBackTheSame)
{
    const Entry& c = GetParam();
    RegistryTree tree;
    // CreateKey creates every missing level of the path and returns the deepest key, which
    // receives the value.
    RegistryKey& key = tree.CreateKey(HKLM, c.Path);
    if (c.Data)
        key.SetValue(c.Name, *c.Data);
    // If an entry's escaping left a quote or bracket open in the text, this later key would be
    // lost or misread, and the tree comparison would fail.
    tree.WriteDWord(HKLM, u"zz Next", QStringLiteral("n"), 2); // the lines after still read
    ExpectSameAfterWriteAndRead(tree);
}

// Each row of Entries runs as a separate case of the same test.
INSTANTIATE_TEST_SUITE_P(AwkwardEntries, RegistryRoundTrip, ::testing::ValuesIn(Entries));

// Putting every row into one tree makes rows meet: rows with the same Path ("N", "V", "R", "D")
// put their values under one shared key.
TEST(RegistryRoundTripAll, EveryEntryInOneTree)
{
    RegistryTree tree;
    for (const Entry& c : Entries) {
        RegistryKey& key = tree.CreateKey(HKLM, c.Path);
        // Rows with no data still leave their key created.
        if (!c.Data)
            continue;
        // Adding the title gives each row a value name no other row has, so every row's data is
        // written even where rows share key and name.
        key.SetValue(c.Name + QString::fromLatin1(c.Title), *c.Data);
        // Rows with the same key and name set this same value name again in turn.
        key.SetValue(c.Name, *c.Data);
        // Values go straight onto the HKCU root, each named by its row's title.
        tree.Root(HKCU).SetValue(QString::fromLatin1(c.Title), *c.Data); // values on a root
    }
    ExpectSameAfterWriteAndRead(tree);
}

// A raw plain string holding UTF-8 text and its closing zero is that text,
// however it was given; other raw bytes stay raw.
TEST(RegistryRoundTripAll, RawStringThatIsTextBecomesText)
{
    struct Case {
        RegistryBytes Given;
        RegistryData Kept;
    };
    // Only type 1 bytes that are valid UTF-8 and end in one zero become a string; the zero is
    // dropped and inner zeros stay. "a" without its zero, "\xfc\0", which is not UTF-8, and type 2
    // even with a zero stay raw. The mark EF BB BF is kept as U+FEFF, not removed.
    const Case cases[] = {
        {Raw(1, "a\0"), QStringLiteral("a")},
        {Raw(1, "x\0y\0"), Text(u"x\0y")},
        {Raw(1, "\0"), QString()},
        {Raw(1, "\xef\xbb\xbf\0"), QString(QChar(0xFEFF))},
        {Raw(1, "a"), Raw(1, "a")},
        {Raw(1, "\xfc\0"), Raw(1, "\xfc\0")},
        {Raw(2, "a\0"), Raw(2, "a\0")},
    };
    for (const Case& c : cases) {
        // The key stands outside any tree, so the change from bytes to text is shown to happen in
        // SetValue, before any formatting or parsing.
        RegistryKey key(QStringLiteral("K"));
        key.SetValue(QStringLiteral("v"), c.Given);
        // ASSERT stops the case before front() is read on an empty list.
        ASSERT_EQ(key.Values().size(), 1u);
        // DescribeData names the alternative (sz, dword or raw(type)), so a string and raw bytes
        // that would show the same text still differ.
        EXPECT_EQ(DescribeData(key.Values().front().Data), DescribeData(c.Kept));
    }
}

// Hand-written files: what they hold, and that a rewrite keeps all of it.
struct TextCase {
    const char* Title;
    QByteArray File;
    // One line per key and per value, in the order Describe lists them.
    QStringList Expected; // see Describe
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.Title;
}

template <std::size_t N>
QByteArray Bytes(const char (&text)[N])
{
    // Used where the file holds a zero byte: the const char* conversion the other rows use would
    // end the file at that zero.
    return QByteArray(text, N - 1);
}

// The listings show what reading accepts: hex(01) and HEX(1) as type 1, a backslash line end
// joining hex bytes ("c" gives ff00), and @ and "" both naming the unnamed value. Since the later
// line wins there, the listing shows 4294967295. A quoted "@" is a separate named value, and
// commented and blank lines add nothing.
const TextCase TextCases[] = {
    // registry-control-char-string.reg of the fuzzing corpus
    {"string with a zero byte", Bytes("REGEDIT4\n[HKEY_CURRENT_USER\\k]\n\"a\"=\"x\0y\"\n"),
     {R"(HKCU\k)", QStringLiteral("HKCU\\k: \"a\" = sz \"") + Text(u"x\0y") + u'"'}},
    {"strings with control characters",
     "REGEDIT4\n[HKEY_CURRENT_USER\\k]\n\"cr\"=\"x\ry\"\n\"ctl\"=\"\x01\x7f\t\"\n\"end\"=\"\x1b\"\r\n",
     {R"(HKCU\k)", "HKCU\\k: \"cr\" = sz \"x\ry\"", "HKCU\\k: \"ctl\" = sz \"\x01\x7f\t\"",
      "HKCU\\k: \"end\" = sz \"\x1b\""}},
    {"hex(1) text is a string",
     R"(REGEDIT4
[HKEY_CURRENT_USER\k]
"plain"=hex(1):61,00
"zero"=hex(01):78,00,79,00
"empty"=hex(1):00
"mark"=HEX(1):EF,BB,BF,61,00
"lines"=hex(1):0d,0a,\
  00,41,00
)",
     {R"(HKCU\k)", R"(HKCU\k: "plain" = sz "a")", QStringLiteral("HKCU\\k: \"zero\" = sz \"") + Text(u"x\0y") + u'"',
      R"(HKCU\k: "empty" = sz "")", QString::fromUtf16(u"HKCU\\k: \"mark\" = sz \"\ufeffa\""),
      QStringLiteral("HKCU\\k: \"lines\" = sz \"\r\n") + Text(u"\0A") + u'"'}},
    {"hex(1) bytes that are no text stay bytes",
     R"(REGEDIT4
[HKEY_CURRENT_USER\k]
"noend"=hex(1):61,62
"latin"=hex(1):5a,fc,00
"none"=hex(1):
"surrogate"=hex(1):ed,a0,80,00
)",
     {R"(HKCU\k)", R"(HKCU\k: "noend" = raw(1) 6162)", R"(HKCU\k: "latin" = raw(1) 5afc00)",
      R"(HKCU\k: "none" = raw(1) )", R"(HKCU\k: "surrogate" = raw(1) eda08000)"}},
    {"backslashes before other characters, escaped ones",
     R"(REGEDIT4
[HKEY_CURRENT_USER\k]
"a\b"="c:\d\\"
"\\\""="\"\\x"
)",
     {R"(HKCU\k)", R"(HKCU\k: "a\b" = sz "c:\d\")", R"(HKCU\k: "\"" = sz ""\x")"}},
    {"brackets in key names",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\a]]\n[HKEY_LOCAL_MACHINE\\[b\\]c[]\n\"v\"=dword:1\n",
     {R"(HKLM\a])", R"(HKLM\[b)", R"(HKLM\[b\]c[)", R"(HKLM\[b\]c[: "v" = dword 1)"}},
    {"the unnamed value both ways, dwords in short forms",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\u]\n@=dword:F\n\"\"=DWORD:ffffFFFF\n\"@\"=dword:0\n",
     {R"(HKLM\u)", R"(HKLM\u: @ = dword 4294967295)", R"(HKLM\u: "@" = dword 0)"}},
    {"raw values of any type, continued",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\r]\n\"a\"=hex(3):01\n\"b\"=hex(0):\n\"c\"=hex(ffffffff):ff,\\\n\t00\n"
     "\"d\"=hex(2):25,00,41,00\n",
     {R"(HKLM\r)", R"(HKLM\r: "a" = raw(3) 01)", R"(HKLM\r: "b" = raw(0) )", R"(HKLM\r: "c" = raw(4294967295) ff00)",
      R"(HKLM\r: "d" = raw(2) 25004100)"}},
    {"blanks and marks that belong to names",
     "\xEF\xBB\xBFREGEDIT4\n[HKEY_LOCAL_MACHINE\\ k \\\t]\n\" v \"=\" \xEF\xBB\xBF \"\n",
     {R"(HKLM\ k )", "HKLM\\ k \\\t", QString::fromUtf16(u"HKLM\\ k \\\t: \" v \" = sz \" \ufeff \"")}},
    {"comments before keys, values and roots, and at the end",
     "REGEDIT4\n;top\n[HKEY_LOCAL_MACHINE]\n\t; \"v\"=dword:1\n\"v\"=dword:2\n; [HKEY_LOCAL_MACHINE\\x]\n"
     "[HKEY_LOCAL_MACHINE\\k]\n;\n\n; \xC3\xBC \n",
     {R"(HKLM: "v" = dword 2)", R"(HKLM\k)"}},
};

class RegistryTextRoundTrip : public ::testing::TestWithParam<TextCase> {};

TEST_P(RegistryTextRoundTrip, RewriteKeepsWhatWasRead)
{
    const TextCase& c = GetParam();
    const RegistryParseResult read = ParseRegistryText(c.File);
    // A hand-written file must read completely before its tree is compared.
    EXPECT_TRUE(read.UnparsableLines.isEmpty());
    EXPECT_EQ(Describe(read.Tree), c.Expected);
    // The tree that was read must then survive a write and read of its own.
    ExpectSameAfterWriteAndRead(read.Tree);
}

INSTANTIATE_TEST_SUITE_P(HandWrittenFiles, RegistryTextRoundTrip, ::testing::ValuesIn(TextCases));

// The same through the store and its readers, as the program sees it.
TEST_F(RegistryFileTest, StringWithAZeroKeepsItsTypeAndLengthThroughARewrite)
{
    // The quoted string holds a raw zero byte, which Bytes keeps.
    WriteBytes(StorePath(), Bytes("REGEDIT4\n[HKEY_CURRENT_USER\\k]\n\"a\"=\"x\0y\"\n"));
    RegistryStore store(StorePath());
    // The write rewrites the whole file, including the value "a" read from it.
    store.WriteDWord(HKCU, u"other", QStringLiteral("n"), 1);
    // A string with a zero is written as hex(1): the bytes of x, zero and y plus the closing zero,
    // not as a quoted string.
    ASSERT_NE(ReadBytes(StorePath()).indexOf("hex(1):78,00,79,00"), -1);

    RegistryStore reread(StorePath());
    // A second store reads the rewritten file as the program would on its next start.
    reread.Reload();
    EXPECT_TRUE(reread.UnparsableLines().isEmpty());
    const RegistryRead<QString> read = reread.Tree().ReadString(HKCU, u"k", u"a");
    EXPECT_EQ(read.Status, RegistryStatus::Found);
    // Reading back gives type and length unchanged: three characters, the zero in the middle.
    EXPECT_EQ(read.Value, Text(u"x\0y"));
    // Equality with the writing store's tree shows the key "other" was kept as well.
    EXPECT_TRUE(reread.Tree() == store.Tree());
}

} // namespace
