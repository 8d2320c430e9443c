/*
 * Tests the list view of hotspot names read from a hotspot file. It covers loading names, filling
 * items with check marks tied to the controller's exclusions, cell widths for long names, memory
 * taken by large files, the shortened display of long names, selection and keyboard reports,
 * renames written back to the file, refused names, and in-place caption editing. The ListView
 * fixture keeps registry settings in a temporary folder, builds a controller on them and the view
 * on the controller; FakeDialogs takes messages and errors. Items exist only after FillItems, and
 * clicks need Show first.
 */
#include "FakeDialogs.h"
#include "HotspotLines.h"
#include "PeakMemory.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "core/Exceptions.h"
#include "settings/uZarnController.h"
#include "trees/uZarnListView.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class ListView : public ::testing::Test {
protected:
    ListView()
    {
        // Registry settings come before the controller, which gets the settings and the program
        // folder with its final "/", and the view gets the controller.
        reg.SetRootKey(TRootKey::HKeyLocalMachine);
        reg.SetCompany("Brightmoor");
        reg.SetGroup("Software");
        controller = std::make_unique<TZarnController>(reg, programDir.path() + u'/');
        view = std::make_unique<TZarnListView>(nullptr, *controller);
    }

    QString File(const QString& name, const QByteArray& bytes)
    {
        // Writes the bytes into the files folder; reusing a name overwrites the earlier file.
        const QString path = filesDir.filePath(name);
        WriteBytes(path, bytes);
        return path;
    }
    QStringList Captions() const
    {
        // Collects the whole names from Caption, not the possibly shortened shown text.
        QStringList captions;
        for (int i = 0; i < view->count(); ++i)
            captions << view->Item(i)->Caption();
        return captions;
    }
    QString CheckMarks() const
    {
        // One character per item, "x" for checked and "." for not, e.g. "x.x".
        QString marks;
        for (int i = 0; i < view->count(); ++i)
            marks += view->Item(i)->Checked() ? u'x' : u'.';
        return marks;
    }
    void Show()
    {
        // A fixed size keeps layouts alike between runs, and waiting for exposure makes the
        // geometry valid before any click or measurement.
        view->resize(300, 200);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void ClickBox(TZarnListItem* item)
    {
        QStyleOptionViewItem option;
        option.initFrom(view.get());
        // The check box rectangle is worked out the way the style lays out an item with a box and
        // text, so the click lands on the box itself.
        option.rect = view->visualItemRect(item);
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = item->Caption();
        const QPoint box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view.get()).center();
        // The click goes to the viewport, where the list receives mouse input.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, box);
    }

    QTemporaryDir programDir;
    QTemporaryDir regDir;
    QTemporaryDir filesDir;
    // The temporary folders are declared first, so they exist before the registry file is named in
    // them and outlive the view and controller.
    TKxReg reg{regDir.filePath("registry.reg"), "Zarnpick"};
    FakeDialogs dialogs;
    // Declared before the view, so the view, which uses this controller, is destroyed first.
    std::unique_ptr<TZarnController> controller;
    std::unique_ptr<TZarnListView> view;
};

// Its first line names a pictures folder, and France and Spain each recur later under other
// pictures and cases.
const QByteArray kEurope = "/maps/europe/\r\n"
                           "France.jpg/France=-1;1,1;5,5;\r\n"
                           "Europe.jpg/Spain=-1;1,1;5,5;\r\n"
                           "Europe.jpg/FRANCE=3;1,1;2,2;3,3;\r\n"
                           "World.jpg/france=-3;0,0;9,9;\r\n"
                           "Lake=-1;0,0;1,1;\r\n"
                           "World.jpg/Spain=-1;2,2;3,3;\r\n";

