#include "settings/KxReg.h"
#include "settings/uZarnController.h"
#include "FileSizeLimit.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

class KxReg : public ::testing::Test {
protected:
    void SetUp() override
    {
        reg.SetRootKey(TRootKey::HKeyLocalMachine);
        reg.SetGroup("Software");
        reg.SetCompany("Brightmoor");
        reg.SetApplication("Zarnpick");
    }
    void Store(const QByteArray& text) { WriteBytes(path, "REGEDIT4\r\n\r\n" + text); }
    QByteArray Stored() const { return ReadBytes(path).replace("\r\n", "\n"); }

    QTemporaryDir dir;
    QString path = dir.filePath("registry.reg");
    TKxReg reg{path, "Zarnpick"};
};

TEST_F(KxReg, PathFollowsTheKeyParts)
{
    TKxReg fresh(path, "Title");
    EXPECT_EQ(fresh.Path(), "");
    EXPECT_EQ(fresh.Application(), "Title");
    EXPECT_EQ(fresh.Company(), "Kx Software");
    EXPECT_EQ(reg.Path(), "\\Software\\Brightmoor\\Zarnpick\\");
    reg.SetUser("default");
    EXPECT_EQ(reg.Path(), "\\Software\\Brightmoor\\Zarnpick\\default\\");
    reg.SetUser("");
    EXPECT_EQ(reg.Path(), "\\Software\\Brightmoor\\Zarnpick\\");
    try {
        reg.SetCompany("");
        FAIL();
    } catch (const EKxRegError& e) {
        EXPECT_EQ(e.Message(), "This property may not be empty");
    }
    EXPECT_EQ(reg.Company(), "Brightmoor");
    EXPECT_EQ(reg.Path(), "\\Software\\Brightmoor\\Zarnpick\\");

    reg.SetAutoUser(true);
    EXPECT_EQ(reg.User(), "Auto");
    EXPECT_EQ(reg.Path(), "\\Software\\Brightmoor\\Zarnpick\\Auto\\");
    reg.SetUser("anna");
    EXPECT_EQ(reg.User(), "Auto");
    reg.SetAutoUser(false);
    EXPECT_EQ(reg.User(), "Auto");
}

