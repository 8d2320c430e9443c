#include "FileSizeLimit.h"
#include "OtherUser.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "core/FolderLock.h"
#include "settings/uZarnController.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace {

const QByteArray kProduct = "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick]\r\n";

class Controller : public ::testing::Test {
protected:
    void SetUp() override
    {
        reg.SetRootKey(TRootKey::HKeyLocalMachine);
        reg.SetCompany("Brightmoor");
        reg.SetGroup("Software");
    }
    void Store(const QByteArray& text) { WriteBytes(regPath, "REGEDIT4\r\n\r\n" + text); }
    QString Folder() const { return programDir.path() + "/"; }
    std::unique_ptr<TZarnController> Make() { return std::make_unique<TZarnController>(reg, Folder()); }
    // Another copy of the program: its own store object on the same file.
    std::unique_ptr<TZarnController> MakeOtherCopy()
    {
        otherReg.SetRootKey(TRootKey::HKeyLocalMachine);
        otherReg.SetCompany("Brightmoor");
        otherReg.SetGroup("Software");
        return std::make_unique<TZarnController>(otherReg, Folder());
    }
    // A list file's text as the program writes it, and as a file holds it.
    static QString Lines(const QStringList& entries)
    {
        QString text;
        for (const QString& entry : entries)
            text += entry + "\r\n";
        return text;
    }
    QString FileText(const QString& name) const { return QString::fromUtf8(ReadBytes(Folder() + name)); }

    QTemporaryDir programDir;
    QTemporaryDir regDir;
    QString regPath = regDir.filePath("registry.reg");
    TKxReg reg{regPath, "Zarnpick"};
    TKxReg otherReg{regPath, "Zarnpick"};
};

TEST_F(Controller, FirstStartUsesDefaultsAndTheDefaultUser)
{
    auto c = Make();
    EXPECT_EQ(c->UserName, "default");
    EXPECT_EQ(reg.User(), "default");
    EXPECT_EQ(c->ButtonWidth, 180);
    EXPECT_EQ(c->SelColor, 0x008000);
    EXPECT_EQ(c->FaceColor, 0x00FFFF);
    EXPECT_EQ(c->ButtonFontColor, 0x000080);
    EXPECT_EQ(c->ButtonFont.family(), "Arial");
    EXPECT_EQ(c->ButtonFont.pointSize(), 14);
    EXPECT_EQ(c->MusicFileName, Folder() + "Macaren2.mid");
    EXPECT_EQ(std::tuple(c->NormalScroll, c->NormalZoom, c->MusicOn, c->SoundOn, c->ClearedMaps),
              std::tuple(false, true, true, true, false));
    EXPECT_EQ(std::pair(c->QPL, c->SPQ), std::pair(8, 12));
    EXPECT_TRUE(c->SelectedFiles.isEmpty());
    EXPECT_FALSE(QFile::exists(regPath)); // reading writes nothing
    EXPECT_FALSE(QFile::exists(Folder() + "default.hsl"));
}

// The bounds on map-set files come from the program key; a value that is
// missing, not a dword or not positive keeps its default.
TEST_F(Controller, InputLimitsComeFromTheProgramKey)
{
    const TInputLimits defaults;
    struct Case {
        QByteArray values;
        qint64 pixels;
        qint64 bytes;
    };
    const Case cases[] = {
        {"", defaults.MaxPicturePixels, defaults.MaxHotspotFileBytes},
        {"\"MaxPictureMegapixels\"=dword:00000002\r\n\"MaxHotspotFileMegabytes\"=dword:00000003\r\n", 2'000'000,
         3 * 1024 * 1024},
        {"\"MaxPictureMegapixels\"=dword:00000000\r\n\"MaxHotspotFileMegabytes\"=dword:ffffffff\r\n",
         defaults.MaxPicturePixels, defaults.MaxHotspotFileBytes},
        {"\"MaxPictureMegapixels\"=\"100\"\r\n", defaults.MaxPicturePixels, defaults.MaxHotspotFileBytes},
        {"\"MaxPictureMegapixels\"=dword:7fffffff\r\n", qint64(0x7fffffff) * 1000 * 1000, defaults.MaxHotspotFileBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.toStdString());
        Store(kProduct + c.values);
        const auto controller = Make();
        EXPECT_EQ(controller->InputLimits.MaxPicturePixels, c.pixels);
        EXPECT_EQ(controller->InputLimits.MaxHotspotFileBytes, c.bytes);
    }
}