TEST_F(ListView, NamesAreDistinctIgnoringCaseAsFirstWritten)
{
    const QString path = File("europe.hsf", kEurope);
    view->SetFileName(path);
    EXPECT_EQ(view->FileName(), path);
    // Names are distinct ignoring case, each kept as first written: "FRANCE", "france" and the
    // second "Spain" add nothing.
    EXPECT_EQ(view->Names(), (QStringList{"France", "Spain", "Lake"}));
    // Lines keep every line, the repeats included, in file order.
    EXPECT_EQ(view->Lines().Lines(), QString::fromUtf8(kEurope).split("\r\n", Qt::SkipEmptyParts)); // file order
    EXPECT_EQ(view->count(), 0); // items wait for FillItems
    EXPECT_FALSE(view->Ready());
    view->FillItems(false);
    EXPECT_EQ(Captions(), (QStringList{"France", "Spain", "Lake"}));
    EXPECT_TRUE(view->Ready());
}

// Names that start alike must be told apart: every cell holds the longest
// name whole, with or without check boxes.
TEST_F(ListView, EveryNameIsShownWhole)
{
    // The size of one item stands for all: long names among many short ones.
    QByteArray lines = "a.jpg/Democratic Republic of the Congo=-1;0,0;1,1;\r\n"
                       "a.jpg/Democratic People's Republic of Korea=-1;0,0;1,1;\r\n";
    // Fifty short names "P0" to "P49" surround the two long ones, so a width taken from one short
    // item would be too small.
    for (int i = 0; i < 50; ++i)
        lines += "a.jpg/P" + QByteArray::number(i) + "=-1;0,0;1,1;\r\n";
    const QString path = File("long.hsf", lines);
    const QString shorter = File("short.hsf", "a.jpg/Chad=-1;0,0;1,1;\r\n");
    view->Arrange(TListArrangement::arAlignTop); // as the main window has it
    // Both layouts are checked, since a check box changes the width an item needs.
    for (const bool checks : {false, true}) {
        SCOPED_TRACE(checks);
        view->SetCheckedItems(checks);
        view->SetCheckBoxes(checks);
        // Another file shown before must not leave its sizes behind.
        view->SetFileName(shorter);
        view->FillItems(true);
        Show();
        view->SetFileName(path);
        view->FillItems(true);
        // Pending layout work is run before anything is measured.
        QApplication::processEvents();
        for (int i = 0; i < view->count(); ++i) {
            // What the item needs to show its name whole, against what it has.
            QStyleOptionViewItem option;
            option.initFrom(view.get());
            const QModelIndex index = view->model()->index(i, 0);
            const QSize needed = view->itemDelegate()->sizeHint(option, index);
            // Every cell is at least as wide as the delegate says its item needs.
            EXPECT_GE(view->visualRect(index).width(), needed.width()) << view->item(i)->text().toStdString();
        }
        // The first cell is at least as wide as the longest name's text.
        EXPECT_GE(view->visualItemRect(view->item(0)).width(),
                  QFontMetrics(view->font()).horizontalAdvance("Democratic People's Republic of Korea"));
    }
}

// The list of a file from the web: what it takes follows what the file
// holds, never the number of its lines or the length of one name, of
// which it shows and measures only the first characters.
TEST_F(ListView, AFileOfRepeatedLinesOrALongNameTakesAboutItsBytes)
{
    if (!PeakMemory::Available())
        GTEST_SKIP() << "memory is weighed under the address sanitizer only";
    // 2^21 = 2097152 characters, which makes a line of about 2 MB.
    const QString longName = QString(1 << 21, u'W');
    // The three files are 2^20 lines of "a" with no hotspot line, 2^16 copies of one hotspot line
    // whose names collapse to "Lake", and a single line with the huge name.
    const struct {
        const char* Name;
        QByteArray Bytes;
        QStringList Names;
    } cases[] = {
        {"a letter", QByteArray("a\n").repeated(1 << 20), {}},
        {"a hotspot", QByteArray("a.jpg/Lake=-1;1,1;5,5;\r\n").repeated(1 << 16), {"Lake"}},
        {"a long name", "a.jpg/" + longName.toLatin1() + "=-1;1,1;5,5;\r\n", {longName}},
    };
    // Shown once before the loop so that filling and repainting measure a visible list.
    Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = File("big.hsf", c.Bytes);
        for (const bool checks : {false, true}) {
            view->SetCheckedItems(checks);
            view->SetCheckBoxes(checks);
            // The peak counts from here, covering loading, filling and painting.
            const PeakMemory peak;
            view->SetFileName(path);
            view->FillItems(true);
            view->repaint();
            // The limit is ten times the file size; e.g. the hotspot line is 24 bytes, so 2^16
            // copies make 1572864 bytes and a limit of 15728640.
            EXPECT_LE(peak.Peak(), 10 * size_t(c.Bytes.size()));
            EXPECT_TRUE(Captions() == c.Names) << Captions().size() << " names"; // not printed: megabytes
        }
    }
}

