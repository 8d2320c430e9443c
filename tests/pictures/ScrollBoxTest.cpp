/*
 * Tests TPictozonesScrollBox, the scroll area around a TCustomPictozones. It merges hotspot files
 * into the component's sorted lines, builds regions for the shown picture and turns presses into
 * hotspot events or into drags that scroll the view. It centres on hotspots and fractions, renames
 * hotspots in place and keeps a case-insensitive set of every name it has read. The fixture shows
 * a 1000 x 800 picture in a 200 x 150 box with two hotspot files and one that does not exist, then
 * loads the image once exposed. Static name readers and the mute rule are checked on boxes without
 * a picture.
 */
#include "FakeDialogs.h"
#include "PictozonesScrollBox.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "ZoomerPanel.h"
#include "gui/PaintBox.h"

#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

// A box of 200 x 150 around a 1000 x 800 picture with two overlapping
// hotspots and one elsewhere.
class ScrollBox : public ::testing::Test {
protected:
    // The missing file is listed as well: it stays in HotSpotFiles but adds no lines.
    void SetUp() override
    {
        WritePicture(dir.filePath("world.bmp"), 1000, 800);
        WriteBytes(dir.filePath("a.hsf"), "world.bmp/Lake=-1;100,100;200,200;\r\n"
                                          "world.bmp/Bay=-1;150,150;300,300;\r\n");
        WriteBytes(dir.filePath("b.hsf"), "world.bmp/Peak=-3;600,500;700,600;\r\n"
                                          "other.bmp/Lake=-1;0,0;5,5;\r\n"
                                          "/old/maps/\r\n");
        box.resize(200, 150);
        box.SetPicturesDir(dir.path());
        box.SetHotSpotFiles({"a.hsf", "b.hsf", "missing.hsf"});
        box.SetPicturePath(dir.filePath("world.bmp"));
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        ASSERT_TRUE(box.EnsureImageLoaded());
    }

    QWidget* Area() const { return box.Pictozones()->PaintBox(); }
    int H() const { return box.horizontalScrollBar()->value(); }
    int V() const { return box.verticalScrollBar()->value(); }

    QTemporaryDir dir;
    FakeDialogs dialogs;
    TPictozonesScrollBox box;
};

TEST_F(ScrollBox, MergesFilesAndBuildsRegionsOfTheShownPicture)
{
    // 2 + 3 lines, the folder line included; only the three world.bmp lines give regions, and
    // IsHotspotIn matches names whatever their letter case.
    EXPECT_EQ(box.Pictozones()->HotspotsDef().Count(), 5);
    EXPECT_EQ(box.Pictozones()->PictureFilename(), "world.bmp");
    EXPECT_EQ(box.Pictozones()->Regions().size(), 3u);
    EXPECT_EQ(box.HotSpotFiles(), (QStringList{"a.hsf", "b.hsf", "missing.hsf"}));
    EXPECT_TRUE(box.IsHotspotIn("lake"));
    EXPECT_TRUE(box.IsHotspotIn("PEAK"));
    EXPECT_FALSE(box.IsHotspotIn("Sea"));
    // At 100 % the component is the picture plus a one-pixel frame on each side.
    EXPECT_EQ(box.Pictozones()->size(), QSize(1002, 802));
}

