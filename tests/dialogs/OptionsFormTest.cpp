/*
 * Tests the hotspot options dialog against a temporary program folder that holds the tree icons
 * and three hotspot files, with settings built from a hand-written store. Each test writes the
 * store and the user's list files (".hsl" for selected files, ".exl" for excluded targets), then
 * makes or shows the form. It drives the map tree and the hotspot list through their named child
 * widgets and checks the controller's held lists, the files on disk and the store. Make only
 * builds the form; Open also shows it, and showing rereads the stored geometry, the node choice
 * and the list files. OK writes, Cancel restores the exclusions read at showing, and a frame close
 * keeps the changes until the next showing.
 */
#include "SettingsFixture.h"

#include "trees/uHSFTreeView.h"
#include "dialogs/uOptionsForm.h"
#include "trees/uZarnListView.h"
#include "settings/MapFiles.h"

#include "core/Exceptions.h"
#include "core/ProgramFolder.h"

#include <QDir>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

namespace {

// Writes a 16x16 single-colour bitmap for the form to load as a tree icon. A failed save ends the
// run with qFatal, because the form refuses to be made without its icons.
void WriteIcon(const QString& path, const QColor& frame)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(frame);
    if (!image.save(path, "BMP"))
        qFatal("cannot write icon %s", qPrintable(path));
}

// A program folder with the tree's icons, and hotspot files:
//   Maps(0) Africa/(1) africa(2) Europe/(3) east(4) europe(5)
// "Components/" and "empty/" hold no hotspot file and leave the tree.
class OptionsForm : public SettingsFixture {
protected:
    // Only folders with a hotspot file enter the tree, so "empty" and "Components" stay out and
    // the tree has exactly the six nodes listed above.
    void SetUp() override
    {
        QDir().mkpath(Folder() + "Components");
        WriteIcon(Folder() + "Components/map.bmp", Qt::red);
        WriteIcon(Folder() + "Components/hsf2.bmp", Qt::black);
        QDir().mkpath(Folder() + "empty");
        // Each record is "image/name=..."; the list shows the text between the slash and the
        // equals sign, so this file gives the targets Nile and Congo.
        AddHsf("Africa/africa.hsf", "a.jpg/Nile=-1;1,1;5,5;\r\na.jpg/Congo=-1;1,1;5,5;\r\n");
        AddHsf("Europe/europe.hsf",
               "e.jpg/Alps=-1;1,1;5,5;\r\ne.jpg/Danube=-1;1,1;5,5;\r\ne.jpg/Rhine=-1;1,1;5,5;\r\n");
        AddHsf("Europe/east.hsf", "e.jpg/Volga=-1;1,1;5,5;\r\n");
    }
    void AddHsf(const QString& relative, const QByteArray& lines)
    {
        // The parent folders are made first so that nested paths such as Deep/Er/Still/deep.HSF
        // can be written.
        QDir().mkpath(QFileInfo(Folder() + relative).path());
        WriteBytes(Folder() + relative, lines);
    }
    QString Africa() const { return Folder() + "Africa/africa.hsf"; }
    QString East() const { return Folder() + "Europe/east.hsf"; }
    QString Europe() const { return Folder() + "Europe/europe.hsf"; }
    // This is in tree order (Africa, then east before europe), the order that the controller holds
    // and that the form writes to a .hsl file.
    QStringList AllFiles() const { return {Africa(), East(), Europe()}; }