// A name longer than the editor makes them is shown by its first 128
// characters and an ellipsis, measured by them, and edited from them; the
// item and the file keep it whole.
TEST_F(ListView, ALongNameIsShownByItsFirstCharactersAndKeptWhole)
{
    // Five letters and 300 more make a 305-character name, longer than kMaxTargetNameLength.
    const QString longName = "Lake " + QString(300, u'x');
    const QString path = File("long.hsf", "a.jpg/" + longName.toLatin1() + "=-1;1,1;5,5;\r\na.jpg/Chad=-1;1,1;5,5;\r\n");
    view->Arrange(TListArrangement::arAlignTop);
    view->SetFileName(path);
    view->FillItems(false);
    view->SetReadOnly(false);
    Show();
    TZarnListItem* item = view->Item(0);
    EXPECT_EQ(item->Caption(), longName);
    // The shown text is the first kMaxTargetNameLength characters plus an ellipsis, while Caption
    // keeps the whole name.
    EXPECT_EQ(item->text(), longName.left(kMaxTargetNameLength) + QChar(0x2026));
    EXPECT_EQ(ShownTargetName(longName), item->text());
    EXPECT_EQ(view->Item(1)->text(), "Chad");
    // The cells are as wide as the shown part needs, not the whole name.
    QStyleOptionViewItem option;
    option.initFrom(view.get());
    const QModelIndex index = view->model()->index(0, 0);
    EXPECT_GE(view->visualRect(index).width(), view->itemDelegate()->sizeHint(option, index).width());
    // The cell is narrower than the whole name would need, so it is sized by the shown part.
    EXPECT_LT(view->visualRect(index).width(), QFontMetrics(view->font()).horizontalAdvance(longName));

    std::vector<QString> renamed;
    // The handler renames in the file from the whole caption, not from the shortened text.
    view->OnEdited = [&](QObject*, TZarnListItem* edited, QString& s) {
        renamed.push_back(s);
        EXPECT_TRUE(view->RenameHotSpot(path, edited->Caption(), s));
    };
    const auto edit = [&](const QString& text) {
        view->editItem(view->Item(0));
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // The editor opens on the shown part without its ellipsis.
        EXPECT_EQ(editor->text(), longName.left(kMaxTargetNameLength));
        editor->setText(text);
        emit view->itemDelegate()->commitData(editor);
        emit view->itemDelegate()->closeEditor(editor);
        // Deferred deletes run so the closed editor is gone before the next findChild.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    edit(longName.left(kMaxTargetNameLength)); // left as shown: nothing changes
    EXPECT_TRUE(renamed.empty());
    EXPECT_EQ(view->Item(0)->Caption(), longName);
    edit("Lake"); // renamed from the whole name
    EXPECT_EQ(renamed, std::vector<QString>{"Lake"});
    // The caption becomes the new name, replacing the whole long one.
    EXPECT_EQ(view->Item(0)->Caption(), "Lake");
    // The file is written back sorted, so "Chad" now comes before "Lake".
    EXPECT_EQ(ReadBytes(path), "a.jpg/Chad=-1;1,1;5,5;\r\na.jpg/Lake=-1;1,1;5,5;\r\n");
}

TEST_F(ListView, AFileThatCannotBeOpenedShowsNothingAndKeepsTheFileName)
{
    const QString path = File("europe.hsf", kEurope);
    view->SetFileName(path);
    view->SetFileName(filesDir.filePath("missing.hsf"));
    // An unreadable file empties Names and Lines, yet FileName keeps the last path that loaded,
    // and no message is shown.
    EXPECT_TRUE(view->Names().isEmpty());
    EXPECT_EQ(view->Lines().Count(), 0);
    EXPECT_EQ(view->FileName(), path);
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(ListView, FillItemsTiesCheckMarksToTheExclusions)
{
    view->SetFileName(File("europe.hsf", kEurope));
    // Exclusions are matched ignoring case, so "spain" excludes Spain.
    controller->ExcludeTarget("spain");
    controller->ExcludeTarget("Lake");
    struct Case {
        bool CheckedItems;
        bool Checked;
        const char* Marks;
    };
    const Case cases[] = {
        {true, true, "x.."}, {true, false, "..."}, {false, true, "..."}, {false, false, "..."},
    };
    int changes = 0;
    view->OnChange = [&](QObject*, TZarnListItem*, TItemChange) { ++changes; };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.CheckedItems << c.Checked);
        view->SetCheckedItems(c.CheckedItems);
        view->FillItems(c.Checked);
        EXPECT_EQ(CheckMarks(), c.Marks);
        EXPECT_EQ(Captions(), (QStringList{"France", "Spain", "Lake"}));
    }
    // Filling does not report through OnChange.
    EXPECT_EQ(changes, 0); // filling reports nothing
    // Filling leaves the exclusions as written, including their case.
    EXPECT_EQ(controller->ExcludedTargets, (QStringList{"spain", "Lake"}));
}