TEST_F(Controller, ProductKeyWithoutUserNameReadsSectionsUnderIt)
{
    Store(kProduct + "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\ButtonOptions]\r\n"
                     "\"ButtonWidth\"=dword:000000c8\r\n\"FontName\"=\"DejaVu Sans\"\r\n\"FontStyle\"=dword:00000005\r\n"
                     "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\Difficulty]\r\n"
                     "\"SPQ\"=dword:00000000\r\n\"QPL\"=dword:000003e8\r\n\"ClearedMaps\"=dword:00000001\r\n"
                     "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\InterfaceOptions]\r\n");
    WriteBytes(Folder() + ".hsl", "/maps/a.hsf\r\n");
    auto c = Make();
    EXPECT_EQ(c->UserName, "");
    EXPECT_EQ(reg.Path(), "\\Software\\Brightmoor\\Zarnpick\\");
    EXPECT_EQ(c->ButtonWidth, 200);
    EXPECT_EQ(c->ButtonFont.family(), "DejaVu Sans");
    EXPECT_TRUE(c->ButtonFont.bold());
    EXPECT_TRUE(c->ButtonFont.underline());
    EXPECT_FALSE(c->ButtonFont.italic());
    EXPECT_EQ(c->SPQ, 2);  // held to the game-speed ranges
    EXPECT_EQ(c->QPL, 50);
    EXPECT_TRUE(c->ClearedMaps);
    EXPECT_EQ(c->MusicFileName, ""); // section there, value not: empty text
    EXPECT_EQ(c->SelectedFiles, QStringList{"/maps/a.hsf"});
}

// A header that is not UTF-8 (a Latin-1 name) ends the program's key: the
// other program's user below it does not become ours.
TEST_F(Controller, AnUnreadableHeaderKeepsItsValuesFromTheKeyBeforeIt)
{
    Store(kProduct + "\"UserName\"=\"alice\"\r\n" +
          "[HKEY_LOCAL_MACHINE\\Software\\Other Program\\Caf\xe9]\r\n\"UserName\"=\"bob\"\r\n");
    auto c = Make();
    EXPECT_EQ(c->UserName, "alice");
    EXPECT_EQ(reg.User(), "alice");
}

TEST_F(Controller, UserListLeavesSectionNamesOut)
{
    Store(kProduct + "\"UserName\"=\"anna\"\r\n" +
          "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\default]\r\n"
          "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\anna]\r\n"
          "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\Forms]\r\n"
          "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\Scales]\r\n"
          "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\1.0]\r\n");
    auto c = Make();
    EXPECT_EQ(c->UserName, "anna");
    EXPECT_EQ(c->GetUserList(), (QStringList{"default", "anna"}));
    EXPECT_EQ(reg.User(), "anna");
}

TEST_F(Controller, SetUserWritesTheUserAndReloadsKeepingWhatIsMissing)
{
    Store(kProduct + "\"UserName\"=\"default\"\r\n" +
          "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\default\\Difficulty]\r\n"
                     "\"SPQ\"=dword:00000014\r\n\"ClearedMaps\"=dword:00000001\r\n");
    auto c = Make();
    EXPECT_EQ(c->SPQ, 20);
    EXPECT_TRUE(c->ClearedMaps);
    c->ExcludedTargets = QStringList{"Peru"};
    c->SelectedFiles = QStringList{"/maps/x.hsf"};
    c->SetUser("bob");
    EXPECT_EQ(c->UserName, "bob");
    EXPECT_EQ(c->SPQ, 20);          // kept from memory
    EXPECT_FALSE(c->ClearedMaps);   // but this one defaults to off
    const QByteArray text = ReadBytes(regPath).replace("\r\n", "\n");
    EXPECT_TRUE(text.contains("[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick]\n\"UserName\"=\"bob\""));
    EXPECT_TRUE(text.contains("[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\bob]\n\"(Standard)\"=\"\""));
    // The held lists become bob's files at once.
    EXPECT_EQ(ReadBytes(Folder() + "bob.hsl"), "/maps/x.hsf\r\n");
    EXPECT_EQ(ReadBytes(Folder() + "bob.exl"), "Peru\r\n");

    c->SetUser("");
    EXPECT_EQ(c->UserName, "default");
}

TEST_F(Controller, UnsafeUserNamesAreRefused)
{
    auto c = Make();
    for (const char* name : {"../evil", "a/b", "a\\b", ".", "..", "Forms", "scales", "tab\there"})
        EXPECT_THROW(c->SetUser(QString::fromLatin1(name)), Exception) << name;
    EXPECT_EQ(c->UserName, "default");
    EXPECT_FALSE(QFile::exists(regPath));
    for (const char* name : {"anna", "Ann Marie", "x.y", "Ærø"})
        EXPECT_TRUE(TZarnController::IsValidUserName(QString::fromUtf8(name))) << name;

    // A stored name edited by hand is not followed.
    Store(kProduct + "\"UserName\"=\"../../etc\"\r\n");
    auto d = Make();
    EXPECT_EQ(d->UserName, "default");
}

