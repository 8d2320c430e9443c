#include "MainWindowFixture.h"
#include "FileSizeLimit.h"
#include "PictozonesScrollBox.h"
#include "gui/PaintBox.h"
#include "gui/SpeedButton.h"
#include "browse/uListBrowseMaps.h"
#include "trees/uPictozonesTreeView.h"
#include "settings/uZarnController.h"
#include "quiz/uZarnGame.h"
#include "trees/uZarnListView.h"

#include "gui/WhenFramed.h"

#include <QAction>
#include <QExposeEvent>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST_F(MainWindow, FirstShowListsTheMapsAndShowsTheLastWithItsTabsAndNames)
{
    // Picture nodes are named without their extension.
    EXPECT_EQ(TreeTexts(), (QStringList{"Maps", "Asia", "Asia", "Europe", "Europe"}));
    EXPECT_TRUE(window->TreeView()->isVisible());
    ASSERT_NE(window->CurrentPictozone(), nullptr);
    EXPECT_EQ(window->CurrentPictozone()->ImageFileName(), "Europe.bmp");
    EXPECT_EQ(Tabs(), (QStringList{"Europe", "Rivers"}));
    EXPECT_EQ(ListNames(), (QStringList{"France", "Spain"}));
    EXPECT_EQ(window->HsfFileName(), Folder() + "Europe/Europe.hsf");
    EXPECT_EQ(window->OverviewFileName(), Folder() + "Europe/Europe.bmp");
    EXPECT_EQ(window->windowTitle(), "Browsing Maps");
}