    // Builds fresh settings from the store as written so far, so a test must write the store and
    // the list files before calling this. The form lives until the fixture ends or until
    // form.reset().
    TOptionsForm& Make()
    {
        TZarnController& settings = MakeSettings();
        // The registry passed here was set by MakeSettings on the line before, so the settings
        // must be made first.
        form = std::make_unique<TOptionsForm>(settings, *registry);
        return *form;
    }
    TOptionsForm& Open()
    {
        Make();
        form->show();
        return *form;
    }
    THSFTreeView& Tree() { return Child<THSFTreeView>(*form, "MapTree"); }
    TZarnListView& List() { return Child<TZarnListView>(*form, "HotspotList"); }
    QWidget& ListPanel() { return Child<QWidget>(*form, "ListViewPanel"); }
    void Click(const char* button) { QTest::mouseClick(&Child<QAbstractButton>(*form, button), Qt::LeftButton); }
    // The index counts every node in tree order, folders included. Selecting a node makes the form
    // show that file's targets in the list.
    void Select(int index) { Tree().SetSelected(Tree().Item(index)); }
    // The check box of the selected file, clicked by the user.
    void ToggleSelectedFile()
    {
        TTreeNode* node = Tree().Selected();
        const bool checked = node->CheckState() == TCheckState::csChecked;
        // Changing the item's check data makes the form react as it does to a user's toggle; the
        // list of the selected file then follows the new state.
        node->setData(0, Qt::CheckStateRole, checked ? Qt::Unchecked : Qt::Checked);
    }
    // The items of the list as "name" (checked) or "-name".
    QStringList Items()
    {
        QStringList items;
        // An unchecked item gets a "-" prefix, so {"Alps", "-Danube"} reads as Danube excluded.
        for (int i = 0; i < List().count(); ++i)
            items << (List().Item(i)->Checked() ? "" : "-") + List().Item(i)->Caption();
        return items;
    }
    QStringList CheckedFiles() { return Tree().GetCheckedFiles(); }
    // Each entry ends with CR LF, as in the list files the form writes. An empty list gives empty
    // bytes, which is how an empty .hsl compares.
    QByteArray Lines(const QStringList& entries) const
    {
        QByteArray bytes;
        for (const QString& entry : entries)
            bytes += entry.toUtf8() + "\r\n";
        return bytes;
    }

    // programDir belongs to the base class, so it already exists when this member is built. The
    // program folder points there for the whole test.
    ScopedProgramFolder programFolder{programDir.path()};
    std::unique_ptr<TOptionsForm> form;
};

TEST_F(OptionsForm, CreationScansTheHotspotFilesAndSelectsThemAllWithoutASavedChoice)
{
    Make();
    EXPECT_EQ(form->windowTitle(), "Selected Hotspots");
    EXPECT_FALSE(form->isVisible());
    // Folder paths end with a slash, and only folders holding a hotspot file are listed.
    EXPECT_EQ(controller->AllHsfFiles, AllFiles());
    EXPECT_EQ(controller->AllFolders, (QStringList{Folder() + "Africa/", Folder() + "Europe/"}));
    EXPECT_EQ(controller->SelectedFiles, AllFiles());
    // There are six nodes: the root, two folders and three files. Index 5, the last one, is
    // europe.
    ASSERT_EQ(Tree().Count(), 6);
    EXPECT_EQ(Tree().Item(0)->Text(), "Maps");
    EXPECT_EQ(Tree().Item(5)->Path(), Europe());
    EXPECT_FALSE(QFile::exists(Folder() + "default.hsl")); // nothing written yet
}

TEST_F(OptionsForm, FirstStartOkWritesEveryFileAnEmptyExclusionListAndTheGeometry)
{
    Open();
    // With no stored geometry the form uses these defaults, and OK then writes them back
    // unchanged.
    EXPECT_EQ(form->pos(), QPoint(571, 400));
    EXPECT_EQ(form->size(), QSize(608, 422));
    EXPECT_EQ(ListPanel().width(), 280);
    EXPECT_EQ(CheckedFiles(), AllFiles());
    Click("OkButton");

    EXPECT_FALSE(form->isVisible());
    // With no .hsl on a first start every file is selected, so OK writes all three.
    EXPECT_EQ(ReadBytes(Folder() + "default.hsl"), Lines(AllFiles()));
    EXPECT_TRUE(QFile::exists(Folder() + "default.exl"));
    EXPECT_EQ(ReadBytes(Folder() + "default.exl"), "");
    // StoreDifferences also reports unexpected keys and values, so the store must hold exactly
    // these.
    StoreKeys expected;
    // The save that makes the product key names the first start's user.
    expected[""] = {{"UserName", Text("default")}};
    expected["default\\Forms"] = {{"OptionsLeft", Dword(571)},      {"OptionsTop", Dword(400)},
                                  {"OptionsWidth", Dword(608)},     {"OptionsHeight", Dword(422)},
                                  {"OptionsListWidth", Dword(280)}, {"OptionsSelected", Dword(0)},
                                  {"OptionsTopItem", Dword(0)}};
    EXPECT_EQ(StoreDifferences(expected, Store()), QStringList());
}