TEST_F(Controller, ListFilesRules)
{
    // .hsl with three paths, .exl missing: both saved at once, but only
    // the missing one is written; the other already says the same.
    WriteBytes(Folder() + "default.hsl", "/m/a.hsf\r\n/m/b.hsf\n/m/c.hsf");
    auto c = Make();
    EXPECT_EQ(c->SelectedFiles, (QStringList{"/m/a.hsf", "/m/b.hsf", "/m/c.hsf"}));
    EXPECT_EQ(ReadBytes(Folder() + "default.hsl"), "/m/a.hsf\r\n/m/b.hsf\n/m/c.hsf");
    EXPECT_EQ(ReadBytes(Folder() + "default.exl"), "");
    c->SelectedFiles.removeLast();
    c->SaveMapLists();
    EXPECT_EQ(ReadBytes(Folder() + "default.hsl"), "/m/a.hsf\r\n/m/b.hsf\r\n");

    // Both missing and nothing selected: every hotspot file, nothing written.
    QFile::remove(Folder() + "default.hsl");
    QFile::remove(Folder() + "default.exl");
    c->SelectedFiles.clear();
    c->AllHsfFiles = QStringList{"/m/x.hsf", "/m/y.hsf"};
    c->LoadMapLists();
    EXPECT_EQ(c->SelectedFiles, c->AllHsfFiles);
    EXPECT_FALSE(QFile::exists(Folder() + "default.hsl"));
}

// Lists that would not change are not written: a start on a full disk
// loses nothing and does not fail.
TEST_F(Controller, AStartWritesNoListThatWouldNotChange)
{
    WriteBytes(Folder() + "default.hsl", "/m/a.hsf\n/m/b.hsf");
    WriteBytes(Folder() + "default.exl", "Peru\r\n");
    {
        const FileSizeLimit full(0);
        auto c = Make();
        EXPECT_EQ(c->SelectedFiles, (QStringList{"/m/a.hsf", "/m/b.hsf"}));
        EXPECT_EQ(c->ExcludedTargets, QStringList{"Peru"});
        c->SaveMapLists();
    }
    EXPECT_EQ(ReadBytes(Folder() + "default.hsl"), "/m/a.hsf\n/m/b.hsf");
    EXPECT_EQ(ReadBytes(Folder() + "default.exl"), "Peru\r\n");
}

// A name is refused before anything is written when "<name>.hsl" would
// pass the file system's 255 bytes; letters count in UTF-8 bytes.
TEST_F(Controller, UserNamesTooLongForTheirListFilesAreRefused)
{
    Store(kProduct + "\"UserName\"=\"anna\"\r\n");
    auto c = Make();
    c->SelectedFiles = QStringList{"/m/a.hsf"};
    const QString e = QStringLiteral("é");
    struct Case {
        const char* Name;
        QString User;
        bool Taken;
    };
    const Case cases[] = {
        {"251 plain letters", QString(251, u'a'), true},
        {"252 plain letters", QString(252, u'a'), false},
        {"300 plain letters", QString(300, u'a'), false},
        {"125 two-byte letters and a plain one", e.repeated(125) + u'a', true},
        {"126 two-byte letters", e.repeated(126), false},
        {"a lone surrogate", QString(QChar(0xD800)), false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.Name);
        c->SetUser("anna");
        const QByteArray store = ReadBytes(regPath);
        const QStringList files = QDir(Folder()).entryList(QDir::Files);
        if (t.Taken) {
            c->SetUser(t.User);
            EXPECT_EQ(c->UserName, t.User);
            EXPECT_EQ(ReadBytes(Folder() + t.User + ".hsl"), "/m/a.hsf\r\n");
            continue;
        }
        EXPECT_THROW(c->SetUser(t.User), Exception);
        EXPECT_EQ(c->UserName, "anna");
        EXPECT_EQ(reg.User(), "anna");
        EXPECT_EQ(ReadBytes(regPath), store);
        EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), files);
    }
}

