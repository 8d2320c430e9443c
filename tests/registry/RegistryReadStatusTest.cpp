// Typed reads tell a missing key, a missing value and another type apart;
// key listings and lookups ignore case.

#include "RegistryTestSupport.h"

namespace {

constexpr RegistryRoot HKLM = RegistryRoot::LocalMachine;
constexpr RegistryRoot HKCU = RegistryRoot::CurrentUser;

// One value of each form the typed reads meet; Forms and Scales are keys with no values, and the
// same path under HKEY_CURRENT_USER holds a different UserName, so the roots can be told apart.
const QByteArray Sample = R"(REGEDIT4
[HKEY_LOCAL_MACHINE\Software\Brightmoor\Zarnpick]
"UserName"="Ann"
"Count"=dword:00000005
"Bin"=hex:01,02
"Exp"=hex(2):25,50,41,54,48,25,00
"Sz"=hex(1):41,42,00,43,00
"NoEnd"=hex(1):41,42
"Latin"=hex(1):5a,fc,00
"Multi"=hex(7):41,00,00
@="unnamed"
[HKEY_LOCAL_MACHINE\Software\Brightmoor\Zarnpick\Forms]
[HKEY_LOCAL_MACHINE\Software\Brightmoor\Zarnpick\Scales]
[HKEY_CURRENT_USER\Software\Brightmoor\Zarnpick]
"UserName"="other root"
)";

const char16_t* const Key = u"Software\\Brightmoor\\Zarnpick";

enum class Kind { DWord, String };

// DWord and Text give the expected Value; cases with a status other than Found leave them at 0 or
// empty, so a failed read is also checked to return an empty value.
struct ReadCase {
    const char* Title;
    RegistryRoot Root;
    const char16_t* Path;
    const char16_t* Name;
    Kind Type;
    RegistryStatus Status;
    quint32 DWord;
    QString Text;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.Title;
}

// A value stored as binary or as a multi-string counts as WrongType for both typed reads, so the
// result depends on the stored type, not just on whether the value exists.
const ReadCase ReadCases[] = {
    {"dword", HKLM, Key, u"Count", Kind::DWord, RegistryStatus::Found, 5, ""},
    {"string", HKLM, Key, u"UserName", Kind::String, RegistryStatus::Found, 0, "Ann"},
    {"names in another case", HKLM, u"SOFTWARE\\brightmoor\\ZarnPick", u"username", Kind::String,
     RegistryStatus::Found, 0, "Ann"},
    {"absolute path with trailing backslash", HKLM, u"\\Software\\Brightmoor\\Zarnpick\\", u"Count", Kind::DWord,
     RegistryStatus::Found, 5, ""},
    {"the unnamed value", HKLM, Key, u"", Kind::String, RegistryStatus::Found, 0, "unnamed"},
    {"the same path under another root", HKCU, Key, u"UserName", Kind::String, RegistryStatus::Found, 0,
     "other root"},
    {"expandable string taken as stored", HKLM, Key, u"Exp", Kind::String, RegistryStatus::Found, 0, "%PATH%"},
    {"plain string in hex, zeros inside kept", HKLM, Key, u"Sz", Kind::String, RegistryStatus::Found, 0,
     QStringView(u"AB\0C", 4).toString()},
    {"raw string without its closing zero", HKLM, Key, u"NoEnd", Kind::String, RegistryStatus::Found, 0, "AB"},
    {"raw string not in UTF-8", HKLM, Key, u"Latin", Kind::String, RegistryStatus::WrongType, 0, ""},
    {"missing key", HKLM, u"Software\\Brightmoor\\Other", u"UserName", Kind::String, RegistryStatus::MissingKey, 0,
     ""},
    {"missing key under another root", RegistryRoot::Users, Key, u"Count", Kind::DWord, RegistryStatus::MissingKey,
     0, ""},
    {"missing value in an empty key", HKLM, u"Software\\Brightmoor\\Zarnpick\\Forms", u"OptionsLeft", Kind::DWord,
     RegistryStatus::MissingValue, 0, ""},
    {"missing string value", HKLM, Key, u"Nobody", Kind::String, RegistryStatus::MissingValue, 0, ""},
    {"string read as dword", HKLM, Key, u"UserName", Kind::DWord, RegistryStatus::WrongType, 0, ""},
    {"dword read as string", HKLM, Key, u"Count", Kind::String, RegistryStatus::WrongType, 0, ""},
    {"binary read as string", HKLM, Key, u"Bin", Kind::String, RegistryStatus::WrongType, 0, ""},
    {"binary read as dword", HKLM, Key, u"Bin", Kind::DWord, RegistryStatus::WrongType, 0, ""},
    {"multi-string read as string", HKLM, Key, u"Multi", Kind::String, RegistryStatus::WrongType, 0, ""},
};