TEST_F(ListView, CheckBoxesAndExclusionsFollowEachOther)
{
    view->SetFileName(File("europe.hsf", kEurope));
    view->SetCheckBoxes(true);
    view->SetCheckedItems(true);
    // Excluded in another case, Spain still shows unchecked after the fill.
    controller->ExcludeTarget("SPAIN");
    view->FillItems(true);
    Show();
    ASSERT_EQ(CheckMarks(), "x.x");

    ClickBox(view->Item(1)); // include Spain again
    EXPECT_EQ(CheckMarks(), "xxx");
    // Checking Spain's box removes the exclusion written as "SPAIN", so removal ignores case.
    EXPECT_TRUE(controller->ExcludedTargets.isEmpty());
    ClickBox(view->Item(0)); // exclude France
    EXPECT_EQ(CheckMarks(), ".xx");
    // A new exclusion is written with the item's caption.
    EXPECT_EQ(controller->ExcludedTargets, QStringList{"France"});
    view->Item(2)->SetChecked(false); // from code: the tie holds as well
    EXPECT_EQ(controller->ExcludedTargets, (QStringList{"France", "Lake"}));

    // The other way: the controller's exclusions show at the next fill.
    controller->IncludeTarget("FRANCE");
    controller->ExcludeTarget("spain");
    view->FillItems(true);
    EXPECT_EQ(CheckMarks(), "x..");
    EXPECT_TRUE(dialogs.Errors.isEmpty());
}

TEST_F(ListView, WithoutCheckedItemsOrAnotherHandlerTheExclusionsStay)
{
    view->SetFileName(File("europe.hsf", kEurope));
    view->SetCheckBoxes(true);
    view->FillItems(true);
    Show();
    // With CheckedItems off, the box still toggles, but no exclusion is written.
    ClickBox(view->Item(0)); // CheckedItems is off
    EXPECT_EQ(CheckMarks(), "x..");
    EXPECT_TRUE(controller->ExcludedTargets.isEmpty());

    view->SetCheckedItems(true);
    std::vector<std::pair<QString, TItemChange>> seen;
    // Assigning OnChange replaces the view's own handler, which ties boxes to exclusions.
    view->OnChange = [&](QObject* sender, TZarnListItem* item, TItemChange change) {
        EXPECT_EQ(sender, view.get());
        seen.emplace_back(item->Caption(), change);
    };
    ClickBox(view->Item(1));
    EXPECT_EQ(CheckMarks(), "xx.");
    EXPECT_TRUE(controller->ExcludedTargets.isEmpty()); // the replaced handler did not run
    ASSERT_FALSE(seen.empty());
    // The box click is reported for Spain as a state change.
    EXPECT_EQ(seen.back(), std::make_pair(QString("Spain"), TItemChange::ctState));
}