// A switch that fails at any step leaves the store, the list files and the
// controller as they were.
TEST_F(Controller, AUserSwitchThatFailsChangesNothing)
{
    struct Case {
        const char* Name;
        QString Error; // what the error says, in part
        std::function<void(const QString& folder)> Break;
        rlim_t SizeLimit;
    };
    const Case cases[] = {
        {"the store cannot be written (the list files could)", regPath, [](const QString&) {}, 40},
        {"a list file cannot be written",
         "Cannot create file " + Folder() + "bob.exl: Filename refers to a directory",
         [](const QString& folder) { QDir().mkpath(folder + "bob.exl"); }, RLIM_INFINITY},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.Name);
        Store(kProduct + "\"UserName\"=\"anna\"\r\n" + kProduct.chopped(3) + "\\anna\\Difficulty]\r\n" +
              "\"SPQ\"=dword:0000000f\r\n" + kProduct.chopped(3) + "\\bob\\Difficulty]\r\n" +
              "\"SPQ\"=dword:00000005\r\n\"ClearedMaps\"=dword:00000001\r\n" + kProduct.chopped(3) +
              "\\bob\\ButtonOptions]\r\n\"ButtonWidth\"=dword:00000064\r\n");
        WriteBytes(Folder() + "anna.hsl", "/m/a.hsf\r\n");
        WriteBytes(Folder() + "anna.exl", "Peru\r\n");
        auto c = Make();
        ASSERT_EQ(c->SPQ, 15);
        t.Break(Folder());
        const QByteArray store = ReadBytes(regPath);
        {
            const FileSizeLimit full(t.SizeLimit);
            try {
                c->SetUser("bob");
                ADD_FAILURE() << "no error";
            } catch (const Exception& error) {
                EXPECT_TRUE(error.Message().contains(t.Error)) << error.Message().toStdString();
            }
        }
        EXPECT_EQ(c->UserName, "anna");
        EXPECT_EQ(reg.User(), "anna");
        EXPECT_EQ(std::tuple(c->SPQ, c->ButtonWidth, c->ClearedMaps), std::tuple(15, 180, false));
        EXPECT_EQ(c->SelectedFiles, QStringList{"/m/a.hsf"});
        EXPECT_EQ(c->ExcludedTargets, QStringList{"Peru"});
        EXPECT_EQ(ReadBytes(regPath), store);
        EXPECT_FALSE(QFile::exists(Folder() + "bob.hsl"));
        EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), (QStringList{"anna.exl", "anna.hsl"})) << "no half file";

        // Once the way is clear it goes through.
        QDir(Folder() + "bob.exl").removeRecursively();
        c->SetUser("bob");
        EXPECT_EQ(std::tuple(c->SPQ, c->ButtonWidth, c->ClearedMaps), std::tuple(5, 100, true));
        EXPECT_EQ(ReadBytes(Folder() + "bob.hsl"), "/m/a.hsf\r\n");
        QFile::remove(Folder() + "bob.hsl");
        QFile::remove(Folder() + "bob.exl");
    }
}

TEST_F(Controller, ExclusionsIgnoreCase)
{
    auto c = Make();
    c->ExcludeTarget("Peru");
    c->ExcludeTarget("PERU");
    EXPECT_EQ(c->ExcludedTargets, QStringList{"Peru"});
    EXPECT_TRUE(c->IsExcluded("peru"));
    c->IncludeTarget("pErU");
    EXPECT_TRUE(c->ExcludedTargets.isEmpty());
}

TEST_F(Controller, FolderQueries)
{
    auto c = Make();
    c->AllHsfFiles = QStringList{"/p/Maps/europe.hsf", "/p/Maps/Europe.hsf", "/p/Maps/asia.hsf", "/p/Other/x.hsf"};
    c->AllFolders = QStringList{"/p/", "/p/Maps/", "/p/Maps/Deep/Er/", "/p/Other/"};
    c->SelectedFiles = QStringList{"/p/Maps/Deep/Er/a.hsf", "/p/Maps/asia.hsf", "/p/Maps/asia.hsf"};
    EXPECT_EQ(c->HsfNamesInDir("/p/Maps/"), (QStringList{"europe", "asia"}));
    EXPECT_EQ(c->SelectedHsfInDir("/p/Maps/"), (QStringList{"asia.hsf", "asia.hsf"}));
    EXPECT_EQ(c->SelectedHsfInDir("/p/maps/"), QStringList{});
    EXPECT_EQ(c->SelectedFolders(), (QStringList{"/p/", "/p/Maps/", "/p/Maps/Deep/Er/"}));
}

// The quiz asks for every node of its tree: the answers follow every change
// of the selection, however it was made.
TEST_F(Controller, SelectedFilesInAFolderFollowTheSelection)
{
    auto c = Make();
    c->SelectedFiles = QStringList{"/p/A/one.hsf", "/p/B/two.hsf", "/p/A/three.hsf"};
    EXPECT_EQ(c->SelectedHsfInDir("/p/A/"), (QStringList{"one.hsf", "three.hsf"}));
    c->SelectedFiles[1] = "/p/A/two.hsf";
    EXPECT_EQ(c->SelectedHsfInDir("/p/A/"), (QStringList{"one.hsf", "two.hsf", "three.hsf"}));
    EXPECT_EQ(c->SelectedHsfInDir("/p/B/"), QStringList{});
    c->SelectedFiles.removeFirst();
    EXPECT_EQ(c->SelectedHsfInDir("/p/A/"), (QStringList{"two.hsf", "three.hsf"}));
    c->SelectedFiles = QStringList{"/p/B/two.hsf"};
    EXPECT_EQ(c->SelectedHsfInDir("/p/A/"), QStringList{});
    EXPECT_EQ(c->SelectedHsfInDir("/p/B/"), QStringList{"two.hsf"});
    c->SelectedFiles.clear();
    EXPECT_EQ(c->SelectedHsfInDir("/p/B/"), QStringList{});
}