// A stored user with position 50,60, size 700x500, list width 300, selected node 5 (europe) and
// top item 0, written as hex dwords.
const QByteArray kAnnaForms = KeyLine("") + "\"UserName\"=\"anna\"\r\n" + KeyLine("anna\\Forms") +
                              "\"OptionsLeft\"=dword:00000032\r\n\"OptionsTop\"=dword:0000003c\r\n"
                              "\"OptionsWidth\"=dword:000002bc\r\n\"OptionsHeight\"=dword:000001f4\r\n"
                              "\"OptionsListWidth\"=dword:0000012c\r\n\"OptionsSelected\"=dword:00000005\r\n"
                              "\"OptionsTopItem\"=dword:00000000\r\n";

TEST_F(OptionsForm, ShowsTheStoredGeometryNodeChoiceAndExclusions)
{
    WriteStore(kAnnaForms);
    WriteBytes(Folder() + "anna.hsl", Lines({Europe(), Africa()}));
    WriteBytes(Folder() + "anna.exl", "danube\r\n");
    Open();

    EXPECT_EQ(form->pos(), QPoint(50, 60));
    EXPECT_EQ(form->size(), QSize(700, 500));
    EXPECT_EQ(ListPanel().width(), 300);
    ASSERT_NE(Tree().Selected(), nullptr);
    EXPECT_EQ(Tree().Selected()->Path(), Europe());
    EXPECT_EQ(Tree().TopItem(), Tree().Item(0));
    // CheckedFiles follows tree order, not the order of the .hsl, which names Europe first.
    EXPECT_EQ(CheckedFiles(), (QStringList{Africa(), Europe()})); // tree order
    EXPECT_EQ(List().FileName(), Europe());
    // Exclusions match regardless of case: "danube" in the .exl unchecks Danube.
    EXPECT_EQ(Items(), (QStringList{"Alps", "-Danube", "Rhine"}));
    EXPECT_TRUE(List().CheckBoxes());
    EXPECT_TRUE(Tree().CheckBoxes());
}

TEST_F(OptionsForm, OkStoresTheCheckedFilesTheExclusionsAndTheGeometry)
{
    WriteStore(kAnnaForms);
    const StoreKeys before = Store();
    WriteBytes(Folder() + "anna.hsl", Lines({Europe()}));
    WriteBytes(Folder() + "anna.exl", "Danube\r\n");
    Open();
    // Row 0 of europe's list is Alps.
    List().Item(0)->SetChecked(false); // Alps out
    Select(2);                         // africa, unchecked: all its targets unchecked
    EXPECT_EQ(Items(), (QStringList{"-Nile", "-Congo"}));
    Click("SpeedButton1"); // Check All
    form->move(20, 30);
    form->resize(640, 480);
    // The second pane is the list panel, so its width becomes 240, which OK stores as
    // OptionsListWidth.
    Child<QSplitter>(*form, "Splitter1").setSizes({300, 240});
    Click("OkButton");

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(controller->SelectedFiles, AllFiles());
    EXPECT_EQ(ReadBytes(Folder() + "anna.hsl"), Lines(AllFiles()));
    // The existing exclusion keeps its place and the new one is appended; Check All on africa
    // added no exclusion.
    EXPECT_EQ(ReadBytes(Folder() + "anna.exl"), "Danube\r\nAlps\r\n");
    StoreKeys expected = before;
    expected["anna\\Forms"] = {{"OptionsLeft", Dword(20)},        {"OptionsTop", Dword(30)},
                               {"OptionsWidth", Dword(640)},      {"OptionsHeight", Dword(480)},
                               {"OptionsListWidth", Dword(ListPanel().width())},
                               {"OptionsSelected", Dword(2)},     {"OptionsTopItem", Dword(0)}};
    EXPECT_EQ(StoreDifferences(expected, Store()), QStringList());
    EXPECT_EQ(ListPanel().width(), 240);
}