TEST_F(MainWindow, ClickingAHotspotSelectsItsNameAndSelectingANameShowsItsHotspot)
{
    QTest::mouseClick(PictureArea(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    ASSERT_NE(window->HotSpotList()->Selected(), nullptr);
    EXPECT_EQ(window->HotSpotList()->Selected()->Caption(), "France");
    EXPECT_EQ(window->StatusText(0), "France");

    window->HotSpotList()->setCurrentItem(window->HotSpotList()->Item(1));
    EXPECT_EQ(window->StatusText(0), "Spain");
    EXPECT_EQ(window->StatusText(1), "");
    TPictozones* zones = window->CurrentPictozone()->Pictozones();
    ASSERT_GE(zones->HotIndex(), 0);
    EXPECT_EQ(zones->HotIndex(), 1); // entries: France, Spain

    // Another tab loads its own names and hotspots.
    window->TabControl1()->setCurrentIndex(1);
    EXPECT_EQ(ListNames(), QStringList{"Rhine"});
    QStringList hit;
    zones->HotspotsAt(310, 50, hit);
    EXPECT_EQ(hit, QStringList{"Rhine"});
}

TEST_F(MainWindow, RenamingInTheListRenamesInThePictureAndTheFile)
{
    TZarnListItem* item = window->HotSpotList()->Item(0);
    QString name = "Gaul";
    window->HotSpotList()->OnEdited(window->HotSpotList(), item, name);
    EXPECT_EQ(name, "Gaul");
    EXPECT_EQ(ReadBytes(Folder() + "Europe/Europe.hsf"),
              "Europe.bmp/Gaul=-1;50,50;150,150;\r\nEurope.bmp/Spain=-3;160,160;260,260;\r\n");
    QStringList hit;
    window->CurrentPictozone()->Pictozones()->HotspotsAt(60, 60, hit);
    EXPECT_EQ(hit, QStringList{"Gaul"});

    QString bad = "Spain=Old";
    window->HotSpotList()->OnEdited(window->HotSpotList(), window->HotSpotList()->Item(1), bad);
    EXPECT_EQ(bad, "Spain"); // refused: the caption stays
    EXPECT_EQ(ReadBytes(Folder() + "Europe/Europe.hsf"),
              "Europe.bmp/Gaul=-1;50,50;150,150;\r\nEurope.bmp/Spain=-3;160,160;260,260;\r\n");
}

TEST_F(MainWindow, AddAndDeleteHotspotFiles)
{
    std::deque<std::optional<QString>> answers{QString("Lakes"), QString("Europe"), QString("../evil"), std::nullopt};
    window->AskFileName = [&] {
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    };
    window->AddTabActionExecute();
    EXPECT_EQ(Tabs(), (QStringList{"Europe", "Rivers", "Lakes"}));
    EXPECT_EQ(window->TabControl1()->currentIndex(), 2);
    EXPECT_EQ(ReadBytes(Folder() + "Europe/Lakes.hsf"), "");
    EXPECT_TRUE(ListNames().isEmpty());

    window->AddTabActionExecute(); // an existing file is only selected
    EXPECT_EQ(window->TabControl1()->currentIndex(), 0);
    EXPECT_EQ(ListNames(), (QStringList{"France", "Spain"}));
    window->AddTabActionExecute(); // refused
    EXPECT_FALSE(QFile::exists(Folder() + "evil.hsf"));
    ASSERT_FALSE(dialogs.Messages.empty());
    EXPECT_TRUE(dialogs.Messages.back().Text.contains("../evil"));
    window->AddTabActionExecute(); // cancelled
    EXPECT_EQ(Tabs().size(), 3);

    // A file with names is never deleted.
    const size_t before = dialogs.Messages.size();
    window->DeteteTabActionExecute();
    EXPECT_EQ(dialogs.Messages.size(), before);
    EXPECT_TRUE(QFile::exists(Folder() + "Europe/Europe.hsf"));

    window->TabControl1()->setCurrentIndex(2);
    dialogs.Answers.push_back(mrCancel);
    window->DeteteTabActionExecute();
    EXPECT_TRUE(QFile::exists(Folder() + "Europe/Lakes.hsf"));
    EXPECT_EQ(dialogs.Captions.back(), "Question");
    EXPECT_EQ(dialogs.Messages.back().Text, "Are you sure you want to remove this definition file? ");
    dialogs.Answers.push_back(mrOk);
    window->DeteteTabActionExecute();
    EXPECT_FALSE(QFile::exists(Folder() + "Europe/Lakes.hsf"));
    EXPECT_EQ(Tabs(), (QStringList{"Europe", "Rivers"}));
    EXPECT_EQ(ListNames(), (QStringList{"France", "Spain"}));
}

TEST_F(MainWindow, ClosingStoresSelectionPanelAndZoomsAndTheNextShowRestoresThem)
{
    window->TreeView()->SetSelected(window->TreeView()->Item(2)); // Asia.bmp
    EXPECT_EQ(window->CurrentPictozone()->ImageFileName(), "Asia.bmp");
    window->CurrentPictozone()->Pictozones()->SetScale(150);
    window->close();
    const QByteArray text = ReadBytes(store.filePath("registry.reg")).replace("\r\n", "\n");
    EXPECT_TRUE(text.contains("\"PictoSelected\"=dword:00000002")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"Asia.bmp\"=dword:00000096"));
    EXPECT_TRUE(text.contains("\"ListBrowsePanel2\"="));
    EXPECT_TRUE(text.contains("\"BrowseMapsWidth\"="));
    EXPECT_EQ(window->HotSpotList(), nullptr);

    Open();
    ASSERT_NE(window->CurrentPictozone(), nullptr);
    EXPECT_EQ(window->CurrentPictozone()->ImageFileName(), "Asia.bmp");
    EXPECT_EQ(window->CurrentPictozone()->Pictozones()->Scale(), 150);
    EXPECT_EQ(ListNames(), QStringList{"Nepal"});
}

// The place is the frame's corner. A window manager frames the window only
// after it is shown (here a title bar of 20, borders of 1 and a bottom edge
// of 5): the window comes back where it was closed, start after start, and
// so does the stored place.
TEST_F(MainWindow, TheWindowComesBackWhereItWasClosedStartAfterStart)
{
    window->close();
    {
        TRegistryBracket bracket(*AppRegistry);
        AppRegistry->WriteInteger("Forms", "BrowseMapsLeft", 300);
        AppRegistry->WriteInteger("Forms", "BrowseMapsTop", 300);
    }
    const QMargins frame(1, 20, 1, 5);
    bool framed = false;
    for (int start = 1; start <= 4; ++start) {
        SCOPED_TRACE(start);
        window = std::make_unique<TListBrowseMaps>(forms, timers);
        framed = false;
        window->FramePlace().WhenFramed().FrameMargins = [&] { return framed ? frame : QMargins(); };
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        framed = true;
        QExposeEvent exposed(QRect(QPoint(), window->size()));
        QApplication::sendEvent(window->windowHandle(), &exposed);
        EXPECT_EQ(window->geometry().topLeft(), QPoint(301, 320));
        window->close();
        TRegistryBracket bracket(*AppRegistry);
        EXPECT_EQ(AppRegistry->ReadInteger("Forms", "BrowseMapsLeft", 0), 300);
        EXPECT_EQ(AppRegistry->ReadInteger("Forms", "BrowseMapsTop", 0), 300);
    }
    window.reset();
}

// A box that shows no picture (the root's, from the first refresh on, or a
// folder's own) has no zoom to store: the close stores the pictures' zooms
// and nothing under an empty name.
TEST_F(MainWindow, ClosingStoresNoZoomForABoxWithoutAPicture)
{
    window->SpeedButton4Click(); // the root gets a box of its own
    window->close();
    const QByteArray text = ReadBytes(store.filePath("registry.reg")).replace("\r\n", "\n");
    EXPECT_TRUE(text.contains("\"Europe.bmp\"=dword:00000064")) << text.toStdString();
    EXPECT_FALSE(text.contains("@=")) << text.toStdString();
}

// A store that cannot be written does not stop the close half way: every
// setting is tried, the boxes and the list are freed, and one error names
// every setting that was not saved.
TEST_F(MainWindow, ClosingWithAStoreThatCannotBeWrittenClosesAndNamesWhatWasNotSaved)
{
    const QByteArray before = ReadBytes(store.filePath("registry.reg"));
    {
        const FileSizeLimit full(16);
        window->close();
    }
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->HotSpotList(), nullptr);
    EXPECT_EQ(window->CurrentPictozone(), nullptr);
    EXPECT_EQ(ReadBytes(store.filePath("registry.reg")), before);
    ASSERT_EQ(dialogs.Errors.size(), 2u); // the close, then the hiding
    for (const char* name : {"Forms\\ListBrowsePanel2", "Forms\\PictoSelected", "Forms\\PictoTopItem",
                             "Scales\\Asia.bmp", "Scales\\Europe.bmp"})
        EXPECT_TRUE(dialogs.Errors[0].contains(QString::fromLatin1(name))) << dialogs.Errors[0].toStdString();
    EXPECT_TRUE(dialogs.Errors[0].contains(store.filePath("registry.reg")));
    EXPECT_TRUE(dialogs.Errors[1].startsWith("Not saved: Forms\\TreePanelWidth, Forms\\BrowseMapsLeft"));

    // Nothing was lost for the next start.
    Open();
    ASSERT_NE(window->CurrentPictozone(), nullptr);
    EXPECT_EQ(ListNames(), (QStringList{"France", "Spain"}));
}