// The selected folders as the settings describe them, word for word: each
// listed folder that occurs inside a selected file's folder, in the order
// met, once whatever its letter case.
QStringList SelectedFoldersByTheRule(const QStringList& files, const QStringList& listed)
{
    QStringList folders;
    for (const QString& file : files) {
        const QString folder = file.left(file.lastIndexOf(u'/') + 1);
        for (const QString& entry : listed)
            if (folder.contains(entry, Qt::CaseSensitive) &&
                std::none_of(folders.begin(), folders.end(),
                             [&](const QString& held) { return held.compare(entry, Qt::CaseInsensitive) == 0; }))
                folders.push_back(entry);
    }
    return folders;
}

TEST_F(Controller, SelectedFoldersKeepTheRuleForEveryShapeOfFolder)
{
    auto c = Make();
    const QStringList parts{"p", "P", "Maps", "maps", "Deep", "Er", "x y", "\u00c9t\u00e9", "\u00e9t\u00e9"};
    // Beside the scan's folders, shapes it never makes: no slashes, one
    // slash missing, the empty text.
    const QStringList odd{"", "/", "p", "Maps/", "/p", "ps/De", "//"};
    std::mt19937 random(11);
    const auto folder = [&] {
        QString path = "/";
        for (int depth = static_cast<int>(random() % 4); depth >= 0; --depth)
            path += parts[random() % parts.size()] + "/";
        return path;
    };
    for (int round = 0; round < 300; ++round) {
        c->AllFolders.clear();
        c->SelectedFiles.clear();
        for (int i = static_cast<int>(random() % 12); i > 0; --i)
            c->AllFolders << (random() % 6 == 0 ? odd[random() % odd.size()] : folder());
        for (int i = static_cast<int>(random() % 8); i > 0; --i)
            c->SelectedFiles << folder() + "f.hsf";
        EXPECT_EQ(c->SelectedFolders(), SelectedFoldersByTheRule(c->SelectedFiles, c->AllFolders))
            << c->AllFolders.join(' ').toStdString() << " | " << c->SelectedFiles.join(' ').toStdString();
    }
}

TEST_F(Controller, AnEarlierResultOutlivesTheNextQuery)
{
    // Callers keep a result while they ask again for another folder, as the
    // tree fill does; the first answer must not change under them.
    auto c = Make();
    c->AllHsfFiles = QStringList{"/p/A/one.hsf", "/p/B/two.hsf"};
    c->SelectedFiles = QStringList{"/p/A/one.hsf", "/p/B/two.hsf"};
    const auto& namesInA = c->HsfNamesInDir("/p/A/");
    const auto& selectedInA = c->SelectedHsfInDir("/p/A/");
    c->HsfNamesInDir("/p/B/");
    c->SelectedHsfInDir("/p/B/");
    EXPECT_EQ(namesInA, QStringList{"one"});
    EXPECT_EQ(selectedInA, QStringList{"one.hsf"});
}

// The first start names its user when it creates the product key, so the
// second start reads what the first one stored, and the same list files.
TEST_F(Controller, TheSecondStartReadsTheFirstStartsSettings)
{
    auto first = Make();
    first->QPL = 20;
    first->SelectedFiles = QStringList{"/maps/a.hsf"};
    first->ExcludedTargets = QStringList{"Peru"};
    first->SaveDifficulty();
    first->SaveMapLists();
    EXPECT_TRUE(ReadBytes(regPath).contains("[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick]\n"
                                            "\"UserName\"=\"default\"\n"));
    auto second = Make();
    EXPECT_EQ(second->UserName, "default");
    EXPECT_EQ(second->QPL, 20);
    EXPECT_EQ(second->SelectedFiles, QStringList{"/maps/a.hsf"});
    EXPECT_EQ(second->ExcludedTargets, QStringList{"Peru"});
    EXPECT_FALSE(QFile::exists(Folder() + ".hsl"));

    // Reading alone creates nothing.
    QFile::remove(regPath);
    Make();
    EXPECT_FALSE(QFile::exists(regPath));
}