TEST_F(ListView, SelectingANameChangesNoExclusion)
{
    view->SetFileName(File("europe.hsf", kEurope));
    view->SetCheckBoxes(true);
    view->SetCheckedItems(true);
    controller->ExcludeTarget("Lake");
    view->FillItems(false); // a file left out of the quiz: every box empty
    int changes = 0;
    // The view's own handler is kept so that the replacement can pass each report on to it.
    const TLVChangeEvent own = view->OnChange;
    view->OnChange = [&](QObject* sender, TZarnListItem* item, TItemChange change) {
        ++changes;
        own(sender, item, change); // as a window chaining to the view's handler
    };
    Show();
    for (int row : {0, 1, 2, 0})
        view->setCurrentRow(row);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualItemRect(view->Item(1)).center());
    // Selecting rows does report through OnChange, more than once per move.
    EXPECT_GT(changes, 4);
    // Yet selection leaves Lake excluded, though its box is empty.
    EXPECT_EQ(controller->ExcludedTargets, QStringList{"Lake"});
    ClickBox(view->Item(2)); // a box, though, is heard
    EXPECT_TRUE(controller->ExcludedTargets.isEmpty());
}

TEST_F(ListView, BlockedSignalsSilenceEveryReport)
{
    view->SetFileName(File("europe.hsf", kEurope));
    view->SetCheckedItems(true);
    view->FillItems(true);
    int changes = 0;
    view->OnChange = [&](QObject*, TZarnListItem*, TItemChange) { ++changes; };
    {
        // The blocker lasts until the end of this block and silences a check change, a text change
        // and a selection move alike.
        const QSignalBlocker quiet(view.get());
        view->Item(0)->SetChecked(false);
        view->Item(1)->setText("Iberia");
        view->setCurrentRow(2);
    }
    EXPECT_EQ(changes, 0);
    view->Item(0)->SetChecked(true);
    // Once the blocker is gone, one check change gives exactly one report.
    EXPECT_EQ(changes, 1);
}

TEST_F(ListView, ASelectionChangeReportsTheLosingItemFirst)
{
    view->SetFileName(File("europe.hsf", kEurope));
    view->FillItems(false);
    view->setCurrentRow(0);
    QStringList seen;
    view->OnChange = [&](QObject*, TZarnListItem* item, TItemChange change) {
        if (change == TItemChange::ctState)
            seen << item->Caption();
    };
    // Moving from France to Lake reports state changes for both items and none for Spain in
    // between.
    view->setCurrentRow(2);
    ASSERT_GE(seen.size(), 2);
    EXPECT_EQ(seen.front(), "France");
    EXPECT_EQ(seen.back(), "Lake");
    EXPECT_TRUE(seen.contains("France"));
    EXPECT_FALSE(seen.contains("Spain"));
}

