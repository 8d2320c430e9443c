// Writes through the store and the exact file they leave behind.

#include "RegistryTestSupport.h"

#include "registry/RegistryError.h"

#include <QDir>
#include <functional>

namespace {

constexpr RegistryRoot HKLM = RegistryRoot::LocalMachine;
constexpr RegistryRoot HKCU = RegistryRoot::CurrentUser;

// One parameterized case: the writes run on a fresh store over Before, and After is the exact text
// expected on disk; "<missing>" is what the case with no resulting file expects ReadBytes to give.
struct WriteCase {
    const char* Title;
    // An empty Before means no file is written, so an existing empty file cannot be set up this
    // way.
    QByteArray Before; // file before the writes; empty: no file
    std::function<void(RegistryStore&)> Writes;
    QByteArray After;
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.Title;
}

const WriteCase WriteCases[] = {
    {"a string creates every key of its path",
     {},
     [](RegistryStore& s) { s.WriteString(HKLM, u"Software\\Brightmoor\\Zarnpick", "UserName", "Ann"); },
     "REGEDIT4\n\n"
     "[HKEY_LOCAL_MACHINE\\Software]\n\n"
     "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor]\n\n"
     "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick]\n\"UserName\"=\"Ann\"\n\n"},
    {"dwords in eight lower-case digits",
     {},
     [](RegistryStore& s) {
         // 15 is written as 0000000f: eight lower-case hex digits, zero-padded.
         s.WriteDWord(HKLM, u"N", "Small", 15);
         s.WriteDWord(HKLM, u"N", "Zero", 0);
         // The full 32-bit range comes out as ffffffff.
         s.WriteDWord(HKLM, u"N", "Max", 0xFFFFFFFFu);
     },
     "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\N]\n\"Small\"=dword:0000000f\n\"Zero\"=dword:00000000\n\"Max\"=dword:ffffffff\n\n"},
    {"backslashes and quotes escaped in names and text",
     {},
     [](RegistryStore& s) { s.WriteString(HKLM, u"E", R"(a\"b)", R"(C:\maps\"x")"); },
     "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\E]\n\"a\\\\\\\"b\"=\"C:\\\\maps\\\\\\\"x\\\"\"\n\n"},
    {"the unnamed value as @, an empty string",
     {},
     [](RegistryStore& s) {
         // An empty value name is written as @, not as "".
         s.WriteString(HKLM, u"U", "", "default");
         s.WriteString(HKLM, u"U", "Blank", "");
     },
     "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\U]\n@=\"default\"\n\"Blank\"=\"\"\n\n"},
    {"names keep their first spelling; a value may change its type",
     {},
     [](RegistryStore& s) {
         s.WriteString(HKLM, u"Software\\Zarn", "UserName", "Ann");
         // Path and name differ only in case, so "Bob" replaces "Ann" while the first spellings
         // "Software\Zarn" and "UserName" stay.
         s.WriteString(HKLM, u"SOFTWARE\\ZARN", "USERNAME", "Bob");
         s.WriteString(HKLM, u"software\\zarn", "Level", "high");
         // "LEVEL" matches the string "Level": the value becomes dword 3 and keeps the spelling
         // "Level".
         s.WriteDWord(HKLM, u"Software\\Zarn", "LEVEL", 3);
     },
     "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n\n"
     "[HKEY_LOCAL_MACHINE\\Software\\Zarn]\n\"UserName\"=\"Bob\"\n\"Level\"=dword:00000003\n\n"},
    {"empty keys are written; leading and trailing backslashes do nothing",
     {},
     [](RegistryStore& s) {
         // The surrounding backslashes are dropped, and the implied parent Software gets a header
         // of its own.
         s.CreateKey(HKLM, u"\\Software\\Zarn\\");
         // HKCU is created second but is written before HKLM.
         s.CreateKey(HKCU, u"Other");
     },
     "REGEDIT4\n\n[HKEY_CURRENT_USER\\Other]\n\n[HKEY_LOCAL_MACHINE\\Software]\n\n[HKEY_LOCAL_MACHINE\\Software\\Zarn]\n\n"},
    {"values on a root, roots in a fixed order",
     {},
     [](RegistryStore& s) {
         // Both an empty path and a lone backslash name the root itself, whose header is the bare
         // root name.
         s.WriteDWord(HKLM, u"", "Top", 1);
         s.WriteDWord(HKCU, u"\\", "Top", 2);
     },
     "REGEDIT4\n\n[HKEY_CURRENT_USER]\n\"Top\"=dword:00000002\n\n[HKEY_LOCAL_MACHINE]\n\"Top\"=dword:00000001\n\n"},
    {"text with line breaks and control characters as hex(1); tabs stay",
     {},
     [](RegistryStore& s) {
         // Each character becomes one byte, with a 00 at the end: "a\r\nb" gives 61,0d,0a,62,00.
         s.WriteString(HKLM, u"T", "Lines", "a\r\nb");
         s.WriteString(HKLM, u"T", "Tab", "a\tb");
     },
     "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\T]\n\"Lines\"=hex(1):61,0d,0a,62,00\n\"Tab\"=\"a\tb\"\n\n"},
    {"deleting values and keys with everything below them",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"keep\"=\"1\"\n\"drop\"=\"2\"\n[HKEY_LOCAL_MACHINE\\A\\B\\C]\n\"x\"=\"3\"\n"
     "[HKEY_LOCAL_MACHINE\\A\\D]\n",
     [](RegistryStore& s) {
         // Key and value names match without regard to case; true means something was removed, so
         // the second call returns false.
         EXPECT_TRUE(s.DeleteValue(HKLM, u"a", u"DROP"));
         EXPECT_FALSE(s.DeleteValue(HKLM, u"a", u"drop"));
         EXPECT_FALSE(s.DeleteValue(HKLM, u"nowhere", u"keep"));
         // Removing A\b also removes A\B\C below it; A\B existed only as an implied parent.
         EXPECT_TRUE(s.DeleteKey(HKLM, u"A\\b"));
         EXPECT_FALSE(s.DeleteKey(HKLM, u"A\\B"));
     },
     "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"keep\"=\"1\"\n\n[HKEY_LOCAL_MACHINE\\A\\D]\n\n"},
    {"a rewrite keeps raw values, order and spelling, and writes LF line ends",
     "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\R]\r\n\"multi\"=hex(7):61,00,\\\r\n  00,00\r\n\"Bin\"=HEX:FF\r\n"
     "\"exp\"=hex(2):25,00\r\n[HKEY_LOCAL_MACHINE\\r\\Sub]\r\n",
     [](RegistryStore& s) { s.WriteDWord(HKLM, u"R", "new", 1); },
     "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\R]\n\"multi\"=hex(7):61,00,00,00\n\"Bin\"=hex:ff\n\"exp\"=hex(2):25,00\n"
     "\"new\"=dword:00000001\n\n[HKEY_LOCAL_MACHINE\\R\\Sub]\n\n"},
    {"writes that change nothing leave the file as it is",
     "REGEDIT4\n; hand-made\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:00000001\n",
     [](RegistryStore& s) {
         // The same data in another spelling, an existing key and a missing value change nothing,
         // so the file is not rewritten and keeps its comment and layout.
         s.WriteDWord(HKLM, u"a", "V", 1);
         s.CreateKey(HKLM, u"A");
         EXPECT_FALSE(s.DeleteValue(HKLM, u"A", u"missing"));
     },
     "REGEDIT4\n; hand-made\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:00000001\n"},
    {"comments stay before the key or value they precede",
     "REGEDIT4\n; Zarnpick settings, edited by hand\n\n[HKEY_LOCAL_MACHINE\\A]\n; the user's name\n\"Name\"=\"Ann\"\n"
     "\n\n  ; indented, about B \n[HKEY_LOCAL_MACHINE\\A\\B]\n\"x\"=dword:1\n\n;\n; the end\n",
     [](RegistryStore& s) { s.WriteDWord(HKLM, u"A", "New", 2); },
     "REGEDIT4\n\n; Zarnpick settings, edited by hand\n[HKEY_LOCAL_MACHINE\\A]\n; the user's name\n\"Name\"=\"Ann\"\n"
     "\"New\"=dword:00000002\n\n  ; indented, about B \n[HKEY_LOCAL_MACHINE\\A\\B]\n\"x\"=dword:00000001\n\n;\n; the end\n"},
    {"comments move with their entry and go with it",
     "REGEDIT4\n; machine\n[HKEY_LOCAL_MACHINE\\M]\n; old\n\"old\"=\"1\"\n; kept\n\"kept\"=\"2\"\n"
     "; on the root\n[HKEY_CURRENT_USER]\n; user\n[HKEY_CURRENT_USER\\U]\n; gone\n[HKEY_CURRENT_USER\\U\\Gone]\n",
     [](RegistryStore& s) {
         // The deleted value and key take their preceding comments with them; "; machine" follows
         // M after the HKCU keys.
         s.DeleteValue(HKLM, u"M", u"old");
         s.DeleteKey(HKCU, u"U\\Gone");
     },
     "REGEDIT4\n\n; on the root\n[HKEY_CURRENT_USER]\n\n; user\n[HKEY_CURRENT_USER\\U]\n\n"
     "; machine\n[HKEY_LOCAL_MACHINE\\M]\n; kept\n\"kept\"=\"2\"\n\n"},
    {"comments of a repeated key or value are joined; the same data twice needs no backup",
     "REGEDIT4\n; one\n[HKEY_LOCAL_MACHINE\\A]\n; first\n\"v\"=\"x\"\n; two\n[HKEY_LOCAL_MACHINE\\a]\n; second\n\"V\"=\"x\"\n",
     [](RegistryStore& s) { s.WriteDWord(HKLM, u"A", "w", 1); },
     "REGEDIT4\n\n; one\n; two\n[HKEY_LOCAL_MACHINE\\A]\n; first\n; second\n\"v\"=\"x\"\n\"w\"=dword:00000001\n\n"},
    {"nothing to write: no file",
     {},
     [](RegistryStore& s) {
         // Neither call changes anything, so no file is created.
         EXPECT_FALSE(s.DeleteKey(HKLM, u"A"));
         s.CreateKey(HKLM, u"");
     },
     "<missing>"},
};

class RegistryFileWrite : public RegistryFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(RegistryFileWrite, LeavesExactlyThisFile)
{
    const WriteCase& c = GetParam();
    if (!c.Before.isEmpty())
        WriteBytes(StorePath(), c.Before);
    RegistryStore store(StorePath());
    c.Writes(store);
    EXPECT_EQ(ReadBytes(StorePath()), c.After);
    // None of these files has damaged lines, so no rewrite needs a backup.
    EXPECT_FALSE(QFile::exists(store.BackupPath()));
    // The lock file must be gone after each write.
    EXPECT_FALSE(QFile::exists(store.LockPath())) << "the lock is released after each write";

    // A second store reads only what is on disk; its tree must equal the writer's in-memory tree.
    RegistryStore reread(StorePath());
    reread.Reload();
    EXPECT_EQ(Describe(reread.Tree()), Describe(store.Tree())) << "the store's own view matches the file";
    EXPECT_TRUE(reread.UnparsableLines().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Writes, RegistryFileWrite, ::testing::ValuesIn(WriteCases));

TEST_F(RegistryFileTest, WriteCreatesMissingFolders)
{
    // Folders a and b do not exist yet; the write creates them.
    RegistryStore store(FDir.filePath(QStringLiteral("a/b/registry.reg")));
    store.WriteDWord(HKLM, u"K", QStringLiteral("v"), 7);
    EXPECT_EQ(ReadBytes(store.FilePath()), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\K]\n\"v\"=dword:00000007\n\n");
}

TEST_F(RegistryFileTest, EveryValueRoundTripsThroughTheFile)
{
    RegistryStore store(StorePath());
    // The name holds a backslash, a quote, multi-byte UTF-8, a tab, the characters ;[]=@ and a
    // trailing blank; the value adds CR LF, a control character and a quote, so it is saved as
    // hex(1).
    const QString awkwardName = QString::fromUtf8("\\\"\xC3\xBC\xE2\x82\xAC\t;[x]=@ end ");
    const QString awkward = awkwardName + QStringLiteral("\r\n\x01\"");
    // All five changes go through one Modify call; the half-way case among the refused writes
    // shows that its changes stand or fall together.
    store.Modify([&](RegistryTree& tree) {
        tree.WriteString(HKLM, u"S\\Current Version\\[odd] = name;", awkwardName, awkward);
        // A value really named "@" must stay apart from the unnamed value written next.
        tree.WriteString(HKLM, u"S", QStringLiteral("@"), QStringLiteral("at"));
        tree.WriteString(HKLM, u"S", QString(), QStringLiteral("unnamed"));
        // 0x80000000 checks that the top bit of a dword survives the round trip.
        tree.WriteDWord(HKCU, u"D", QStringLiteral("n"), 0x80000000u);
        tree.CreateKey(HKCU, u"D\\Empty");
    });
    RegistryStore reread(StorePath());
    reread.Reload();
    EXPECT_TRUE(reread.UnparsableLines().isEmpty());
    // The lookup spells the path differently to check case-insensitive matching after a reread.
    EXPECT_EQ(reread.Tree().ReadString(HKLM, u"s\\current version\\[ODD] = NAME;", awkwardName).Value, awkward);
    EXPECT_EQ(reread.Tree().ReadString(HKLM, u"S", u"@").Value, QStringLiteral("at"));
    EXPECT_EQ(reread.Tree().ReadString(HKLM, u"S", u"").Value, QStringLiteral("unnamed"));
    // The value was written as "n"; reading "N" must still find it.
    EXPECT_EQ(reread.Tree().ReadDWord(HKCU, u"D", u"N").Value, 0x80000000u);
    EXPECT_TRUE(reread.Tree().KeyExists(HKCU, u"D\\Empty"));
}

// A write that must raise ERegistryError and change neither the file nor the store's view.
struct RefusedWrite {
    const char* Title;
    std::function<void(RegistryStore&)> Write;
};

void PrintTo(const RefusedWrite& c, std::ostream* os)
{
    *os << c.Title;
}

const RefusedWrite RefusedWrites[] = {
    {"key name with a line break", [](RegistryStore& s) { s.CreateKey(HKLM, u"A\\B\nC"); }},
    {"key name longer than 255", [](RegistryStore& s) { s.CreateKey(HKLM, QString(256, u'k')); }},
    {"path deeper than the bound (32 keys)",
     [](RegistryStore& s) { s.CreateKey(HKLM, QStringLiteral("k\\").repeated(RegistryTree::MaxDepth + 1)); }},
    {"value name with a control character", [](RegistryStore& s) { s.WriteDWord(HKLM, u"A", "x\x01", 1); }},
    // UTF-8 cannot hold an unpaired surrogate: it would come back as "?".
    {"key name with an unpaired surrogate", [](RegistryStore& s) { s.CreateKey(HKLM, u"A\\x\xd800"); }},
    {"value name with an unpaired surrogate", [](RegistryStore& s) { s.WriteDWord(HKLM, u"A", QChar(0xdc00), 1); }},
    {"string with an unpaired surrogate",
     [](RegistryStore& s) { s.WriteString(HKLM, u"A", "v", QStringLiteral("x") + QChar(0xd800)); }},
    {"deleting a root", [](RegistryStore& s) { s.DeleteKey(HKLM, u"\\"); }},
    {"a change that fails half-way",
     [](RegistryStore& s) {
         // The first change is valid, and the second fails on the CR in the key name; the check
         // that "half" is missing shows the valid change is dropped too.
         s.Modify([](RegistryTree& tree) {
             tree.WriteDWord(HKLM, u"A", QStringLiteral("half"), 1);
             tree.CreateKey(HKLM, u"bad\rname");
         });
     }},
};

class RegistryRefusedWrite : public RegistryFileTest, public ::testing::WithParamInterface<RefusedWrite> {};

TEST_P(RegistryRefusedWrite, RaisesAndLeavesTheFileAlone)
{
    // The file is well-formed, so any change to it, or a backup, would come from the refused
    // write.
    const QByteArray before = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:00000001\n\n";
    WriteBytes(StorePath(), before);
    RegistryStore store(StorePath());
    // The tree is loaded here so that the later checks see v = 1 and nothing more.
    store.Reload();
    EXPECT_THROW(GetParam().Write(store), ERegistryError);
    EXPECT_EQ(ReadBytes(StorePath()), before);
    EXPECT_FALSE(QFile::exists(store.LockPath()));
    // After the failure, the store's own view still holds the old value.
    EXPECT_EQ(store.Tree().ReadDWord(HKLM, u"A", u"v").Value, 1u);
    EXPECT_FALSE(store.Tree().ValueExists(HKLM, u"A", u"half"));
}

INSTANTIATE_TEST_SUITE_P(BadWrites, RegistryRefusedWrite, ::testing::ValuesIn(RefusedWrites));

TEST_F(RegistryFileTest, FileErrorsNameTheStoreFile)
{
    struct Case {
        const char* Title;
        QString StoreName;  // in the test folder
        QString FolderName; // made before the write
        QByteArray Content; // of the store file when not empty
        // The test substitutes %1 and %2 before comparing, so the messages hold whole paths.
        QString Message;    // %1: the store file, %2: the test folder
    };
    const Case cases[] = {
        {"folder is a file", QStringLiteral("plain/registry.reg"), QString(), {},
         QStringLiteral("Cannot create folder %2/plain for registry file %1: Not a directory")},
        {"file below a file", QStringLiteral("plain/deeper/registry.reg"), QString(), {},
         QStringLiteral("Cannot create folder %2/plain/deeper for registry file %1: Not a directory")},
        {"file is a folder", QStringLiteral("registry.reg"), QStringLiteral("registry.reg"), {},
         QStringLiteral("Registry file %1 is not used: it is not a regular file")},
    };
    // "plain" is a regular file, so creating any folder through it fails with "Not a directory".
    WriteBytes(FDir.filePath(QStringLiteral("plain")), "a file");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        const QString path = FDir.filePath(c.StoreName);
        if (!c.FolderName.isEmpty()) {
            // In the third case the store path is itself a folder, which is refused as not a
            // regular file.
            ASSERT_TRUE(QDir(FDir.path()).mkdir(c.FolderName));
        }
        if (!c.Content.isEmpty())
            WriteBytes(path, c.Content);
        RegistryStore store(path);
        try {
            store.WriteDWord(HKLM, u"A", QStringLiteral("v"), 1);
            ADD_FAILURE() << "no error";
        } catch (const ERegistryError& e) {
            // Only the start is compared, since the system's reason may follow it.
            EXPECT_TRUE(e.Message().startsWith(c.Message.arg(path, FDir.path()))) << e.Message().toStdString();
            EXPECT_FALSE(e.Message().endsWith(u' ')) << "a reason follows";
        }
        if (!c.Content.isEmpty()) {
            EXPECT_EQ(ReadBytes(path), c.Content);
        }
        if (!c.FolderName.isEmpty()) {
            // The folder made for the case is removed afterwards.
            ASSERT_TRUE(QDir(FDir.filePath(c.FolderName)).removeRecursively());
        }
    }
}

} // namespace