// A store made before, whose product key has no "UserName", goes on
// without a user: its settings stay where they are and no name is added.
TEST_F(Controller, AProductKeyWithoutUserNameStaysWithoutOne)
{
    Store(kProduct + kProduct.chopped(3) + "\\Difficulty]\r\n\"QPL\"=dword:00000014\r\n");
    auto c = Make();
    EXPECT_EQ(c->UserName, "");
    EXPECT_EQ(c->QPL, 20);
    c->SPQ = 5;
    c->SaveDifficulty();
    EXPECT_FALSE(ReadBytes(regPath).contains("UserName"));
    auto d = Make();
    EXPECT_EQ(std::pair(d->SPQ, d->QPL), std::pair(5, 20));
}

// The settings file is deleted while a copy runs: the save that makes it
// again names this copy's user, whichever way the copy came to it, so the
// next start is that user and reads what was just saved.
TEST_F(Controller, ASettingsFileMadeAgainNamesTheUserOfTheCopyThatSaves)
{
    struct Case {
        const char* Name;
        QByteArray Store; // before the start; empty: no file
        std::function<void(TZarnController&)> Switch;
        QString User; // of the copy that saves, and of the next start
    };
    const QByteArray ann = kProduct + "\"UserName\"=\"ann\"\r\n";
    const Case cases[] = {
        {"started as ann", ann, [](TZarnController&) {}, "ann"},
        {"first start, then bob chosen", "", [](TZarnController& c) { c.SetUser("bob"); }, "bob"},
        {"ann, then bob, then default chosen", ann,
         [](TZarnController& c) {
             c.SetUser("bob");
             c.SetUser("");
         },
         "default"},
        {"ann, and a switch to bob that fails", ann,
         [this](TZarnController& c) {
             c.SelectedFiles = QStringList{"/m/a.hsf"}; // so the switch writes bob's lists
             QDir().mkpath(Folder() + "bob.exl");
             EXPECT_THROW(c.SetUser("bob"), Exception);
             QDir(Folder() + "bob.exl").removeRecursively();
         },
         "ann"},
        {"a product key without a user", kProduct, [](TZarnController&) {}, ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.Name);
        QFile::remove(regPath);
        if (!t.Store.isEmpty())
            Store(t.Store);
        auto c = Make();
        t.Switch(*c);
        ASSERT_EQ(c->UserName, t.User);
        QFile::remove(regPath);
        c->QPL = 21;
        c->SaveDifficulty();
        const auto next = Make();
        EXPECT_EQ(next->UserName, t.User);
        EXPECT_EQ(next->QPL, 21);
    }
}

// Two copies of the program: each option dialog saves all its values, yet
// a value a copy did not change does not undo the other copy's change.
TEST_F(Controller, TwoCopiesKeepEachOthersDifferentOptions)
{
    auto a = Make();
    TKxReg otherCopy{regPath, "Zarnpick"};
    otherCopy.SetRootKey(TRootKey::HKeyLocalMachine);
    otherCopy.SetCompany("Brightmoor");
    auto b = std::make_unique<TZarnController>(otherCopy, Folder());
    a->SPQ = 5;
    a->SaveDifficulty();
    b->QPL = 4;
    b->SaveDifficulty();

    a->SoundOn = false;
    a->SaveInterfaceOptions();
    b->NormalScroll = true;
    b->SaveInterfaceOptions();

    a->ButtonWidth = 150;
    a->SaveButtonOptions();
    b->FaceColor = 0x123456;
    b->SaveButtonOptions();

    auto c = Make();
    EXPECT_EQ(std::pair(c->SPQ, c->QPL), std::pair(5, 4));
    EXPECT_EQ(std::pair(c->SoundOn, c->NormalScroll), std::pair(false, true));
    EXPECT_EQ(std::pair(c->ButtonWidth, c->FaceColor), std::pair(150, TColor(0x123456)));
}

// Showing the selected-hotspots dialog reads the list files and writes
// them back: it waits while another copy holds the lock to save its own, and
// reads what that copy saved, instead of writing the files as they were
// over it.
TEST_F(Controller, ReadingTheListFilesWaitsForAnotherCopysSave)
{
    WriteBytes(Folder() + "default.hsl", "/m/a.hsf\r\n");
    WriteBytes(Folder() + "default.exl", "Peru\r\n");
    auto c = Make();
    std::promise<void> locked;
    std::thread otherCopy([&] {
        const FolderLock lock(programDir.path(), 10000);
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        WriteBytes(Folder() + "default.exl", "Peru\r\nChile\r\n");
    });
    locked.get_future().wait();
    c->LoadMapLists();
    otherCopy.join();
    EXPECT_EQ(c->ExcludedTargets, (QStringList{"Peru", "Chile"}));
    EXPECT_EQ(ReadBytes(Folder() + "default.exl"), "Peru\r\nChile\r\n");
}