// Tabbing into the list chooses no name; the first key that moves then
// chooses one as from the top of the list: the first name, and the last
// for End.
TEST_F(ListView, TabIntoTheListThenAKeyChoosesAName)
{
    const struct {
        const char* Name;
        Qt::Key Key;
        const char* Chosen;
    } cases[] = {{"Down", Qt::Key_Down, "France"},
                 {"Right", Qt::Key_Right, "France"},
                 {"Home", Qt::Key_Home, "France"},
                 {"End", Qt::Key_End, "Lake"}};
    const QString europe = File("europe.hsf", kEurope);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each key gets a fresh window with a line edit before the list, so Tab moves focus into
        // the list.
        QWidget window;
        auto* before = new QLineEdit(&window);
        // The window owns the list, which goes with it at the end of each case.
        auto* list = new TZarnListView(&window, *controller);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(list);
        list->SetFileName(europe);
        list->FillItems(false);
        QStringList reported;
        list->OnChange = [&](QObject*, TZarnListItem* item, TItemChange) { reported << item->Caption(); };
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(list->hasFocus());
        // Gaining focus by Tab selects nothing and reports nothing.
        EXPECT_EQ(list->Selected(), nullptr);
        EXPECT_TRUE(reported.isEmpty());
        QTest::keyClick(list, c.Key);
        ASSERT_NE(list->Selected(), nullptr);
        EXPECT_EQ(list->Selected()->Caption(), QString(c.Chosen));
        EXPECT_EQ(list->selectedItems().size(), 1);
        // Every report of the chosen name is removed; anything left would be a report of some
        // other name.
        EXPECT_GT(reported.removeAll(c.Chosen), 0);
        EXPECT_EQ(reported, QStringList()) << "only the chosen name is reported";
    }
}

// Before and After are the file's bytes; Old and New are names in UTF-8.
struct RenameCase {
    const char* Name;
    QByteArray Before;
    const char* Old;
    const char* New;
    bool Renamed;
    QByteArray After;
};

// A rename matches names with case. Of two lines with the name, the first in sorted order changes.
// Lines are written back sorted with CR LF, the pictures-folder line staying first, and the file's
// encoding is kept, so the Windows-1252 bytes come back unchanged.
const RenameCase kRenames[] = {
    {"only the target of the line changes", "France.jpg/France=-1;1,2;3,4;\r\n", "France", "Gaul", true,
     "France.jpg/Gaul=-1;1,2;3,4;\r\n"},
    {"a number as target leaves code and points alone", "m.jpg/1=-1;1,1;11,1;\r\n", "1", "Two", true,
     "m.jpg/Two=-1;1,1;11,1;\r\n"},
    {"of two lines, the first in sorted order, and the file is sorted",
     "France.jpg/France=-1;1,2;3,4;\r\nEurope.jpg/France=3;1,1;5,5;9,1;\r\n", "France", "Gaul", true,
     "Europe.jpg/Gaul=3;1,1;5,5;9,1;\r\nFrance.jpg/France=-1;1,2;3,4;\r\n"},
    {"names match exactly, case counting", "a.jpg/France=-1;1,1;2,2;\r\n", "france", "Gaul", false,
     "a.jpg/France=-1;1,1;2,2;\r\n"},
    {"no line of that name: nothing written", "b.jpg/Rome=-1;0,0;1,1;\r\na.jpg/Oslo=-1;0,0;1,1;\r\n", "Paris",
     "Lutetia", false, "b.jpg/Rome=-1;0,0;1,1;\r\na.jpg/Oslo=-1;0,0;1,1;\r\n"},
    {"a target holding \"/\" is one name", "p.jpg/North/South=-1;1,1;2,2;\r\n", "North/South", "Korea", true,
     "p.jpg/Korea=-1;1,1;2,2;\r\n"},
    {"a line without picture part", "Lake=-1;0,0;1,1;\r\n", "Lake", "Sea", true, "Sea=-1;0,0;1,1;\r\n"},
    {"the pictures-folder line stays", "/maps/europe/\r\nb.jpg/Rome=-1;0,0;1,1;\r\n", "Rome", "Roma", true,
     "/maps/europe/\r\nb.jpg/Roma=-1;0,0;1,1;\r\n"},
    {"LF lines come back with CR LF", "b.jpg/Oslo=-1;0,0;1,1;\na.jpg/Bern=-1;0,0;1,1;\n", "Oslo", "Kristiania",
     true, "a.jpg/Bern=-1;0,0;1,1;\r\nb.jpg/Kristiania=-1;0,0;1,1;\r\n"},
    {"a Windows-1252 file stays Windows-1252", "Z\xfcrich.jpg/Z\xfcrich=-1;1,1;2,2;\r\nA.jpg/Bern=-1;0,0;1,1;\r\n",
     "Bern", "Genf", true, "A.jpg/Genf=-1;0,0;1,1;\r\nZ\xfcrich.jpg/Z\xfcrich=-1;1,1;2,2;\r\n"},
    {"a UTF-8 name", "A.jpg/Bern=-1;0,0;1,1;\r\n", "Bern", "Z\xc3\xbcrich", true,
     "A.jpg/Z\xc3\xbcrich=-1;0,0;1,1;\r\n"},
};