TEST_F(MainWindow, ASelectionPastTheTreeFallsBackToTheLastNode)
{
    window->close();
    {
        TRegistryBracket bracket(*AppRegistry);
        AppRegistry->WriteInteger("Forms", "PictoSelected", 99);
    }
    Open();
    ASSERT_NE(window->CurrentPictozone(), nullptr);
    EXPECT_EQ(window->CurrentPictozone()->ImageFileName(), "Europe.bmp");
}

// The start makes the tree and begins decoding the map it is about to show
// before the first show, which keeps that tree and shows the map decoded
// ahead; no picture read ahead is left behind, whichever node was stored.
TEST_F(MainWindow, APreparedFirstShowShowsWhatAPlainOneShows)
{
    const auto boxes = [this] { return window->findChildren<TPictozonesScrollBox*>(); };
    const auto readingAhead = [&] {
        int reading = 0;
        for (const TPictozonesScrollBox* box : boxes())
            reading += box->ReadingPictureAhead();
        return reading;
    };
    const auto openWith = [&](int selected, bool prepared) {
        window->close();
        window.reset();
        {
            TRegistryBracket bracket(*AppRegistry);
            AppRegistry->WriteInteger("Forms", "PictoSelected", selected);
        }
        window = std::make_unique<TListBrowseMaps>(forms, timers);
        if (prepared) {
            window->PrepareFirstShow();
            // The root has no map: the show ends on the last node's.
            EXPECT_EQ(readingAhead(), 1);
        }
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    };
    const struct {
        int Selected;
        const char* Shown;
    } cases[] = {{2, "Asia.bmp"}, {1, "Asia.bmp"}, {3, "Europe.bmp"}, {99, "Europe.bmp"}, {0, "Europe.bmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "node " << c.Selected);
        openWith(c.Selected, false);
        const QStringList plainTree = TreeTexts();
        const qsizetype plainBoxes = boxes().size();
        openWith(c.Selected, true);
        ASSERT_NE(window->CurrentPictozone(), nullptr);
        EXPECT_EQ(window->CurrentPictozone()->ImageFileName(), c.Shown);
        EXPECT_FALSE(window->CurrentPictozone()->Pictozones()->Picture().Image().isNull());
        EXPECT_EQ(TreeTexts(), plainTree);
        EXPECT_EQ(boxes().size(), plainBoxes) << "the tree was made once";
        EXPECT_EQ(readingAhead(), 0);
    }
}

TEST_F(MainWindow, NewGameWithoutMapsAndExit)
{
    ZarnController->SelectedFiles.clear();
    window->NewBtnClick();
    ASSERT_EQ(dialogs.Captions, QStringList{"Warning"});
    EXPECT_EQ(dialogs.Messages.back().Text, "No maps selected!");
    EXPECT_EQ(CurrentGame, nullptr);

    // The menu carries the commands with their accelerators and shortcuts.
    ASSERT_NE(window->Action("&New game"), nullptr);
    EXPECT_EQ(window->Action("&New game")->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(window->Action("E&xit")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));

    dialogs.Answers.push_back(mrCancel);
    window->Action("E&xit")->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(dialogs.Captions.back(), "Confirmation");
    EXPECT_EQ(dialogs.Messages.back().Text, "Are you sure you want to leave?");
    dialogs.Answers.push_back(mrOk);
    window->Action("E&xit")->trigger();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindow, ANewGameShowsTheFirstLevelAndStartsItASecondLater)
{
    ZarnController->SelectedFiles = QStringList{Folder() + "Europe/Europe.hsf"};
    ZarnController->MusicOn = false;
    window->NewBtnClick();
    ASSERT_NE(CurrentGame, nullptr);
    EXPECT_EQ(dialogs.Messages.back().Text, "Level 1\r\nScore 0");
    EXPECT_TRUE(window->Timer1().Enabled());
    timers.Advance(999);
    EXPECT_TRUE(window->Timer1().Enabled());
    timers.Advance(1);
    EXPECT_FALSE(window->Timer1().Enabled());
}

TEST_F(MainWindow, RefreshRebuildsTheTreeAndSelectsANodeAgain)
{
    QDir().mkpath(icons.FilePath("Africa"));
    WritePicture(icons.FilePath("Africa/Africa.bmp"), 100, 100);
    WriteBytes(icons.FilePath("Africa/Africa.hsf"), "Africa.bmp/Chad=-1;1,1;50,50;\r\n");
    ZarnController->AllFolders << Folder() + "Africa/";
    ZarnController->AllHsfFiles << Folder() + "Africa/Africa.hsf";
    window->SpeedButton4Click();
    EXPECT_EQ(TreeTexts(), (QStringList{"Maps", "Africa", "Africa", "Asia", "Asia", "Europe", "Europe"}));
    ASSERT_NE(window->CurrentPictozone(), nullptr);
    EXPECT_EQ(window->CurrentPictozone()->ImageFileName(), "Europe.bmp");
}

// Refreshing names no country of its own accord: the list that takes the
// keyboard focus from a box that went away gets no current name.
TEST_F(MainWindow, RefreshLeavesNoHotspotChosen)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->CurrentPictozone()->setFocus();
    window->SpeedButton4Click();
    QCoreApplication::processEvents();
    ASSERT_NE(window->CurrentPictozone(), nullptr);
    EXPECT_EQ(window->StatusText(0), "");
    EXPECT_LT(window->CurrentPictozone()->Pictozones()->HotIndex(), 0);
    EXPECT_EQ(window->HotSpotList()->Selected(), nullptr);
}