TEST_F(OptionsForm, UncheckAllLeavesNoFileSelected)
{
    Open();
    // Uncheck All leaves the tree with no checked file, so OK writes an empty .hsl and holds an
    // empty selection.
    Click("SpeedButton2");
    EXPECT_EQ(Child<QToolButton>(*form, "SpeedButton2").toolTip(), "UnCheck All");
    EXPECT_EQ(Child<QToolButton>(*form, "SpeedButton1").toolTip(), "Check All");
    Click("OkButton");
    EXPECT_TRUE(controller->SelectedFiles.isEmpty());
    EXPECT_EQ(ReadBytes(Folder() + "default.hsl"), "");
}

TEST_F(OptionsForm, CancelRestoresTheExclusionsOfTheShowingAndStoresNothing)
{
    WriteStore(kAnnaForms);
    WriteBytes(Folder() + "anna.hsl", Lines({Europe()}));
    WriteBytes(Folder() + "anna.exl", "Danube\r\n");
    const QByteArray store = StoreBytes();
    Open();
    // Unchecking Alps and checking Danube again change the held exclusions at once, before any OK.
    List().Item(0)->SetChecked(false);
    List().Item(1)->SetChecked(true);
    EXPECT_EQ(controller->ExcludedTargets, QStringList{"Alps"});
    Click("SpeedButton2");
    Click("CancelButton");

    EXPECT_FALSE(form->isVisible());
    // Cancel brings back the exclusions read at showing and leaves the selection, the store and
    // both list files as they were, even after Uncheck All.
    EXPECT_EQ(controller->ExcludedTargets, QStringList{"Danube"});
    EXPECT_EQ(controller->SelectedFiles, QStringList{Europe()});
    EXPECT_EQ(StoreBytes(), store);
    EXPECT_EQ(ReadBytes(Folder() + "anna.exl"), "Danube\r\n");
    EXPECT_EQ(ReadBytes(Folder() + "anna.hsl"), Lines({Europe()}));
}

TEST_F(OptionsForm, FrameCloseKeepsTheChangesUntilTheNextShowingReloadsTheLists)
{
    WriteStore(kAnnaForms);
    WriteBytes(Folder() + "anna.hsl", Lines({Europe()}));
    WriteBytes(Folder() + "anna.exl", "Danube\r\n");
    Open();
    // Row 2 is Rhine.
    List().Item(2)->SetChecked(false);
    form->close();
    EXPECT_FALSE(form->isVisible());
    // A frame close neither writes nor restores: the change stays held and the file stays
    // untouched.
    EXPECT_EQ(controller->ExcludedTargets, (QStringList{"Danube", "Rhine"}));
    EXPECT_EQ(ReadBytes(Folder() + "anna.exl"), "Danube\r\n");
    // Showing again rereads the .exl and drops the held Rhine.
    form->show();
    EXPECT_EQ(controller->ExcludedTargets, QStringList{"Danube"});
    EXPECT_EQ(Items(), (QStringList{"Alps", "-Danube", "Rhine"}));
}

TEST_F(OptionsForm, CheckingATargetOfAnUncheckedFileChecksTheFileAndExcludesTheOthers)
{
    WriteStore(kAnnaForms);
    WriteBytes(Folder() + "anna.hsl", Lines({Africa(), Europe()}));
    WriteBytes(Folder() + "anna.exl", "Volga\r\n");
    Open();
    ToggleSelectedFile(); // europe unchecked by the user: its list follows
    EXPECT_EQ(Tree().Selected()->CheckState(), TCheckState::csUnchecked);
    EXPECT_EQ(Items(), (QStringList{"-Alps", "-Danube", "-Rhine"}));
    // Checking the file again checks all of its targets; the next toggle leaves europe unchecked
    // again.
    ToggleSelectedFile();
    EXPECT_EQ(Items(), (QStringList{"Alps", "Danube", "Rhine"}));
    ToggleSelectedFile();

    // Checking Rhine on an unchecked file checks the file and excludes its other targets, Alps and
    // Danube, after Volga.
    List().Item(2)->SetChecked(true);
    EXPECT_EQ(Tree().Selected()->CheckState(), TCheckState::csChecked);
    EXPECT_EQ(controller->ExcludedTargets, (QStringList{"Volga", "Alps", "Danube"}));
    Click("OkButton");
    // europe rejoins the selection in tree order.
    EXPECT_EQ(controller->SelectedFiles, (QStringList{Africa(), Europe()}));
}

