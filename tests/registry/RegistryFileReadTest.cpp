// Hand-written store files and what the store makes of them: exact keys,
// values and spellings, and which lines it had to skip.

#include "RegistryTestSupport.h"

#include <QDir>

namespace {

struct ReadCase {
    const char* Title;
    QByteArray File;
    QStringList Expected; // see Describe
    QList<int> Unparsable;
};

// Text with zero bytes inside.
template <std::size_t N>
QByteArray Bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.Title;
}

const ReadCase ReadCases[] = {
    {"typed values",
     "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick]\n\"UserName\"=\"Ann\"\n\"Level\"=dword:0000000f\n"
     "@=\"default text\"\n\n",
     {R"(HKLM\Software)", R"(HKLM\Software\Brightmoor)", R"(HKLM\Software\Brightmoor\Zarnpick)",
      R"(HKLM\Software\Brightmoor\Zarnpick: "UserName" = sz "Ann")",
      R"(HKLM\Software\Brightmoor\Zarnpick: "Level" = dword 15)",
      R"(HKLM\Software\Brightmoor\Zarnpick: @ = sz "default text")"},
     {}},
    {"escapes in names and strings; other backslashes kept",
     R"(REGEDIT4
[HKEY_LOCAL_MACHINE\A]
"Path"="C:\\Maps\\World"
"Quote"="say \"hi\""
"Na\"me\\"="x"
"Loose"="C:\Program Files\"
"Loose2"="a\b\\"
"Empty"=""
)",
     {R"(HKLM\A)", R"(HKLM\A: "Path" = sz "C:\Maps\World")", R"(HKLM\A: "Quote" = sz "say "hi"")",
      R"(HKLM\A: "Na"me\" = sz "x")", R"(HKLM\A: "Loose2" = sz "a\b\")", R"(HKLM\A: "Empty" = sz "")"},
     {6}}, // "C:\Program Files\" ends in an escaped quote: never closed
    {"names ignore case and keep their first spelling",
     R"(REGEDIT4
[HKEY_LOCAL_MACHINE\Software\Zarn]
"UserName"="first"
[hkey_local_machine\SOFTWARE\zarn\Forms]
[HKEY_LOCAL_MACHINE\software\ZARN]
"USERNAME"="second"
"username"=dword:00000002
)",
     {R"(HKLM\Software)", R"(HKLM\Software\Zarn)", R"(HKLM\Software\Zarn: "UserName" = dword 2)",
      R"(HKLM\Software\Zarn\Forms)"},
     {}},
    {"empty keys, also implied parents",
     "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\n[HKEY_LOCAL_MACHINE\\A\\B\\C]\n\n[HKEY_CURRENT_USER\\D]\n",
     {R"(HKCU\D)", R"(HKLM\A)", R"(HKLM\A\B)", R"(HKLM\A\B\C)"}, // roots in their fixed order
     {}},
    {"unnamed value as @ or \"\", values on a root",
     R"(REGEDIT4
[HKEY_CURRENT_USER]
@="one"
""="two"
"@"=dword:00000001
)",
     {R"(HKCU: @ = sz "two")", R"(HKCU: "@" = dword 1)"},
     {}},
    {"dword digits in either case, short and full width",
     R"(REGEDIT4
[HKEY_LOCAL_MACHINE\N]
"a"=dword:0000000F
"b"=DWORD:ff
"c"=dword:FFFFFFFF
"d"=dword:0
"e"=dword:7fffFFFF
)",
     {R"(HKLM\N)", R"(HKLM\N: "a" = dword 15)", R"(HKLM\N: "b" = dword 255)", R"(HKLM\N: "c" = dword 4294967295)",
      R"(HKLM\N: "d" = dword 0)", R"(HKLM\N: "e" = dword 2147483647)"},
     {}},
    {"CR LF line ends, mixed with LF",
     "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\W]\r\n\"a\"=\"x\"\r\n\"b\"=dword:00000001\n[HKEY_LOCAL_MACHINE\\W\\V]\r\n",
     {R"(HKLM\W)", R"(HKLM\W: "a" = sz "x")", R"(HKLM\W: "b" = dword 1)", R"(HKLM\W\V)"},
     {}},
    {"raw values, continued hex lines",
     R"(REGEDIT4
[HKEY_LOCAL_MACHINE\R]
"bin"=hex:01,ff,A0
"none"=hex:
"exp"=hex(2):25,00
"multi"=hex(7):61,00,\
  62,00,\
  00,00
"big"=hex(b):01,02
)",
     {R"(HKLM\R)", R"(HKLM\R: "bin" = raw(3) 01ffa0)", R"(HKLM\R: "none" = raw(3) )", R"(HKLM\R: "exp" = raw(2) 2500)",
      R"(HKLM\R: "multi" = raw(7) 610062000000)", R"(HKLM\R: "big" = raw(11) 0102)"},
     {}},
    {"blank lines, comments, blanks around = and around lines, byte-order mark",
     "\xEF\xBB\xBFREGEDIT4\n; settings of Zarnpick\n\n  [HKEY_LOCAL_MACHINE\\S]  \n\t\"a\" = \"x\" \n@\t=\tdword:00000003\n\n",
     {R"(HKLM\S)", R"(HKLM\S: "a" = sz "x")", R"(HKLM\S: @ = dword 3)"},
     {}},
    {"UTF-8 names and text, key names with blanks",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Current Version\\Z\xC3\xBCrich]\n\"Stra\xC3\x9F" "e\"=\"\xE2\x82\xAC 5\"\n",
     {R"(HKLM\Current Version)", QString::fromUtf8("HKLM\\Current Version\\Z\xC3\xBCrich"),
      QString::fromUtf8("HKLM\\Current Version\\Z\xC3\xBCrich: \"Stra\xC3\x9F" "e\" = sz \"\xE2\x82\xAC 5\"")},
     {}},
    {"keys as deep as they may be",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE" + QByteArray("\\k").repeated(RegistryTree::MaxDepth) + "]\n\"a\"=\"x\"\n",
     [] {
         QStringList keys;
         QString path = QStringLiteral("HKLM");
         for (qsizetype depth = 0; depth < RegistryTree::MaxDepth; ++depth)
             keys << (path += QStringLiteral("\\k"));
         return keys << path + QStringLiteral(": \"a\" = sz \"x\"");
     }(),
     {}},
    {"empty file", "", {}, {}},
};