// The picture area owns every box and keeps only those a node refers to:
// refreshing replaces them, however often it runs. (The root gets a box of
// its own from the first refresh on.) A box is made when first asked for:
// referenced() makes every one.
TEST_F(MainWindow, RefreshingKeepsOneBoxPerNode)
{
    const auto boxes = [this] { return window->findChildren<TPictozonesScrollBox*>().size(); };
    const auto referenced = [this] {
        QSet<const QObject*> held;
        for (TTreeNode* node = window->TreeView()->FirstNode(); node; node = node->GetNext())
            if (QObject* box = TBrowseMaps::BoxOf(node))
                held.insert(box);
        return held.size();
    };
    qsizetype held = referenced();
    EXPECT_EQ(boxes(), held);
    window->SpeedButton4Click();
    const qsizetype afterOne = referenced();
    EXPECT_EQ(boxes(), afterOne);
    for (int i = 0; i < 5; ++i)
        window->SpeedButton4Click();
    held = referenced();
    EXPECT_EQ(held, afterOne);
    EXPECT_EQ(boxes(), afterOne);
}

// Names that start alike must be told apart: the list shows every name
// whole.
TEST_F(MainWindow, TheHotspotListShowsWholeNames)
{
    // Long names among many short ones, as a real map has them.
    QByteArray lines = "Europe.bmp/Democratic Republic of the Congo=-1;1,1;5,5;\r\n"
                       "Europe.bmp/Democratic People's Republic of Korea=-1;1,1;5,5;\r\n";
    for (int i = 0; i < 200; ++i)
        lines += "Europe.bmp/P" + QByteArray::number(i) + "=-1;50,50;150,150;\r\n";
    WriteBytes(icons.FilePath("Europe/Europe.hsf"), lines);
    window->SpeedButton4Click();
    QApplication::processEvents();
    TZarnListView* list = window->HotSpotList();
    ASSERT_EQ(list->count(), 202);
    for (int i = 0; i < list->count(); ++i) {
        QStyleOptionViewItem option;
        option.initFrom(list);
        const QModelIndex index = list->model()->index(i, 0);
        EXPECT_GE(list->visualRect(index).width(), list->itemDelegate()->sizeHint(option, index).width())
            << list->item(i)->text().toStdString();
    }
}