// Two copies of the program on one program folder, each with the dialog
// open: each OK puts only what its dialog changed into the list files as
// they are then, so neither copy loses the other's choices.
TEST_F(OptionsForm, TwoCopiesKeepEachOthersChoices)
{
    WriteStore(kAnnaForms); // europe selected in the tree
    WriteBytes(Folder() + "anna.hsl", Lines(AllFiles()));
    WriteBytes(Folder() + "anna.exl", "Volga\r\n");
    Open();
    // A second store object on the same store file, under the same keys that MakeSettings uses,
    // acts as a second running copy.
    TKxReg otherStore(storePath, "Zarnpick");
    otherStore.SetRootKey(TRootKey::HKeyLocalMachine);
    otherStore.SetGroup("Software");
    otherStore.SetCompany("Brightmoor");
    otherStore.SetApplication("Zarnpick");
    TZarnController otherSettings(otherStore, Folder());
    TOptionsForm other(otherSettings, otherStore);
    other.show();
    auto& otherTree = Child<THSFTreeView>(other, "MapTree");
    auto& otherList = Child<TZarnListView>(other, "HotspotList");
    // Both dialogs restore node 5, so each one shows europe's list.
    ASSERT_EQ(otherList.FileName(), Europe());

    // This copy leaves Alps and the africa file out.
    List().Item(0)->SetChecked(false);
    // Node 2 is the africa file.
    Tree().Item(2)->setData(0, Qt::CheckStateRole, Qt::Unchecked);
    Click("OkButton");
    // The first OK writes only its own changes: Alps is appended and africa is dropped.
    ASSERT_EQ(ReadBytes(Folder() + "anna.exl"), "Volga\r\nAlps\r\n");
    ASSERT_EQ(ReadBytes(Folder() + "anna.hsl"), Lines({East(), Europe()}));

    // The other one leaves Danube and the east file out and takes Volga in.
    otherList.Item(1)->SetChecked(false);
    // Node 4 is east, whose only target, Volga, is excluded.
    otherTree.SetSelected(otherTree.Item(4));
    ASSERT_EQ(otherList.Item(0)->Caption(), "Volga");
    otherList.Item(0)->SetChecked(true);
    otherTree.Item(4)->setData(0, Qt::CheckStateRole, Qt::Unchecked);
    QTest::mouseClick(&Child<QPushButton>(other, "OkButton"), Qt::LeftButton);

    // The second OK works on the files as the first copy left them. Alps stays, Volga goes, and
    // Danube joins; the .hsl loses east and still leaves africa out.
    EXPECT_EQ(ReadBytes(Folder() + "anna.exl"), "Danube\r\nAlps\r\n");
    EXPECT_EQ(ReadBytes(Folder() + "anna.hsl"), Lines({Europe()}));
    EXPECT_EQ(otherSettings.ExcludedTargets, (QStringList{"Danube", "Alps"}));
    EXPECT_EQ(otherSettings.SelectedFiles, QStringList{Europe()});
    // Shown again, the first copy's dialog shows both.
    form->show();
    EXPECT_EQ(CheckedFiles(), QStringList{Europe()});
    // Node 5 is europe, where Alps and Danube are now excluded.
    Select(5);
    EXPECT_EQ(Items(), (QStringList{"-Alps", "-Danube", "Rhine"}));
}

TEST_F(OptionsForm, AFolderSelectedKeepsTheListOfTheFileShownBefore)
{
    WriteStore(kAnnaForms);
    Open();
    Select(3); // Europe/
    // A folder has no list of its own, so europe's list stays shown.
    EXPECT_EQ(List().FileName(), Europe());
    EXPECT_EQ(Items(), (QStringList{"Alps", "Danube", "Rhine"}));
    // Checking a target then checks no folder: folders never join the
    // selected files.
    Click("SpeedButton2");
    List().Item(0)->SetChecked(false);
    List().Item(0)->SetChecked(true);
    // A folder's check state stays csNone whatever its targets do.
    EXPECT_EQ(Tree().Item(3)->CheckState(), TCheckState::csNone);
    Click("OkButton");
    // Uncheck All cleared the files, and checking a target while a folder was selected added none.
    EXPECT_TRUE(controller->SelectedFiles.isEmpty());
    // The folder's node index is still stored as the selection.
    EXPECT_EQ(Store().at("anna\\Forms").at("OptionsSelected"), Dword(3));
}