// A selection file that is empty (OK pressed with nothing ticked) or missing
// stands for every hotspot file: the dialog shows them all, and two copies
// merging their changes start from all of them, so neither copy's unticks
// count as the other's additions. A copy that finds the file emptied when
// it saves reads it the same way; a copy that saves with nothing ticked
// writes an empty file, whatever the other copy did.
TEST_F(Controller, TwoCopiesKeepEachOthersChoicesWhenTheSelectionStandsForEveryFile)
{
    const QString a = "/m/a.hsf", b = "/m/b.hsf", c = "/m/c.hsf", d = "/m/d.hsf";
    const QStringList all{a, b, c, d};
    using Change = std::function<void(QStringList&)>;
    const auto untick = [](const QString& file) { return Change([file](QStringList& l) { l.removeAll(file); }); };
    const Change tickAll = [&](QStringList& l) { l = all; };
    const Change untickAll = [](QStringList& l) { l.clear(); };
    struct Case {
        const char* Name;
        std::optional<QStringList> Filed; // the selection file at the start; nothing: missing
        Change First, Second;             // each copy's change in its dialog, saved in turn
        QStringList Saved;                // the selection file at the end
    };
    const Case cases[] = {
        {"empty file, each copy unticks a file", QStringList(), untick(b), untick(c), {a, d}},
        {"missing file, each copy unticks a file", std::nullopt, untick(b), untick(c), {a, d}},
        {"one copy unticks all, the other a file", all, untickAll, untick(c), {a, b, d}},
        {"both untick all", QStringList{a, b, c}, untickAll, untickAll, {}},
        {"one copy ticks all, the other unticks all", QStringList{a, b, c}, tickAll, untickAll, {}},
    };
    const QString file = Folder() + "default.hsl";
    for (const Case& t : cases) {
        SCOPED_TRACE(t.Name);
        QFile::remove(file);
        if (t.Filed)
            WriteBytes(file, Lines(*t.Filed).toUtf8());
        auto first = Make();
        auto second = MakeOtherCopy();
        for (TZarnController* copy : {first.get(), second.get()}) {
            // The scan at the start, then the dialog's showing.
            copy->AllHsfFiles = all;
            copy->LoadMapLists();
            ASSERT_EQ(copy->SelectedFiles, t.Filed && !t.Filed->isEmpty() ? *t.Filed : all);
        }
        t.First(first->SelectedFiles);
        first->SaveMapLists();
        t.Second(second->SelectedFiles);
        second->SaveMapLists();
        EXPECT_EQ(FileText("default.hsl"), Lines(t.Saved));
    }
}

// A copy switching to a user without list files saves the lists it carries
// over as that user's. Another copy, already that user, that presses OK
// meanwhile waits for the switch to end, instead of having its save put
// over by the switch's files.
TEST_F(Controller, AUserSwitchKeepsASaveOfAnotherCopyOfThatUser)
{
    const QStringList all{"/m/a.hsf", "/m/b.hsf", "/m/c.hsf"};
    Store(kProduct + "\"UserName\"=\"bob\"\r\n");
    WriteBytes(Folder() + "bob.hsl", Lines(all).toUtf8());
    WriteBytes(Folder() + "bob.exl", "Chile\r\n");
    auto switching = Make();
    Store(kProduct + "\"UserName\"=\"ann\"\r\n");
    auto ann = MakeOtherCopy();
    ann->AllHsfFiles = all;
    ann->LoadMapLists(); // its dialog shows every file
    ASSERT_EQ(ann->SelectedFiles, all);
    ASSERT_FALSE(QFile::exists(Folder() + "ann.hsl"));

    const auto annPressesOk = [&] {
        ann->SelectedFiles.removeAll("/m/c.hsf");
        ann->ExcludeTarget("Peru");
        ann->SaveMapLists();
    };
    // The other copy's OK comes while the switch has read the files and
    // not yet written them: its save goes first when it can take the lock,
    // else it waits for the switch.
    bool waited = false;
    switching->OnSwitchListsPrepared = [&] {
        {
            const FolderLock lock(programDir.path(), 0);
            waited = !lock.Locked();
        }
        if (!waited)
            annPressesOk();
    };
    switching->SetUser("ann");
    if (waited)
        annPressesOk();
    EXPECT_TRUE(waited);
    EXPECT_EQ(switching->SelectedFiles, all);
    EXPECT_EQ(FileText("ann.hsl"), Lines({"/m/a.hsf", "/m/b.hsf"}));
    EXPECT_EQ(FileText("ann.exl"), Lines({"Peru", "Chile"}));
}