TEST_F(KxReg, ReadsTellMissingKeyFromMissingValue)
{
    reg.SetActive(true);
    EXPECT_EQ(reg.ReadString("", "UserName", "default"), "default"); // no file at all
    reg.SetActive(false);

    Store("[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick]\r\n"
          "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\Forms]\r\n"
          "\"Wrong\"=\"571x\"\r\n"
          "\"Two\"=dword:00000002\r\n"
          "\"Neg\"=dword:ffffffff\r\n"
          "\"Name\"=\"Bj\xc3\xb6rk\"\r\n");
    reg.SetActive(true);
    struct IntCase {
        const char* section;
        const char* ident;
        int fallback;
        int expected;
    };
    const IntCase ints[] = {
        {"Forms", "OptionsLeft", 571, 571}, // value missing
        {"Forms", "Wrong", 571, 571},       // stored as text
        {"Forms", "Two", 0, 2},
        {"forms", "neg", 0, -1},            // names ignore case
        {"Scales", "x.jpg", 100, 100},      // key missing
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(reg.ReadInteger(c.section, c.ident, c.fallback), c.expected) << c.ident;
    EXPECT_TRUE(reg.ReadBool("Forms", "Two", false));
    EXPECT_TRUE(reg.ReadBool("Forms", "Missing", true));
    EXPECT_EQ(reg.ReadString("", "UserName", "default"), ""); // key there, value not
    EXPECT_EQ(reg.ReadString("Forms", "Name", "x"), QStringLiteral("Björk"));
    EXPECT_EQ(reg.ReadString("Forms", "Two", "x"), "x"); // a number is no text
    EXPECT_EQ(reg.ReadString("Nowhere", "Name", "x"), "x");
    QStringList keys{"stale"};
    reg.GetKeyNames(keys);
    EXPECT_EQ(keys, QStringList{"Forms"});
    reg.SetActive(false);

    // Inactive: defaults, no writes, lists untouched.
    EXPECT_EQ(reg.ReadInteger("Forms", "Two", 7), 7);
    reg.WriteInteger("Forms", "Two", 9);
    reg.GetKeyNames(keys);
    EXPECT_EQ(keys, QStringList{"Forms"});
    reg.SetActive(true);
    EXPECT_EQ(reg.ReadInteger("Forms", "Two", 7), 2);
    reg.SetActive(false);
}

TEST_F(KxReg, WritesCreateKeysAndLandInTheFile)
{
    reg.SetUser("anna");
    reg.SetActive(true);
    reg.WriteInteger("Difficulty", "SPQ", 15);
    reg.WriteBool("Difficulty", "ClearedMaps", true);
    reg.WriteString("Forms", "Note", "a \"quoted\" C:\\path");
    reg.WriteInteger("Scales", "world.jpg", -5);
    reg.SetActive(false);
    EXPECT_EQ(Stored(), QByteArray("REGEDIT4\n\n"
                                   "[HKEY_LOCAL_MACHINE\\Software]\n\n"
                                   "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor]\n\n"
                                   "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick]\n\n"
                                   "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\anna]\n\n"
                                   "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\anna\\Difficulty]\n"
                                   "\"SPQ\"=dword:0000000f\n"
                                   "\"ClearedMaps\"=dword:00000001\n\n"
                                   "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\anna\\Forms]\n"
                                   "\"Note\"=\"a \\\"quoted\\\" C:\\\\path\"\n\n"
                                   "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\anna\\Scales]\n"
                                   "\"world.jpg\"=dword:fffffffb\n\n"));
}

TEST_F(KxReg, TextWithControlCharactersReadsBackWhole)
{
    const QString zero = QStringView(u"x\0y", 3).toString();
    const QString lines = QStringLiteral("a\r\nb\x01");
    Store("[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\Forms]\r\n"
          "\"Raw\"=hex(1):61,00,62\r\n"      // no closing zero
          "\"Latin\"=hex(1):5a,fc,00\r\n");  // not UTF-8
    reg.SetActive(true);
    reg.WriteString("Forms", "Zero", zero);
    reg.WriteString("Forms", "Lines", lines);
    reg.SetActive(false);
    reg.SetActive(true);
    EXPECT_EQ(reg.ReadString("Forms", "Zero", "default"), zero);
    EXPECT_EQ(reg.ReadString("Forms", "Lines", "default"), lines);
    EXPECT_EQ(reg.ReadString("Forms", "Raw", "default"), QStringView(u"a\0b", 3).toString());
    EXPECT_EQ(reg.ReadString("Forms", "Latin", "default"), "default"); // no text of ours
    reg.SetActive(false);
    EXPECT_TRUE(Stored().contains("\"Latin\"=hex(1):5a,fc,00\n"));
}

// Several values in one change: either every one lands in the file or none.
TEST_F(KxReg, StringsWrittenTogetherLandTogetherAndCanBeTakenBack)
{
    const QByteArray before = "REGEDIT4\n\n"
                              "[HKEY_LOCAL_MACHINE\\Software]\n\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor]\n\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick]\n"
                              "\"UserName\"=\"anna\"\n\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\anna]\n"
                              "\"(Standard)\"=\"\"\n\n";
    WriteBytes(path, before);
    reg.SetActive(true);
    // The second cannot be made (a key name with a line break): the first
    // is not kept either.
    EXPECT_THROW(reg.WriteStrings({{"", "UserName", "bob"}, {"bad\nkey", "(Standard)", ""}}), Exception);
    EXPECT_EQ(ReadBytes(path), before);

    const TKxRegUndo undo = reg.WriteStrings({{"", "UserName", "bob"}, {"bob", "(Standard)", ""}, {"", "New", "x"}});
    reg.SetActive(false);
    EXPECT_TRUE(Stored().contains("[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick]\n"
                                  "\"UserName\"=\"bob\"\n\"New\"=\"x\"\n"));
    EXPECT_TRUE(Stored().contains("[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\bob]\n\"(Standard)\"=\"\"\n"));
    reg.Undo(undo);
    EXPECT_EQ(ReadBytes(path), before);

    // Keys made from nothing go again, up to the highest one.
    QFile::remove(path);
    reg.SetActive(true);
    const TKxRegUndo fromNothing = reg.WriteStrings({{"", "UserName", "bob"}, {"bob", "(Standard)", ""}});
    reg.SetActive(false);
    reg.Undo(fromNothing);
    EXPECT_EQ(Stored(), "REGEDIT4\n\n");
}

// A bracket is one transaction: its writes read back at once, the file
// changes once at its end, and writes of others meanwhile are kept.
TEST_F(KxReg, ABracketSavesItsWritesOnceAtItsEndKeepingOthersWrites)
{
    Store("[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\Forms]\r\n\"Kept\"=dword:00000001\r\n");
    const QByteArray before = ReadBytes(path);
    reg.SetActive(true);
    for (int i = 0; i < 100; ++i)
        reg.WriteInteger("Forms", "Counter", i);
    reg.WriteString("Scales", "world.jpg", "x");
    EXPECT_EQ(reg.ReadInteger("Forms", "Counter", -1), 99);
    EXPECT_EQ(reg.ReadString("Scales", "world.jpg", ""), "x");
    EXPECT_EQ(ReadBytes(path), before);

    // Another process writes while the bracket is open.
    TKxReg other(path, "Zarnpick");
    other.SetRootKey(TRootKey::HKeyLocalMachine);
    other.SetCompany("Brightmoor");
    other.SetActive(true);
    other.WriteInteger("Forms", "Theirs", 7);
    other.SetActive(false);

    reg.SetActive(false);
    const QByteArray text = Stored();
    EXPECT_TRUE(text.contains("\"Kept\"=dword:00000001\n"));
    EXPECT_TRUE(text.contains("\"Counter\"=dword:00000063\n"));
    EXPECT_TRUE(text.contains("\"Theirs\"=dword:00000007\n"));
    EXPECT_TRUE(text.contains("\"world.jpg\"=\"x\"\n"));
}

TEST_F(KxReg, AFailedSaveAtTheBracketsEndRaisesAndLeavesTheFile)
{
    Store("[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\Forms]\r\n\"Kept\"=dword:00000001\r\n");
    const QByteArray before = ReadBytes(path);
    {
        const FileSizeLimit full(16);
        reg.SetActive(true);
        reg.WriteInteger("Forms", "New", 2);
        EXPECT_THROW(reg.SetActive(false), Exception);
    }
    EXPECT_FALSE(reg.Active());
    EXPECT_EQ(ReadBytes(path), before);
    // Nothing of the failed bracket is left to go with a later one.
    reg.SetActive(true);
    EXPECT_EQ(reg.ReadInteger("Forms", "New", -1), -1);
    reg.WriteInteger("Forms", "Later", 3);
    reg.SetActive(false);
    EXPECT_FALSE(Stored().contains("\"New\""));
    EXPECT_TRUE(Stored().contains("\"Later\"=dword:00000003\n"));
}

// A settings file that is no regular file is not used: the reads give their
// defaults, the refusal names the file, and the save says why it fails
// and leaves it alone.
TEST_F(KxReg, AStoreThatIsNoRegularFileIsNeitherReadNorWritten)
{
    ASSERT_TRUE(QDir().mkdir(path));
    const QString refusal = "Registry file " + path + " is not used: it is not a regular file";
    reg.SetActive(true);
    EXPECT_EQ(reg.StoreRefusal(), refusal);
    EXPECT_EQ(reg.ReadString("", "UserName", "default"), "default");
    reg.WriteString("", "UserName", "ann");
    try {
        reg.SetActive(false);
        ADD_FAILURE() << "saved";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), refusal);
    }
    EXPECT_FALSE(reg.Active());
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_TRUE(QDir(path).isEmpty());
}