// A file too large to be read shows no names, never those of the file
// shown before.
TEST_F(OptionsForm, AFileTooLargeShowsNoNames)
{
    Open();
    Select(2); // Africa/africa
    ASSERT_EQ(Items(), (QStringList{"Nile", "Congo"}));
    // The limit is lowered after africa's list was read; europe's file exceeds 40 bytes.
    controller->InputLimits.MaxHotspotFileBytes = 40;
    Select(5); // Europe/europe, 72 bytes
    ASSERT_EQ(dialogs.Errors.size(), 1u);
    EXPECT_TRUE(dialogs.Errors[0].contains("is too large")) << dialogs.Errors[0].toStdString();
    // The list is emptied rather than left with africa's names.
    EXPECT_EQ(Items(), QStringList{});
}

struct IndexCase {
    const char* Name;
    QByteArray Forms;
};

TEST_F(OptionsForm, StoredNodeIndexesBeyondTheTreeRestoreNothingAndBreakNothing)
{
    // 0x63 lies beyond the six nodes, and ffffffff read as a signed dword is -1.
    const IndexCase cases[] = {
        {"selected beyond", "\"OptionsSelected\"=dword:00000063\r\n\"OptionsTopItem\"=dword:00000000\r\n"},
        {"negative", "\"OptionsSelected\"=dword:ffffffff\r\n"},
        {"top beyond", "\"OptionsSelected\"=dword:00000002\r\n\"OptionsTopItem\"=dword:00000063\r\n"},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteStore(KeyLine("") + "\"UserName\"=\"anna\"\r\n" + KeyLine("anna\\Forms") +
                   "\"OptionsLeft\"=dword:00000032\r\n" + c.Forms);
        WriteBytes(Folder() + "anna.hsl", Lines({Europe()}));
        WriteBytes(Folder() + "anna.exl", "Alps\r\n");
        Open();
        // The position, stored before the node indexes, is still applied.
        EXPECT_EQ(form->pos().x(), 50);
        // The steps after the nodes still ran.
        EXPECT_EQ(CheckedFiles(), QStringList{Europe()});
        // Cancel brings back the exclusions loaded at showing, which shows the showing still read
        // them despite the bad index.
        controller->ExcludeTarget("Nile");
        Click("CancelButton");
        EXPECT_EQ(controller->ExcludedTargets, QStringList{"Alps"});
        // Destroys the form so that the next case makes new settings from its own store.
        form.reset();
    }
}

TEST_F(OptionsForm, WithoutAnyHotspotFileTheTreeIsEmptyAndOkStoresNoNodeIndex)
{
    // Removing both folders leaves no hotspot file at all.
    for (const char* folder : {"Africa", "Europe"})
        QDir(Folder() + QString::fromLatin1(folder)).removeRecursively();
    Open();
    EXPECT_EQ(Tree().Count(), 0);
    EXPECT_TRUE(controller->AllHsfFiles.isEmpty());
    Click("OkButton");
    const auto forms = Store().at("default\\Forms");
    // Only the four geometry values and the list width are stored; an empty tree stores no node
    // index.
    EXPECT_EQ(forms.size(), 5u);
    EXPECT_FALSE(forms.contains("OptionsSelected"));
    EXPECT_FALSE(forms.contains("OptionsTopItem"));
    EXPECT_EQ(ReadBytes(Folder() + "default.hsl"), "");
}