// RegistryFileTest supplies StorePath and WriteBytes; FStore only takes the path when it is
// constructed, so the sample has to be written before Reload for the store to see it.
class RegistryTypedRead : public RegistryFileTest, public ::testing::WithParamInterface<ReadCase> {
protected:
    void SetUp() override
    {
        // The base SetUp runs before the file is written.
        RegistryFileTest::SetUp();
        WriteBytes(StorePath(), Sample);
        FStore.Reload();
        // Every sample line must parse, so a status that differs from the case comes from the
        // read, not from a dropped line.
        ASSERT_TRUE(FStore.UnparsableLines().isEmpty());
    }

    RegistryStore FStore{StorePath()};
};

TEST_P(RegistryTypedRead, ReportsStatusAndValue)
{
    const ReadCase& c = GetParam();
    const RegistryTree& tree = FStore.Tree();
    if (c.Type == Kind::DWord) {
        const RegistryRead<quint32> read = tree.ReadDWord(c.Root, c.Path, c.Name);
        EXPECT_EQ(read.Status, c.Status);
        EXPECT_EQ(read.Value, c.DWord);
    } else {
        const RegistryRead<QString> read = tree.ReadString(c.Root, c.Path, c.Name);
        EXPECT_EQ(read.Status, c.Status);
        EXPECT_EQ(read.Value, c.Text);
    }
    // A value of the wrong type still exists, so ValueExists is false only for the two missing
    // statuses, and KeyExists only for MissingKey.
    EXPECT_EQ(tree.ValueExists(c.Root, c.Path, c.Name), c.Status != RegistryStatus::MissingKey &&
                                                             c.Status != RegistryStatus::MissingValue);
    EXPECT_EQ(tree.KeyExists(c.Root, c.Path), c.Status != RegistryStatus::MissingKey);
}

INSTANTIATE_TEST_SUITE_P(Sample, RegistryTypedRead, ::testing::ValuesIn(ReadCases));

// The extra line names existing keys in another case; listing must keep the first spelling "Forms"
// and list "Deep" under it, with no second key created.
TEST_F(RegistryFileTest, ListsSubKeysAndValuesInFileOrderWithFirstSpelling)
{
    WriteBytes(StorePath(), Sample + "[HKEY_LOCAL_MACHINE\\software\\BRIGHTMOOR\\zarnpick\\forms\\Deep]\n");
    RegistryStore store(StorePath());
    store.Reload();
    const RegistryTree& tree = store.Tree();
    EXPECT_EQ(tree.SubKeyNames(HKLM, u"software\\brightmoor\\zarnpick"),
              QStringList({QStringLiteral("Forms"), QStringLiteral("Scales")}));
    // An empty path lists the root itself; a missing key gives an empty list rather than a
    // failure.
    EXPECT_EQ(tree.SubKeyNames(HKLM, u""), QStringList({QStringLiteral("Software")}));
    EXPECT_EQ(tree.SubKeyNames(HKLM, u"Software\\Brightmoor\\Zarnpick\\Forms"), QStringList({QStringLiteral("Deep")}));
    EXPECT_EQ(tree.SubKeyNames(HKLM, u"Software\\Nothing"), QStringList());
    // Value names come in file order, with the unnamed value listed as an empty string.
    EXPECT_EQ(tree.ValueNames(HKLM, Key),
              QStringList({"UserName", "Count", "Bin", "Exp", "Sz", "NoEnd", "Latin", "Multi", ""}));
    EXPECT_EQ(tree.ValueNames(HKLM, u"Software\\Brightmoor\\Zarnpick\\Scales"), QStringList());
    EXPECT_EQ(tree.ValueNames(HKLM, u"Software\\Nothing"), QStringList());
    EXPECT_TRUE(tree.KeyExists(HKLM, u""));
    // "\\" names the root itself, which exists even with nothing stored under it.
    EXPECT_TRUE(tree.KeyExists(RegistryRoot::DynData, u"\\"));
}

TEST_F(RegistryFileTest, MissingOrUnreadableFileReadsEmpty)
{
    // A missing file reloads as an empty tree with no unparsable lines.
    RegistryStore missing(StorePath());
    missing.Reload();
    EXPECT_EQ(Describe(missing.Tree()), QStringList());
    EXPECT_TRUE(missing.UnparsableLines().isEmpty());

    // A folder in place of the file cannot be read either.
    ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("registry.reg")));
    RegistryStore folder(StorePath());
    // A folder at the file's path must neither throw nor leave anything in the tree.
    EXPECT_NO_THROW(folder.Reload());
    EXPECT_EQ(Describe(folder.Tree()), QStringList());
}

TEST_F(RegistryFileTest, ReloadSeesChangesMadeByOthers)
{
    RegistryStore store(StorePath());
    // The write changes this store's tree; the file is then overwritten behind its back.
    store.WriteString(HKLM, u"A", QStringLiteral("v"), QStringLiteral("mine"));
    WriteBytes(StorePath(), "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=\"edited by hand\"\n");
    EXPECT_EQ(store.Tree().ReadString(HKLM, u"A", u"v").Value, QStringLiteral("mine")) << "until the next Reload";
    // Reload replaces the tree with the file's content, so the hand edit is seen only after it.
    store.Reload();
    EXPECT_EQ(store.Tree().ReadString(HKLM, u"A", u"v").Value, QStringLiteral("edited by hand"));
}

} // namespace