TEST_F(KxReg, BracketsSaveInnerWritesWithTheOuterOneAndRaiseFailedSaves)
{
    {
        TRegistryBracket outer(reg);
        {
            TRegistryBracket inner(reg);
            reg.WriteInteger("Forms", "Inner", 1);
        }
        EXPECT_FALSE(QFile::exists(path));
    }
    EXPECT_TRUE(Stored().contains("\"Inner\"=dword:00000001\n"));

    // An error leaving the block still saves what was written before it.
    try {
        TRegistryBracket bracket(reg);
        reg.WriteInteger("Forms", "BeforeError", 2);
        throw Exception("stop");
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "stop");
    }
    EXPECT_TRUE(Stored().contains("\"BeforeError\"=dword:00000002\n"));

    // A save that fails at the block's end reaches the caller.
    const FileSizeLimit full(16);
    auto writeInBracket = [&] {
        TRegistryBracket bracket(reg);
        reg.WriteInteger("Forms", "Refused", 3);
    };
    EXPECT_THROW(writeInBracket(), Exception);
    EXPECT_FALSE(reg.Active());
}

// Two copies of the program on one store. A bracket saves only what its
// copy changed: a value written back as this copy knows it (read earlier,
// or as the bracket found it) is no change, so the other copy's write to
// it stands; different changes of both copies are both kept, and of two
// changes to one value the later wins.
TEST_F(KxReg, ABracketSavesOnlyWhatItsCopyChanged)
{
    Store("[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\Difficulty]\r\n"
          "\"SPQ\"=dword:0000000c\r\n\"QPL\"=dword:00000008\r\n");
    TKxReg other(path, "Zarnpick");
    other.SetRootKey(TRootKey::HKeyLocalMachine);
    other.SetCompany("Brightmoor");
    struct Read {
        int SPQ;
        int QPL;
    };
    const auto load = [](TKxReg& r) {
        TRegistryBracket bracket(r);
        return Read{r.ReadInteger("Difficulty", "SPQ", 0), r.ReadInteger("Difficulty", "QPL", 0)};
    };
    const auto save = [](TKxReg& r, int spq, int qpl) {
        TRegistryBracket bracket(r);
        r.WriteInteger("Difficulty", "SPQ", spq);
        r.WriteInteger("Difficulty", "QPL", qpl);
    };
    const auto stored = [&] {
        TKxReg reader(path, "Zarnpick");
        reader.SetRootKey(TRootKey::HKeyLocalMachine);
        reader.SetCompany("Brightmoor");
        return load(reader);
    };
    const Read mine = load(reg);
    const Read theirs = load(other);
    ASSERT_EQ(std::pair(mine.SPQ, theirs.QPL), std::pair(12, 8));

    save(reg, 5, mine.QPL);     // seconds per question set here
    save(other, theirs.SPQ, 4); // questions per level there, with an old SPQ
    EXPECT_EQ(std::pair(stored().SPQ, stored().QPL), std::pair(5, 4));

    // The same value set by both, then different values: the later wins.
    save(reg, 7, 4);
    save(other, 7, 4);
    EXPECT_EQ(stored().SPQ, 7);
    save(reg, 9, 4);
    save(other, 10, 4);
    EXPECT_EQ(stored().SPQ, 10);

    // A value written and then written back within a bracket is no change.
    {
        TRegistryBracket bracket(other);
        other.WriteInteger("Difficulty", "QPL", 30);
        EXPECT_EQ(other.ReadInteger("Difficulty", "QPL", 0), 30);
        other.WriteInteger("Difficulty", "QPL", 4);
        save(reg, 10, 6); // meanwhile
    }
    EXPECT_EQ(stored().QPL, 6);

    // A value never read by a copy counts from what its bracket found.
    {
        TRegistryBracket bracket(other);
        other.WriteInteger("Forms", "DifficultyLeft", 40); // not there: a change
        other.WriteInteger("Difficulty", "ClearedMaps", 0);
    }
    {
        TRegistryBracket bracket(reg);
        reg.WriteInteger("Forms", "DifficultyLeft", 40); // as found: no change
    }
    EXPECT_TRUE(Stored().contains("\"DifficultyLeft\"=dword:00000028\n"));
}