TEST_F(MainWindow, PicturesAreLoadedWithinTheSettingsLimits)
{
    window->close();
    ZarnController->InputLimits.MaxPicturePixels = 400 * 300 - 1;
    Open();
    ASSERT_EQ(dialogs.Errors.size(), 1u);
    EXPECT_EQ(dialogs.Errors[0],
              "Picture " + Folder() + "Europe/Europe.bmp is too large: 400 x 300 pixels (at most 119999 pixels)");

    // Asia's picture is within them.
    window->TreeView()->SetSelected(window->TreeView()->Item(2)); // Asia.bmp
    ASSERT_NE(window->CurrentPictozone(), nullptr);
    EXPECT_EQ(window->CurrentPictozone()->Pictozones()->Picture().Width(), 300);
}

class BrowseVariants : public MainWindow {};

TEST_F(BrowseVariants, BlankMapsShowTheUnlabelledPictureUnderTheLabelledName)
{
    WritePicture(icons.FilePath("Europe/Europm.bmp"), 400, 300, Qt::gray);
    window->close();
    ZarnController->ClearedMaps = true;
    Open();
    // The unlabelled picture's node is listed under the labelled name.
    EXPECT_EQ(TreeTexts(), (QStringList{"Maps", "Asia", "Asia", "Europe", "Europe", "Europe"}));
    // The folder node shows the unlabelled picture.
    window->TreeView()->SetSelected(window->TreeView()->Item(3));
    ASSERT_NE(window->CurrentPictozone(), nullptr);
    EXPECT_EQ(window->CurrentPictozone()->ImageFileName(), "Europm.bmp");
    // The lines were turned to the unlabelled picture: its hotspots answer.
    QStringList hit;
    window->CurrentPictozone()->Pictozones()->HotspotsAt(60, 60, hit);
    EXPECT_EQ(hit, QStringList{"France"});
}

TEST(BrowseMapsVariant, OnlyThePathBelowTheProgramFolderCounts)
{
    QTemporaryDir store;
    QTemporaryDir base;
    const QString folder = base.filePath("opt/em.x/");
    QDir().mkpath(folder);
    ScopedProgramFolder program(folder);
    CreateSettings(store.filePath("r.reg"), folder);
    EXPECT_TRUE(TBrowseMaps::IsShownVariant(folder + "World/World.jpg"));
    EXPECT_FALSE(TBrowseMaps::IsShownVariant(folder + "World/Worlm.jpg"));
    ZarnController->ClearedMaps = true;
    EXPECT_TRUE(TBrowseMaps::IsShownVariant(folder + "World/Worlm.jpg"));
    EXPECT_FALSE(TBrowseMaps::IsShownVariant(folder + "World/World.jpg"));
    DestroySettings();
}

} // namespace

namespace {

TEST(MainWindowWithoutIcons, MissingTreeIconsAreReportedAndRefreshDoesNotCrash)
{
    IconFolder icons(kHsfIcon | kJpgIcon); // no folder icon
    QTemporaryDir store;
    FakeDialogs dialogs;
    ManualTimers timers;
    TAppForms forms;
    CreateSettings(store.filePath("registry.reg"), ProgramFolder());
    {
        TListBrowseMaps window(forms, timers);
        window.show();
        ASSERT_EQ(dialogs.Errors.size(), 1u);
        EXPECT_EQ(dialogs.Errors[0], "Missing files. Please Reinstall");
        // Refresh tries again; the button's guard reports it again.
        QTest::mouseClick(window.SpeedButton4, Qt::LeftButton);
        ASSERT_EQ(dialogs.Errors.size(), 2u);
        EXPECT_EQ(dialogs.Errors[1], "Missing files. Please Reinstall");
    }
    DestroySettings();
}

} // namespace