TEST_F(OptionsForm, RefreshFollowsTheFilesOnDiskNow)
{
    Make();
    QFile::remove(East());
    AddHsf("Asia/asia.hsf", "s.jpg/Gobi=-1;1,1;5,5;\r\n");
    // Rescans the disk: the removed east file drops out and the new Asia folder joins in its place
    // in the order.
    form->RefreshMapFiles();
    const QStringList now{Africa(), Folder() + "Asia/asia.hsf", Europe()};
    EXPECT_EQ(controller->AllHsfFiles, now);
    EXPECT_EQ(controller->AllFolders,
              (QStringList{Folder() + "Africa/", Folder() + "Asia/", Folder() + "Europe/"}));
    EXPECT_EQ(controller->SelectedFiles, AllFiles()); // a choice held is kept
    // There are seven nodes: the root, Africa/, africa, Asia/, asia, Europe/ and europe.
    EXPECT_EQ(Tree().Count(), 7);
}

// The start scans without the dialog: its lists must be the dialog tree's
// files and folders, in the tree's order, whatever the folders hold.
TEST_F(OptionsForm, TheStartsScanListsWhatTheDialogsTreeShows)
{
    AddHsf("Deep/Er/Still/deep.HSF", "d.jpg/Pit=-1;1,1;5,5;\r\n"); // only far below, in capitals
    AddHsf("Deep/Dry/notes.txt", "no map");
    AddHsf("Europe/a/b.hsf", "e.jpg/Inn=-1;1,1;5,5;\r\n");        // a folder before a file of its parent
    AddHsf("Europe/zz.hsf.bak", "not one");
    AddHsf(".hsf", "x.jpg/Dot=-1;1,1;5,5;\r\n");                  // a name that is all extension
    Make();
    QStringList files;
    QStringList folders;
    // Collects file paths and folder paths in tree order. Folder nodes with an empty path, such as
    // the root, are skipped.
    Tree().ForEachNode([&](TTreeNode* node) {
        if (!THSFTreeView::IsFolder(node))
            files << node->Path();
        else if (!node->Path().isEmpty())
            folders << node->Path();
    });
    const TMapFiles scanned = ScanMapFiles(Folder());
    EXPECT_EQ(scanned.HsfFiles, files);
    EXPECT_EQ(scanned.Folders, folders);
    // A folder whose only hotspot file lies far below is listed, and the extension matches
    // regardless of case. A folder holding only a text file is not listed.
    EXPECT_TRUE(scanned.Folders.contains(Folder() + "Deep/Er/Still/"));
    EXPECT_FALSE(scanned.Folders.contains(Folder() + "Deep/Dry/"));
    EXPECT_EQ(controller->AllHsfFiles, files);
    EXPECT_EQ(controller->AllFolders, folders);

    // A folder that cannot be read lists nothing.
    EXPECT_TRUE(ScanMapFiles(Folder() + "missing/").HsfFiles.isEmpty());
}

TEST_F(OptionsForm, MissingTreeIconsMeanNoDialog)
{
    // Removing one icon is enough for construction to throw.
    QFile::remove(Folder() + "Components/hsf2.bmp");
    try {
        Make();
        FAIL() << "made without its icons";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Missing files. Please reinstall");
    }
}

TEST_F(OptionsForm, AListFileThatCannotBeWrittenShowsTheErrorAndStoresNoGeometry)
{
    Open();
    // The showing wrote the held lists at once; now the exclusions cannot go.
    const QByteArray selected = ReadBytes(Folder() + "default.hsl");
    ASSERT_FALSE(selected.isEmpty());
    ASSERT_TRUE(QFile::remove(Folder() + "default.exl"));
    // A directory at the .exl path makes the exclusion write fail.
    QDir().mkpath(Folder() + "default.exl");
    Click("SpeedButton2");
    Click("OkButton");
    ASSERT_EQ(dialogs.Errors.size(), 1);
    // The error names both the path and the reason.
    EXPECT_EQ(dialogs.Errors[0], "Cannot create file " + Folder() + "default.exl: Filename refers to a directory");
    EXPECT_TRUE(form->isVisible());
    // No store file appears, because the geometry is written only after both lists are saved.
    EXPECT_FALSE(QFile::exists(storePath));
    // The two lists go together or not at all.
    EXPECT_EQ(ReadBytes(Folder() + "default.hsl"), selected);
    EXPECT_TRUE(controller->SelectedFiles.isEmpty()); // the choice stays, to be saved again
}

} // namespace