// The store file is read whole only when it changed since this object last
// read or wrote it; a bracket that changes nothing reads, locks and writes
// nothing more.
TEST_F(KxReg, TheFileIsReadAgainOnlyWhenItChanged)
{
    Store("[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\Forms]\r\n\"Left\"=dword:00000001\r\n");
    const auto bracket = [&](const std::function<void()>& body) {
        TRegistryBracket open(reg);
        body();
    };
    bracket([&] { EXPECT_EQ(reg.ReadInteger("Forms", "Left", 0), 1); });
    EXPECT_EQ(reg.StoreFullReads(), 1);
    bracket([&] { reg.WriteInteger("Forms", "Left", 1); }); // no change
    bracket([&] { reg.WriteInteger("Forms", "Top", 2); }); // saved, not read again
    bracket([&] { EXPECT_EQ(reg.ReadInteger("Forms", "Top", 0), 2); });
    EXPECT_EQ(reg.StoreFullReads(), 1);

    // Another writer: read once more, at the next bracket.
    TKxReg other(path, "Zarnpick");
    other.SetRootKey(TRootKey::HKeyLocalMachine);
    other.SetCompany("Brightmoor");
    bracket([&] {}); // unchanged still
    {
        TRegistryBracket open(other);
        other.WriteInteger("Forms", "Width", 3);
    }
    bracket([&] { EXPECT_EQ(reg.ReadInteger("Forms", "Width", 0), 3); });
    bracket([&] { reg.WriteInteger("Forms", "Height", 4); });
    EXPECT_EQ(reg.StoreFullReads(), 2);

    // Changed by hand, even to the same size: its time tells (file times
    // move on with the system clock's tick, a few milliseconds).
    QThread::msleep(30);
    const QByteArray text = ReadBytes(path);
    QByteArray edited = text;
    edited.replace("dword:00000003", "dword:00000009");
    ASSERT_EQ(edited.size(), text.size());
    WriteBytes(path, edited);
    bracket([&] { EXPECT_EQ(reg.ReadInteger("Forms", "Width", 0), 9); });
    EXPECT_EQ(reg.StoreFullReads(), 3);
}

TEST_F(KxReg, RootKeyChangesAtTheNextActivation)
{
    reg.SetActive(true);
    reg.SetRootKey(TRootKey::HKeyCurrentUser);
    reg.WriteInteger("", "A", 1);
    reg.SetActive(false);
    reg.SetActive(true);
    reg.WriteInteger("", "B", 2);
    reg.SetActive(false);
    const QByteArray text = Stored();
    EXPECT_TRUE(text.contains("[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick]\n\"A\"=dword:00000001"));
    EXPECT_TRUE(text.contains("[HKEY_CURRENT_USER\\Software\\Brightmoor\\Zarnpick]\n\"B\"=dword:00000002"));
}

} // namespace

namespace {

TEST(RegistryBracket, AnInnerBracketLeavesTheOuterOneOpen)
{
    QTemporaryDir dir;
    TKxReg reg(dir.filePath("r.reg"), "Zarnpick");
    {
        TRegistryBracket outer(reg);
        {
            TRegistryBracket inner(reg);
            EXPECT_TRUE(reg.Active());
        }
        EXPECT_TRUE(reg.Active());
    }
    EXPECT_FALSE(reg.Active());
}

} // namespace