// A name with a line break would come back from a list file as two other
// entries: it is never written into one.
TEST_F(Controller, ListFilesNeverHoldALineBreakInsideAnEntry)
{
    auto c = Make();
    c->SelectedFiles = QStringList{"/m/a.hsf", "/m/evil\nname.hsf", "/m/cr\rname.hsf", "/m/b.hsf"};
    c->ExcludedTargets = QStringList{"Peru", "two\r\nlines"};
    c->SaveMapLists();
    EXPECT_EQ(ReadBytes(Folder() + "default.hsl"), "/m/a.hsf\r\n/m/b.hsf\r\n");
    EXPECT_EQ(ReadBytes(Folder() + "default.exl"), "Peru\r\n");
    auto d = Make();
    EXPECT_EQ(d->SelectedFiles, (QStringList{"/m/a.hsf", "/m/b.hsf"}));
}

// A shared install: the list files may be written by anyone, the program
// folder only by its owner. The lists are written in place.
TEST_F(Controller, ListFilesThatMayBeWrittenInAFolderThatMayNotAreSaved)
{
    WriteBytes(Folder() + "default.hsl", "/m/a.hsf\r\n");
    WriteBytes(Folder() + "default.exl", "Peru\r\n");
    auto c = Make();
    ASSERT_TRUE(MakeWritableByAnyone(Folder() + "default.hsl"));
    ASSERT_TRUE(MakeWritableByAnyone(Folder() + "default.exl"));
    ASSERT_TRUE(MakeFolderReadOnlyForOtherUser(programDir.path()));
    c->SelectedFiles.append("/m/b.hsf");
    c->ExcludedTargets.clear();
    QString error;
    ASSERT_TRUE(RunAsOtherUser([&] {
        try {
            c->SaveMapLists();
        } catch (const Exception& e) {
            error = e.Message();
        }
    }));
    MakeFolderWritableAgain(programDir.path());
    EXPECT_EQ(error, "");
    EXPECT_EQ(ReadBytes(Folder() + "default.hsl"), "/m/a.hsf\r\n/m/b.hsf\r\n");
    EXPECT_EQ(ReadBytes(Folder() + "default.exl"), "");
}

TEST_F(Controller, SavedOptionsReadBack)
{
    auto c = Make();
    c->SetUser("anna");
    c->ButtonWidth = 150;
    c->ButtonFont.setFamily("DejaVu Serif");
    c->ButtonFont.setItalic(true);
    c->ButtonFont.setPointSize(11);
    c->SelColor = 0x123456;
    c->SoundOn = false;
    c->MusicFileName = "/music/tune.mid";
    c->QPL = 20;
    c->SaveButtonOptions();
    c->SaveInterfaceOptions();
    c->SaveDifficulty();
    const QByteArray text = ReadBytes(regPath).replace("\r\n", "\n");
    EXPECT_TRUE(text.contains("[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\anna\\ButtonOptions]\n"
                              "\"SelColor\"=dword:00123456\n\"ButtonWidth\"=dword:00000096\n"
                              "\"FaceColor\"=dword:0000ffff\n\"FontColor\"=dword:00000080\n"
                              "\"FontSize\"=dword:0000000b\n\"FontStyle\"=dword:00000002\n"
                              "\"FontName\"=\"DejaVu Serif\"\n"))
        << text.toStdString();
    auto d = Make();
    EXPECT_EQ(d->ButtonWidth, 150);
    EXPECT_EQ(d->ButtonFont.family(), "DejaVu Serif");
    EXPECT_TRUE(d->ButtonFont.italic());
    EXPECT_EQ(d->ButtonFont.pointSize(), 11);
    EXPECT_FALSE(d->SoundOn);
    EXPECT_EQ(d->MusicFileName, "/music/tune.mid");
    EXPECT_EQ(d->QPL, 20);
    d->PlaySound("Whistle"); // sounds off: nothing to hear, nothing to fail
}

} // namespace

namespace {

TEST(Settings, TheProgramsStoreAndControllerAreMadeInOrder)
{
    QTemporaryDir dir;
    CreateSettings(dir.filePath("registry.reg"), dir.path() + "/");
    ASSERT_TRUE(AppRegistry && ZarnController);
    EXPECT_EQ(AppRegistry->RootKey(), TRootKey::HKeyLocalMachine);
    EXPECT_EQ(AppRegistry->Path(), "\\Software\\Brightmoor\\Zarnpick\\default\\");
    EXPECT_EQ(ZarnController->UserName, "default");
    DestroySettings();
    EXPECT_FALSE(AppRegistry || ZarnController);
}

} // namespace