class RegistryFileRead : public RegistryFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(RegistryFileRead, GivesExactlyTheValuesWritten)
{
    const ReadCase& c = GetParam();
    WriteBytes(StorePath(), c.File);
    RegistryStore store(StorePath());
    store.Reload();
    EXPECT_EQ(Describe(store.Tree()), c.Expected);
    EXPECT_EQ(store.UnparsableLines(), c.Unparsable);
    EXPECT_EQ(ReadBytes(StorePath()), c.File) << "a read never changes the file";
}

INSTANTIATE_TEST_SUITE_P(HandWrittenFiles, RegistryFileRead, ::testing::ValuesIn(ReadCases));

const ReadCase CorruptCases[] = {
    {"missing header",
     "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"x\"\n",
     {R"(HKLM\A)", R"(HKLM\A: "a" = sz "x")"},
     {1}},
    {"cut inside a string",
     "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"x\"\n\"b\"=\"unfinish",
     {R"(HKLM\A)", R"(HKLM\A: "a" = sz "x")"},
     {5}},
    {"cut inside a name",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=dword:00000001\n\"b",
     {R"(HKLM\A)", R"(HKLM\A: "a" = dword 1)"},
     {4}},
    {"cut inside a header",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=dword:00000001\n\n[HKEY_LOCAL_MACH",
     {R"(HKLM\A)", R"(HKLM\A: "a" = dword 1)"},
     {5}},
    {"cut after a continued hex line",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"x\"\n\"b\"=hex:01,02,\\\n",
     {R"(HKLM\A)", R"(HKLM\A: "a" = sz "x")"},
     {4}},
    {"garbage between good lines keeps the key going",
     Bytes("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"x\"\n@@@ ###\n\x01\x02\x00\x03\n\"b\"=\"y\"\n"),
     {R"(HKLM\A)", R"(HKLM\A: "a" = sz "x")", R"(HKLM\A: "b" = sz "y")"},
     {4, 5}},
    {"values under an unknown root or a broken header belong nowhere",
     R"(REGEDIT4
[HKEY_NOWHERE\X]
"lost"="1"
[HKEY_LOCAL_MACHINE\A\\B]
"lost"="2"
[HKEY_LOCAL_MACHINE\B]
"kept"="3"
[]
[HKEY_LOCAL_MACHINE\C
"lost"="4"
)",
     {R"(HKLM\B)", R"(HKLM\B: "kept" = sz "3")"},
     {2, 3, 4, 5, 8, 9, 10}},
    {"a first line that is neither header nor entry, reported once",
     "@@@\n[HKEY_LOCAL_MACHINE\\A]\n",
     {R"(HKLM\A)"},
     {1}},
    {"hex data that breaks off leaves the next lines alone",
     R"(REGEDIT4
[HKEY_LOCAL_MACHINE\A]
"a"=hex:01,02,\
"b"="kept"
"c"=hex:03,\
; a comment
"d"=hex:04,\
[HKEY_LOCAL_MACHINE\B]
"e"=dword:00000001
)",
     {R"(HKLM\A)", R"(HKLM\A: "b" = sz "kept")", R"(HKLM\B)", R"(HKLM\B: "e" = dword 1)"},
     {3, 5, 7}},
    {"values before any key",
     "REGEDIT4\n\"a\"=\"x\"\n[HKEY_LOCAL_MACHINE\\A]\n",
     {R"(HKLM\A)"},
     {2}},
    {"malformed data",
     R"(REGEDIT4
[HKEY_LOCAL_MACHINE\A]
"d9"=dword:000000001
"d0x"=dword:0x10
"dneg"=dword:-1
"dnone"=dword:
"hex3"=hex:123
"hexgap"=hex:01,,02
"hextype"=hex(zz):01
"tail"="x" y
"noeq" "x"
"word"=yes
"ok"=dword:00000010
)",
     {R"(HKLM\A)", R"(HKLM\A: "ok" = dword 16)"},
     {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    {"a line that is not UTF-8",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"latin\"=\"Z\xFCrich\"\n\"utf\"=\"Z\xC3\xBCrich\"\n",
     {R"(HKLM\A)", QString::fromUtf8("HKLM\\A: \"utf\" = sz \"Z\xC3\xBCrich\"")},
     {3}},
    {"a header that is not UTF-8 ends the key before it: its values are not that key's",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick]\n\"UserName\"=\"alice\"\n"
     "[HKEY_LOCAL_MACHINE\\Software\\Other Program\\Caf\xe9]\n\"UserName\"=\"bob\"\n"
     "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"x\"\n"
     " \t[HKEY_LOCAL_MACHINE\\\xff]\n; about b\n\"b\"=\"y\"\n",
     {R"(HKLM\Software)", R"(HKLM\Software\Brightmoor)", R"(HKLM\Software\Brightmoor\Zarnpick)",
      R"(HKLM\Software\Brightmoor\Zarnpick: "UserName" = sz "alice")", R"(HKLM\A)", R"(HKLM\A: "a" = sz "x")"},
     {4, 5, 8, 10}},
    {"a header deeper than 32 keys",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE" + QByteArray("\\k").repeated(33) + "]\n\"a\"=\"x\"\n",
     {},
     {2, 3}},
    {"a header too deep to keep",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE" + QByteArray("\\k").repeated(RegistryTree::MaxDepth + 1) + "]\n\"a\"=\"x\"\n"
         "[HKEY_LOCAL_MACHINE\\ok]\n",
     {R"(HKLM\ok)"},
     {2, 3}},
    // Nothing is wrong with the lines, but a rewrite keeps only the later
    // data: the earlier is kept in the backup.
    {"a value given twice with different data",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"first\"\n[HKEY_LOCAL_MACHINE\\a]\n\"A\"=\"second\"\n",
     {R"(HKLM\A)", R"(HKLM\A: "a" = sz "second")"},
     {}},
};