TEST_F(ListView, RenameHotSpotWritesExactlyTheRenamedFile)
{
    for (const RenameCase& c : kRenames) {
        SCOPED_TRACE(c.Name);
        // A fresh view per case, reading the same file name rewritten with each case's bytes.
        TZarnListView fresh(nullptr, *controller);
        const QString path = File("rename.hsf", c.Before);
        fresh.SetFileName(path);
        const QStringList names = fresh.Names();
        // Names are converted from UTF-8 so the last case passes a non-ASCII name.
        EXPECT_EQ(fresh.RenameHotSpot(path, QString::fromUtf8(c.Old), QString::fromUtf8(c.New)), c.Renamed);
        EXPECT_EQ(ReadBytes(path), c.After);
        // Renaming rewrites the file but leaves the view's Names as loaded.
        EXPECT_EQ(fresh.Names(), names); // the list itself shows the new caption
    }
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(ListView, ARefusedNameWritesNothingAndSaysWhy)
{
    // The file's lines are out of sorted order, so any write would reorder them and show.
    const QByteArray before = "b.jpg/Rome=-1;0,0;1,1;\r\na.jpg/Oslo=-1;0,0;1,1;\r\n"; // unsorted: a write shows
    const QString path = File("refuse.hsf", before);
    view->SetFileName(path);
    // Refused are the empty name, any name holding "=", and any holding CR or LF.
    const QString refused[] = {"", "Ro=me", "=", "Ro\rme", "Ro\nme", "Ro\r\nme"};
    for (const QString& name : refused) {
        SCOPED_TRACE(name.toStdString());
        // Messages are cleared so each refusal must give exactly one error.
        dialogs.Messages.clear();
        EXPECT_FALSE(view->RenameHotSpot(path, "Rome", name));
        EXPECT_EQ(ReadBytes(path), before);
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_EQ(dialogs.Messages[0].Type, TMsgDlgType::mtError);
        EXPECT_TRUE(dialogs.Messages[0].Text.contains("cannot be a hotspot name"));
    }
    // The loaded lines stay as read, unsorted and unrenamed.
    EXPECT_EQ(view->Lines().Lines(), (QStringList{"b.jpg/Rome=-1;0,0;1,1;", "a.jpg/Oslo=-1;0,0;1,1;"}));
}

TEST_F(ListView, AfterARenameLinesStaySortedAndLaterLoadsDropRepeats)
{
    const QString first = File("first.hsf", "b.jpg/Rome=-1;0,0;1,1;\r\na.jpg/Oslo=-1;0,0;1,1;\r\n");
    view->SetFileName(first);
    ASSERT_TRUE(view->RenameHotSpot(first, "Oslo", "Bergen"));
    // After the rename the lines in memory are sorted.
    EXPECT_EQ(view->Lines().Lines(), (QStringList{"a.jpg/Bergen=-1;0,0;1,1;", "b.jpg/Rome=-1;0,0;1,1;"}));
    view->SetFileName(File("second.hsf", "y.jpg/Q=-1;0,0;1,1;\r\nx.jpg/P=-1;0,0;1,1;\r\nY.JPG/q=-1;0,0;1,1;\r\n"));
    // After that rename, a later load sorts its lines and drops the third, which differs from the
    // first only in case.
    EXPECT_EQ(view->Lines().Lines(), (QStringList{"x.jpg/P=-1;0,0;1,1;", "y.jpg/Q=-1;0,0;1,1;"}));
    EXPECT_EQ(view->Names(), (QStringList{"P", "Q"}));
}

TEST_F(ListView, AFileThatCannotBeWrittenRaisesAndKeepsTheRenamedLine)
{
    const QString path = File("europe.hsf", "a.jpg/Oslo=-1;0,0;1,1;\r\n");
    view->SetFileName(path);
    // Renaming into a path inside a missing folder throws EFCreateError.
    EXPECT_THROW(view->RenameHotSpot(filesDir.filePath("no/such/folder.hsf"), "Oslo", "Bergen"), EFCreateError);
    // The line in memory is renamed before the failed write and stays renamed, while the loaded
    // file on disk is untouched.
    EXPECT_EQ(view->Lines().Lines(), QStringList{"a.jpg/Bergen=-1;0,0;1,1;"});
    EXPECT_EQ(ReadBytes(path), "a.jpg/Oslo=-1;0,0;1,1;\r\n");
}

class CaptionEdits : public ListView {
protected:
    void SetUp() override
    {
        // Every edit test starts from the filled, editable, visible list of kEurope.
        view->SetFileName(File("europe.hsf", kEurope));
        view->FillItems(false);
        view->SetReadOnly(false);
        Show();
    }
    // Types text into the in-place editor of item 0 and commits it.
    void Edit(const QString& text)
    {
        view->editItem(view->Item(0));
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        // Committing before closing writes the typed text to the item before the editor goes.
        emit view->itemDelegate()->commitData(editor);
        emit view->itemDelegate()->closeEditor(editor);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(CaptionEdits, OnEditedSeesTheOldCaptionAndMayChangeTheNewOne)
{
    std::vector<std::pair<QString, QString>> edits;
    // The handler gets the old caption from the item and the typed text by reference; whatever it
    // leaves there becomes the caption.
    view->OnEdited = [&](QObject* sender, TZarnListItem* item, QString& s) {
        EXPECT_EQ(sender, view.get());
        edits.emplace_back(item->Caption(), s);
        s = s.trimmed();
    };
    Edit(" Gaul ");
    // The handler saw the text as typed, spaces and all, and its trimmed result became the
    // caption.
    EXPECT_EQ(edits, (std::vector<std::pair<QString, QString>>{{"France", " Gaul "}}));
    EXPECT_EQ(view->Item(0)->Caption(), "Gaul");
    Edit("Gaul"); // unchanged: nothing to report
    EXPECT_EQ(edits.size(), 1u);
}

TEST_F(CaptionEdits, ARefusedNameOrAFailingHandlerKeepsTheCaption)
{
    int edits = 0;
    view->OnEdited = [&](QObject*, TZarnListItem*, QString&) { ++edits; };
    // A name holding "=" is refused before OnEdited runs, with one message.
    Edit("Ga=ul");
    EXPECT_EQ(view->Item(0)->Caption(), "France");
    EXPECT_EQ(edits, 0);
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("cannot be a hotspot name"));

    // A handler that throws EFCreateError leaves the caption unchanged and its message is shown as
    // an error.
    view->OnEdited = [](QObject*, TZarnListItem*, QString&) { throw EFCreateError("Cannot create file x.hsf"); };
    Edit("Gaul");
    EXPECT_EQ(view->Item(0)->Caption(), "France");
    EXPECT_EQ(dialogs.Errors, QStringList{"Cannot create file x.hsf"});
}

TEST_F(CaptionEdits, F2EditsOnlyWhenNotReadOnly)
{
    view->setCurrentRow(0);
    // F2 on the current row opens the in-place editor while the list is not read-only.
    QTest::keyClick(view.get(), Qt::Key_F2);
    EXPECT_NE(view->viewport()->findChild<QLineEdit*>(), nullptr);
    // Escape closes the editor, and deferred deletes remove it, so the read-only check below
    // starts with no editor.
    QTest::keyClick(view->viewport()->findChild<QLineEdit*>(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(view->viewport()->findChild<QLineEdit*>(), nullptr);

    view->SetReadOnly(true);
    // Once read-only, F2 opens nothing and the caption stays.
    QTest::keyClick(view.get(), Qt::Key_F2);
    EXPECT_EQ(view->viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(view->Item(0)->Caption(), "France");
}

} // namespace