TEST_F(ScrollBox, LeftPressRaisesOneEventPerNameThenOneWithAll)
{
    QStringList single;
    std::vector<QStringList> all;
    box.OnHotSpotClicked = [&](QObject* sender, const QString& name, int x, int y) {
        EXPECT_EQ(sender, &box);
        single << QString("%1@%2,%3").arg(name).arg(x).arg(y);
    };
    box.OnHotSpotsClicked = [&](const QStringList& names) { all.push_back(names); };
    // (160, 170) lies in Lake (100 to 199) and Bay (150 to 299); each name is raised in line order
    // with the point, then all names once.
    QTest::mouseClick(Area(), Qt::LeftButton, Qt::NoModifier, QPoint(160, 170));
    EXPECT_EQ(single, (QStringList{"Bay@160,170", "Lake@160,170"}));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], (QStringList{"Bay", "Lake"}));
    EXPECT_FALSE(box.Dragging());

    QTest::mouseClick(Area(), Qt::LeftButton, Qt::NoModifier, QPoint(900, 10)); // empty ground
    QTest::mouseClick(Area(), Qt::RightButton, Qt::NoModifier, QPoint(160, 170)); // drags only
    // Empty ground raised no event at all and the right button only dragged, so neither count
    // grew.
    EXPECT_EQ(single.size(), 2);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(ScrollBox, RightDragMovesTheViewByThePointersTravelAtRelease)
{
    // Scroll values start at 100 so the view can move both ways.
    box.horizontalScrollBar()->setValue(100);
    box.verticalScrollBar()->setValue(100);
    QTest::mousePress(Area(), Qt::RightButton, Qt::NoModifier, QPoint(300, 300));
    EXPECT_TRUE(box.Dragging());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
    auto move = [&](QPoint p) {
        QMouseEvent event(QEvent::MouseMove, p, Area()->mapToGlobal(p), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(Area(), &event);
    };
    // Only the last move before the release counts: 330 - 300 = 30 and 280 - 300 = -20, so the
    // values become 130 and 80 whatever the release point.
    move({310, 295});
    move({330, 280});
    EXPECT_EQ(H(), 100); // the view jumps only at the release
    QTest::mouseRelease(Area(), Qt::RightButton, Qt::NoModifier, QPoint(500, 500));
    EXPECT_EQ(H(), 130);
    EXPECT_EQ(V(), 80);
    EXPECT_FALSE(box.Dragging());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A press and release without a move changes nothing; travel beyond the
    // range stops at its ends.
    QTest::mouseClick(Area(), Qt::RightButton, Qt::NoModifier, QPoint(300, 300));
    EXPECT_EQ(H(), 130);
    QTest::mousePress(Area(), Qt::RightButton, Qt::NoModifier, QPoint(300, 300));
    // 130 + (-5000 - 300) is below 0 and 80 + 4700 is beyond the maximum, so both values are held
    // at the ends of their ranges.
    move({-5000, 5000});
    QTest::mouseRelease(Area(), Qt::RightButton, Qt::NoModifier, QPoint(0, 0));
    EXPECT_EQ(H(), 0);
    EXPECT_EQ(V(), box.verticalScrollBar()->maximum());
}

TEST_F(ScrollBox, NormalScrollDragsWithAnyButtonAndStillClicks)
{
    // With NormalScroll a left press both starts a drag and raises the click, at the press itself.
    box.SetNormalScroll(true);
    int clicks = 0;
    box.OnHotSpotsClicked = [&](const QStringList&) { ++clicks; };
    QTest::mousePress(Area(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 120));
    EXPECT_TRUE(box.Dragging());
    EXPECT_EQ(clicks, 1);
    QTest::mouseRelease(Area(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 120));
    EXPECT_FALSE(box.Dragging());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ScrollBox, HidingOrDestroyingMidDragRestoresTheCursor)
{
    QTest::mousePress(Area(), Qt::RightButton, Qt::NoModifier, QPoint(300, 300));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    // Hiding the box ends the drag and lifts the override cursor.
    box.hide();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(box.Dragging());

    {
        TPictozonesScrollBox other;
        other.SetNormalScroll(true);
        // The component's mouse-down handler is called directly on a box never shown; leaving the
        // scope destroys the box, which lifts the cursor.
        other.Pictozones()->OnImageMouseDown(other.Pictozones(), TMouseButton::mbLeft, ssLeft, 1, 1);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ScrollBox, CentringAndFractions)
{
    // The hotspot's centre is put in the middle of the view, 650 - 200 / 2 by 550 - 150 / 2, and
    // highlighted as entry 2 of the sorted entries.
    box.ShowHotspot("Peak", true); // centre (650, 550)
    EXPECT_EQ(H(), 650 - 100);
    EXPECT_EQ(V(), 550 - 75);
    EXPECT_EQ(box.Pictozones()->HotIndex(), 2); // entries: Bay, Lake, Peak

    // Fractions of the component size are centred and then held in the scroll range, whose maximum
    // is 1002 - 200 by 802 - 150.
    box.CenterOnFraction(0.999, 0.999); // near the far corner: picture size - box size
    EXPECT_EQ(H(), 1002 - 200);
    EXPECT_EQ(V(), 802 - 150);
    box.CenterOnFraction(0.0, 0.0);
    EXPECT_EQ(H(), 0);
    EXPECT_EQ(V(), 0);

    // A name held only by another picture, or in another case: no scroll.
    box.horizontalScrollBar()->setValue(40);
    // ShowHotspot matches region names exactly, so neither the scroll nor the highlight on Peak
    // changes.
    box.ShowHotspot("lake", true);
    EXPECT_EQ(H(), 40);
    EXPECT_EQ(box.Pictozones()->HotIndex(), 2);
}

TEST_F(ScrollBox, DistanceIsTheRootOfTheProductOfPercentages)
{
    // Lake centre (150, 150) of a 1002 x 802 component.
    EXPECT_EQ(box.HotspotDistance("Lake", 150, 700), 0);  // straight below the centre
    EXPECT_EQ(box.HotspotDistance("Lake", 651, 551), 50); // 50 % both ways
    EXPECT_EQ(box.HotspotDistance("Lake", 171, 161), 1);  // sqrt(2 x 1)
    EXPECT_EQ(box.HotspotDistance("Lake", 651, 170), 10); // sqrt(50 x 2)
    EXPECT_EQ(box.HotspotDistance("Sea", 0, 0), 100);
    EXPECT_EQ(box.HotspotDistance("lake", 0, 0), 100); // held, but no region of that exact name
}

TEST_F(ScrollBox, RenameChangesOnlyTheTargetAndFollowsInClicks)
{
    // WriteHotSpot refuses an empty name, one containing '=' or a line break, and a target with no
    // exactly matching name, returning false each time.
    EXPECT_FALSE(box.WriteHotSpot("Bay", ""));
    EXPECT_FALSE(box.WriteHotSpot("Bay", "Salt=Bay"));
    EXPECT_FALSE(box.WriteHotSpot("Bay", "Two\nLines"));
    EXPECT_FALSE(box.WriteHotSpot("Nowhere", "Sea"));
    EXPECT_FALSE(box.WriteHotSpot("bay", "Sea")); // names match exactly
    // A valid rename rewrites only the name part of the line, keeping picture and data, and the
    // regions follow, so the new name is hit and each slot still matches its entry.
    EXPECT_TRUE(box.WriteHotSpot("Bay", "Great Bay"));
    EXPECT_TRUE(box.Pictozones()->HotspotsDef().Lines().contains("world.bmp/Great Bay=-1;150,150;300,300;"));
    QStringList names;
    box.OnHotSpotsClicked = [&](const QStringList& hit) { names = hit; };
    QTest::mouseClick(Area(), Qt::LeftButton, Qt::NoModifier, QPoint(160, 170));
    EXPECT_EQ(names, (QStringList{"Great Bay", "Lake"}));
    for (const TRegionEntry& entry : box.Pictozones()->Regions())
        EXPECT_EQ(box.Pictozones()->HotspotsDef().Objects(entry.Line), entry.Handle());
}

TEST_F(ScrollBox, RenameTakesTheFirstLineInSortedOrderOnly)
{
    // other.bmp/Lake sorts before world.bmp/Lake: it is the one renamed.
    EXPECT_TRUE(box.WriteHotSpot("Lake", "Pond"));
    // The search runs over all lines, not only those of the shown picture, and stops at the first
    // match.
    const QStringList lines = box.Pictozones()->HotspotsDef().Lines();
    EXPECT_TRUE(lines.contains("other.bmp/Pond=-1;0,0;5,5;"));
    EXPECT_TRUE(lines.contains("world.bmp/Lake=-1;100,100;200,200;"));
}

TEST_F(ScrollBox, LoadingOneFileReplacesLinesButNamesStayHeld)
{
    // Loading one file with true replaces all lines with its three; only Peak is a world.bmp
    // region, yet Bay, read earlier, is still held.
    box.LoadHotSpotFile("b.hsf", true);
    EXPECT_EQ(box.Pictozones()->HotspotsDef().Count(), 3);
    EXPECT_EQ(box.Pictozones()->Regions().size(), 1u);
    EXPECT_TRUE(box.IsHotspotIn("Bay"));

    box.LoadHotSpotFile("missing.hsf", true); // regions go, lines stay
    EXPECT_EQ(box.Pictozones()->HotspotsDef().Count(), 3);
    EXPECT_EQ(box.Pictozones()->Regions().size(), 0u);
}

// The main window loads the shown map's file again at every showing: what
// the box holds of names must not grow with that, whatever the letter case.
TEST_F(ScrollBox, LoadingFilesAgainAndAgainHoldsEachNameOnce)
{
    // c.hsf names Lake in capitals; after a.hsf and c.hsf are loaded again and again, the held
    // names are still Lake, Bay and Peak, each once whatever its letter case.
    WriteBytes(dir.filePath("c.hsf"), "world.bmp/LAKE=-1;100,100;200,200;\r\n");
    EXPECT_EQ(box.HeldNameCount(), 3);
    for (int i = 0; i < 100; ++i) {
        box.LoadHotSpotFile("a.hsf", true);
        box.LoadHotSpotFile("c.hsf", true);
    }
    EXPECT_EQ(box.HeldNameCount(), 3);
    EXPECT_TRUE(box.IsHotspotIn("lake"));
    EXPECT_TRUE(box.IsHotspotIn("Bay")); // no longer in the lines, still held
}

TEST_F(ScrollBox, ZoomSteps)
{
    // Zooming out from 10 gives 5 and goes no lower; at 10 % the component is 1000 / 10 + 2 by 800
    // / 10 + 2.
    box.Pictozones()->SetScale(10);
    box.ZoomOutStep();
    EXPECT_EQ(box.Pictozones()->Scale(), 5);
    box.ZoomOutStep();
    EXPECT_EQ(box.Pictozones()->Scale(), 5);
    box.ZoomInStep();
    EXPECT_EQ(box.Pictozones()->Scale(), 10);
    EXPECT_EQ(box.Pictozones()->size(), QSize(102, 82));
}

TEST(ScrollBoxNames, MuteRuleAndNameLoading)
{
    TPictozonesScrollBox box;
    // Lines with no dot, a dot first, or nothing at all are left alone by the rule.
    QStringList lines{"a.bmp/X=3;", "river.jpg/Y=-1;1,1;2,2;", "no dot", ".hidden/Z=3;", ""};
    QStringList untouched = lines;
    // Without Mute, ConvertToMute changes nothing.
    box.ConvertToMute(lines);
    EXPECT_EQ(lines, untouched);
    box.SetMute(true);
    // With Mute the character just before the first dot becomes m: a.bmp gives m.bmp and river.jpg
    // gives rivem.jpg.
    box.ConvertToMute(lines);
    EXPECT_EQ(lines, (QStringList{"m.bmp/X=3;", "rivem.jpg/Y=-1;1,1;2,2;", "no dot", ".hidden/Z=3;", ""}));

    QTemporaryDir dir;
    // The file has a line with no picture part, a folder line and a repeat of its first line.
    WriteBytes(dir.filePath("n.hsf"), "p.jpg/One=3;\r\nTwo=3;\r\n/folder/\r\np.jpg/One=3;\r\n");
    QStringList names{"Zero"};
    // Equal lines are one definition, but each line names its target.
    EXPECT_EQ(TPictozonesScrollBox::LoadHotSpotNames(dir.filePath("n.hsf"), names),
              (QStringList{"p.jpg/One=3;", "Two=3;", "/folder/"}));
    // Names are appended after the existing Zero; the folder line adds none, the line without a
    // picture still names Two, and the repeat adds One again.
    EXPECT_EQ(names, (QStringList{"Zero", "One", "Two", "One"}));
    // A missing file returns no lines and adds no names.
    EXPECT_TRUE(TPictozonesScrollBox::LoadHotSpotNames(dir.filePath("none.hsf"), names).isEmpty());
    EXPECT_EQ(names.size(), 4);
}

// The quiz reads only the names of its files: the same names, in the same
// order, from every encoding and every shape of line, as LoadHotSpotNames
// finds in the lines.
TEST(ScrollBoxNames, NamesAloneAreTheNamesOfTheLines)
{
    QTemporaryDir dir;
    const QByteArray files[] = {
        "p.jpg/One=3;\r\nTwo=3;\r\n/folder/\r\np.jpg/One=3;\r\nq=a/b\r\n/=\r\nx/y/z=1\r\n=\r\n",
        "\xEF\xBB\xBFp.jpg/K\xC3\xB6ln=3;\r\np.jpg/\xC3\x85" "land=1\np.jpg/K\xC3\xB6ln=3;",
        "p.jpg/K\xF6ln=3;\rp.jpg/\xC5" "land=1\r\n\xC5/=\r\n",
        "\xEF\xBB\xBF\xEF\xBB\xBF/\xEF\xBB\xBF=1\r\n",
    };
    // For each set of bytes, AppendHotSpotNames must append exactly what LoadHotSpotNames appends
    // after Zero, and at least one name.
    for (const QByteArray& bytes : files) {
        SCOPED_TRACE(bytes.toStdString());
        WriteBytes(dir.filePath("n.hsf"), bytes);
        QStringList fromLines{"Zero"};
        TPictozonesScrollBox::LoadHotSpotNames(dir.filePath("n.hsf"), fromLines);
        QStringList alone{"Zero"};
        TPictozonesScrollBox::AppendHotSpotNames(dir.filePath("n.hsf"), alone);
        EXPECT_EQ(alone, fromLines);
        EXPECT_GT(alone.size(), 1);
    }
    QStringList none{"Zero"};
    // A missing file appends nothing.
    TPictozonesScrollBox::AppendHotSpotNames(dir.filePath("none.hsf"), none);
    EXPECT_EQ(none, QStringList{"Zero"});
    // With a bound of 4 the file is refused with EFileTooLarge instead of being read.
    EXPECT_THROW(TPictozonesScrollBox::AppendHotSpotNames(dir.filePath("n.hsf"), none, 4), EFileTooLarge);
}

// Where the unlabelled-picture rule changes a name itself (a picture name
// without "."), the box holds the name as read; elsewhere it changes the
// picture's name and the name is as read anyway.
TEST(ScrollBoxNames, TheUnlabelledRuleLeavesTheHeldNamesAsRead)
{
    QTemporaryDir dir;
    // In pbmp/Na.me the first dot is inside the name, so the mute rule turns it into Nm.me; in
    // p.bmp/Lake it renames the picture to m.bmp.
    WriteBytes(dir.filePath("m.hsf"), "pbmp/Na.me=-1;1,1;5,5;\r\np.bmp/Lake=-1;1,1;5,5;\r\n");
    for (const bool files : {true, false}) {
        SCOPED_TRACE(files ? "HotSpotFiles" : "LoadHotSpotFile");
        TPictozonesScrollBox box;
        box.SetPicturesDir(dir.path());
        box.SetMute(true);
        if (files)
            box.SetHotSpotFiles({"m.hsf"});
        else
            box.LoadHotSpotFile("m.hsf", true);
        // Both ways of loading give the same converted lines, in sorted order.
        EXPECT_EQ(box.Pictozones()->HotspotsDef().Lines(),
                  (QStringList{"m.bmp/Lake=-1;1,1;5,5;", "pbmp/Nm.me=-1;1,1;5,5;"}));
        EXPECT_TRUE(box.IsHotspotIn("lake"));
        // (LoadHotSpotFile holds the names of the lines it keeps.)
        EXPECT_EQ(box.IsHotspotIn("Na.me"), files);
        EXPECT_EQ(box.IsHotspotIn("Nm.me"), !files);
    }
}

// Whether the file still gives the lines the box read from it: what a
// writer of the lines asks before it overwrites the file.
TEST(ScrollBoxNames, HoldingAFilesLinesIsWhatLoadingItAgainWouldGive)
{
    QTemporaryDir dir;
    // These are the bytes the box first reads; the with helper builds each variant by replacing
    // one byte sequence in a copy of them.
    const QByteArray read = "p.bmp/Lake=-1;1,1;5,5;\r\np.bmp/K\xc3\xb6ln=-1;2,2;6,6;\r\np.bmp/LAKE=-1;1,1;5,5;\r\n";
    const auto with = [&](const QByteArray& from, const QByteArray& to) { return QByteArray(read).replace(from, to); };
    struct Case {
        const char* Name;
        bool Mute;
        std::optional<QByteArray> Now; // nothing: the file is gone
        bool Holds;
    };
    // The file is held when it gives the same set of lines whatever their order, repeats, line
    // ends or encoding. An added, removed or changed line, a change of letter case, an empty file
    // or a missing one gives false. Mute does not change the result.
    const Case cases[] = {
        {"untouched", false, read, true},
        {"untouched, unlabelled pictures", true, read, true},
        {"the same lines in another order, repeated, with other line ends", false,
         "p.bmp/K\xc3\xb6ln=-1;2,2;6,6;\np.bmp/Lake=-1;1,1;5,5;\np.bmp/Lake=-1;1,1;5,5;\rp.bmp/LAKE=-1;1,1;5,5;", true},
        {"the same lines in Windows-1252", false, with("\xc3\xb6", "\xf6"), true},
        {"a line added", false, read + "p.bmp/Reef=-3;1,1;9,9;\r\n", false},
        {"a line added, unlabelled pictures", true, read + "p.bmp/Reef=-3;1,1;9,9;\r\n", false},
        {"a line taken away", false, with("p.bmp/Lake=-1;1,1;5,5;\r\n", ""), false},
        {"a point changed", false, with("2,2;6,6;", "2,2;6,7;"), false},
        {"only letter case changed", false, with("Lake", "lake"), false},
        {"emptied", false, "", false},
        {"gone", false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The original bytes are written first in each case, so the box always loads the same
        // lines before the file is changed.
        WriteBytes(dir.filePath("m.hsf"), read);
        TPictozonesScrollBox box;
        box.SetPicturesDir(dir.path());
        box.SetMute(c.Mute);
        box.LoadHotSpotFile("m.hsf", true);
        if (c.Now)
            WriteBytes(dir.filePath("m.hsf"), *c.Now);
        else
            ASSERT_TRUE(QFile::remove(dir.filePath("m.hsf")));
        EXPECT_EQ(box.HoldsHotSpotFile("m.hsf"), c.Holds);
    }
    // A file beyond the box's bound cannot be read, so cannot be held.
    WriteBytes(dir.filePath("m.hsf"), read);
    TPictozonesScrollBox box;
    box.SetPicturesDir(dir.path());
    box.LoadHotSpotFile("m.hsf", true);
    TInputLimits limits = box.InputLimits();
    // A bound of 8 is below the file's size, so the file cannot be read again and is not held.
    limits.MaxHotspotFileBytes = 8;
    box.SetInputLimits(limits);
    EXPECT_FALSE(box.HoldsHotSpotFile("m.hsf"));
}

TEST(ScrollBoxNames, EnsureImageLoadedLoadsOnce)
{
    FakeDialogs dialogs;
    QTemporaryDir dir;
    TPictozonesScrollBox box;
    box.SetPicturesDir(dir.path());
    box.SetPicturePath(dir.filePath("late.bmp"));
    // A missing picture makes EnsureImageLoaded return false without a message box, and the next
    // call tries again.
    EXPECT_FALSE(box.EnsureImageLoaded());
    EXPECT_FALSE(box.EnsureImageLoaded());
    WritePicture(dir.filePath("late.bmp"), 30, 20);
    EXPECT_TRUE(box.EnsureImageLoaded());
    EXPECT_EQ(box.ImageFileName(), "late.bmp");
    EXPECT_EQ(box.Pictozones()->Picture().Width(), 30);
    WritePicture(dir.filePath("late.bmp"), 60, 20);
    // Once a picture is loaded, EnsureImageLoaded returns true without reading the file again, so
    // the 60-pixel rewrite is not picked up.
    EXPECT_TRUE(box.EnsureImageLoaded());
    EXPECT_EQ(box.Pictozones()->Picture().Width(), 30);
    EXPECT_TRUE(dialogs.Messages.empty());
}

} // namespace

namespace {

TEST(ScrollBoxLines, ARenameThatMeetsAnEqualLineKeepsBothHotspots)
{
    TPictozonesScrollBox box;
    QTemporaryDir dir;
    WriteBytes(dir.filePath("t.hsf"), "w.bmp/A=-1;1,1;5,5;\r\nw.bmp/B=-1;1,1;5,5;\r\n");
    box.SetPicturesDir(dir.path());
    box.LoadHotSpotFile("t.hsf", true);
    // The renamed line differs from the A line only in letter case; both lines are still kept.
    EXPECT_TRUE(box.WriteHotSpot("B", "a"));
    EXPECT_EQ(box.Pictozones()->HotspotsDef().Count(), 2);
}

TEST(ScrollBoxLines, NamesAreHeldEvenWhenALineOfTheShownPictureDoesNotDecode)
{
    FakeDialogs dialogs;
    QTemporaryDir dir;
    WritePicture(dir.filePath("w.bmp"), 50, 50);
    WriteBytes(dir.filePath("b.hsf"), "w.bmp/Bad=x;\r\nw.bmp/Lake=-1;1,1;9,9;\r\n");
    TPictozonesScrollBox box;
    box.SetPicturesDir(dir.path());
    box.SetImageFileName("w.bmp");
    // The load stops at the Bad line, yet Lake is already held.
    EXPECT_THROW(box.LoadHotSpotFile("b.hsf", true), EConvertError);
    EXPECT_TRUE(box.IsHotspotIn("Lake"));
}

// A line that does not decode stops the regions with a message that says
// which line of which file.
TEST(ScrollBoxLines, ALineThatDoesNotDecodeIsNamedWithItsFile)
{
    FakeDialogs dialogs;
    QTemporaryDir dir;
    WritePicture(dir.filePath("w.bmp"), 50, 50);
    WriteBytes(dir.filePath("a.hsf"), "w.bmp/Good=-1;0,0;5,5;\r\n");
    WriteBytes(dir.filePath("b.hsf"), "w.bmp/Bad=-1;0,0;5,x;\r\n");
    TPictozonesScrollBox box;
    box.SetPicturesDir(dir.path());
    box.SetHotSpotFiles({"a.hsf", "b.hsf"});
    // The converter's message is followed by the failing line and the files the lines came from:
    // SetHotSpotFiles merged a.hsf and b.hsf, so both are named.
    const QString expected = "'x' is not a valid integer value\rin the hotspot line \"w.bmp/Bad=-1;0,0;5,x;\" of " +
                             dir.filePath("a.hsf") + ", " + dir.filePath("b.hsf");
    try {
        box.SetImageFileName("w.bmp");
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), expected);
    }
    try {
        box.LoadHotSpotFile("b.hsf", true);
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        // LoadHotSpotFile gives the same message up to and including " of ", followed only by
        // b.hsf.
        EXPECT_EQ(e.Message(), expected.left(expected.indexOf(" of ") + 4) + dir.filePath("b.hsf"));
    }
}

TEST(ScrollBoxLines, HugeCoordinatesZoomWithoutOverflow)
{
    FakeDialogs dialogs;
    QTemporaryDir dir;
    WritePicture(dir.filePath("w.bmp"), 50, 50);
    WriteBytes(dir.filePath("b.hsf"), "w.bmp/Big=-1;2000000000,0;2000000010,10;\r\n"
                                      "w.bmp/Far=-1;2000000000,2000000000;2000000010,2000000010;\r\n");
    TPictozonesScrollBox box;
    box.SetPicturesDir(dir.path());
    box.SetImageFileName("w.bmp");
    box.LoadHotSpotFile("b.hsf", true);
    // At 200 %, 2,000,000,000 doubled passes the int range; the centre's x is held at the largest
    // int instead.
    box.Pictozones()->SetScale(200);
    const std::optional<QPoint> centre = box.Pictozones()->HotspotCentre("Big");
    ASSERT_TRUE(centre.has_value());
    EXPECT_EQ(centre->x(), std::numeric_limits<int>::max());
    box.Pictozones()->HighlightHotspot("Big"); // no overflow on the way
    // Big sorts before Far, so it is entry 0.
    EXPECT_EQ(box.Pictozones()->HotIndex(), 0);
    // Far outside the picture: no dearer than a target that is not shown.
    EXPECT_EQ(box.HotspotDistance("Far", 0, 0), 100);
}

} // namespace