class RegistryCorruptRead : public RegistryFileRead {};

TEST_P(RegistryCorruptRead, KeepsEveryLineThatParses)
{
    const ReadCase& c = GetParam();
    WriteBytes(StorePath(), c.File);
    RegistryStore store(StorePath());
    EXPECT_NO_THROW(store.Reload());
    EXPECT_EQ(Describe(store.Tree()), c.Expected);
    EXPECT_EQ(store.UnparsableLines(), c.Unparsable);
    EXPECT_EQ(ReadBytes(StorePath()), c.File);
    EXPECT_FALSE(QFile::exists(store.BackupPath())) << "only a rewrite makes a backup";
}

TEST_P(RegistryCorruptRead, FirstRewriteBacksUpTheOriginalAndKeepsWhatParsed)
{
    const ReadCase& c = GetParam();
    WriteBytes(StorePath(), c.File);
    RegistryStore store(StorePath());
    store.WriteString(RegistryRoot::CurrentUser, u"Added", QStringLiteral("v"), QStringLiteral("new"));

    EXPECT_EQ(ReadBytes(store.BackupPath()), c.File);
    const QStringList expected = QStringList{R"(HKCU\Added)", R"(HKCU\Added: "v" = sz "new")"} + c.Expected;
    RegistryStore reread(StorePath());
    reread.Reload();
    EXPECT_EQ(Describe(reread.Tree()), expected);
    EXPECT_TRUE(reread.UnparsableLines().isEmpty());

    // The rewritten file is clean: a later write leaves the backup alone.
    WriteBytes(store.BackupPath(), "older backup");
    store.WriteDWord(RegistryRoot::CurrentUser, u"Added", QStringLiteral("w"), 1);
    EXPECT_EQ(ReadBytes(store.BackupPath()), "older backup");
    EXPECT_FALSE(QFile::exists(store.BackupPath() + QStringLiteral(".1")));
}

TEST_F(RegistryFileTest, ABackupIsNeverReplacedByAnother)
{
    RegistryStore store(StorePath());
    const auto damageAndWrite = [&](const QByteArray& file) {
        WriteBytes(StorePath(), file);
        store.WriteDWord(RegistryRoot::CurrentUser, u"Added", QStringLiteral("w"), 1);
    };
    const QByteArray first = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"x\"\n@@@ first\n";
    const QByteArray second = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"x\"\n@@@ second\n";
    damageAndWrite(first);
    damageAndWrite(second);
    damageAndWrite(second); // the same original again: its backup serves
    EXPECT_EQ(ReadBytes(store.BackupPath()), first);
    EXPECT_EQ(ReadBytes(store.BackupPath() + QStringLiteral(".1")), second);
    EXPECT_FALSE(QFile::exists(store.BackupPath() + QStringLiteral(".2")));

    // Whatever stands in the way is passed over, not written over.
    ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("registry.reg.bak.2")));
    const QByteArray third = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"x\"\n@@@ third\n";
    damageAndWrite(third);
    EXPECT_EQ(ReadBytes(store.BackupPath() + QStringLiteral(".3")), third);
    EXPECT_EQ(store.Tree().ReadString(RegistryRoot::LocalMachine, u"A", u"a").Value, QStringLiteral("x"));
}

INSTANTIATE_TEST_SUITE_P(DamagedFiles, RegistryCorruptRead, ::testing::ValuesIn(CorruptCases));

} // namespace
