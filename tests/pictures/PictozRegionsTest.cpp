/*
 * Checks how TCustomPictozones turns the hotspot lines of the shown picture into regions and what
 * it does with them. Each line of that picture gets one region entry, with its handle mirrored in
 * the line's object slot. Hit tests and centres undo the zoom, and highlighting, outlining and hot
 * tracking are drawn on the paint box. The fixture mixes line kinds with lines of another picture
 * and a folder line, so entries follow the sorted order Bay, Cape, Lake, Odd, Reef, Star, and
 * HotIndex indexes that list. Mouse events sent to the paint box come back through the On
 * callbacks with the component as sender.
 */
#include "CustomPictoz.h"
#include "FakeDialogs.h"
#include "TestFiles.h"
#include "gui/PaintBox.h"

#include <QTemporaryDir>
#include <QTest>
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// A 200 x 100 picture with a few hotspots, shown at 100 %.
class Regions : public ::testing::Test {
protected:
    // The lines are added before the picture is loaded, so LoadPicture builds the regions from
    // them; AutoScalePanel makes the panel match the picture at 100 %.
    void SetUp() override
    {
        WritePicture(dir.filePath("map.bmp"), 200, 100);
        for (const char* line : {
                 "map.bmp/Lake=-1;10,10;21,21;",            // rectangle, centre (15, 16)
                 "map.bmp/Bay=-1;15,15;40,40;",             // overlaps Lake
                 "map.bmp/Star=5;150,0;179,90;102,35;198,35;121,90;", // self-crossing
                 "map.bmp/Odd=-4;0,0;50,50;",               // kind with no region
                 "map.bmp/Reef=-3;60,60;80,80;",
                 "map.bmp/Cape=-2;100,60;140,90;10,10;",
                 "other.bmp/Lake=-1;0,0;200,100;",          // another picture
                 "/maps/",                                   // folder line of a saved file
             })
            zones.HotspotsDef().Add(QString::fromLatin1(line));
        zones.SetPicturesDir(dir.path());
        zones.SetAutoScalePanel(true);
        zones.LoadPicture("map.bmp");
    }

    // Collects the names HotspotsAt reports at a point given in zoomed paint box coordinates.
    QStringList At(int x, int y) const
    {
        QStringList names;
        zones.HotspotsAt(x, y, names);
        return names;
    }

    QTemporaryDir dir;
    FakeDialogs dialogs;
    TCustomPictozones zones;
};

TEST_F(Regions, OneEntryPerLineOfThePictureWithSlotsInStep)
{
    // Six of the eight lines belong to map.bmp; the other.bmp line and the folder line get no
    // entry.
    ASSERT_EQ(zones.Regions().size(), 6u);
    int nullRegions = 0;
    for (const TRegionEntry& entry : zones.Regions()) {
        EXPECT_EQ(TCustomPictozones::PictureOfKey(zones.HotspotsDef()[entry.Line]), "map.bmp");
        EXPECT_EQ(zones.HotspotsDef().Objects(entry.Line), entry.Handle());
        // The kind -4 line still gets an entry, but with a null region.
        nullRegions += entry.Region ? 0 : 1;
    }
    EXPECT_EQ(nullRegions, 1); // Odd
    for (int i = 0; i < zones.HotspotsDef().Count(); ++i) {
        if (TCustomPictozones::PictureOfKey(zones.HotspotsDef()[i]) != "map.bmp") {
            EXPECT_EQ(zones.HotspotsDef().Objects(i), 0u);
        }
    }

    // FreeRegions empties the list and clears the object slot of every line, so no slot keeps a
    // stale handle.
    zones.FreeRegions(zones.HotspotsDef(), zones.Regions());
    EXPECT_TRUE(zones.Regions().empty());
    for (int i = 0; i < zones.HotspotsDef().Count(); ++i)
        EXPECT_EQ(zones.HotspotsDef().Objects(i), 0u);
}

TEST_F(Regions, HitTestsInLineOrderWithEdgesOutside)
{
    struct Case {
        QPoint p;
        QStringList names;
    };
    // Rectangles include their left and top edges but not their right and bottom ones, so Lake
    // spans 10 to 20. The star's points are joined in order, so its crossed centre is left out.
    // Reef misses its bounding-box corner (60, 60) but covers (70, 70).
    const Case cases[] = {
        {{18, 18}, {"Bay", "Lake"}}, // both, in line order (Bay sorts first)
        {{10, 10}, {"Lake"}},
        {{21, 12}, {}}, // right edge of Lake is outside
        {{12, 21}, {}}, // bottom edge too
        {{150, 45}, {}}, // centre of the star is covered twice
        {{150, 5}, {"Star"}},
        {{25, 25}, {"Bay"}},
        {{70, 70}, {"Reef"}},
        {{60, 60}, {}},
        {{120, 75}, {"Cape"}},
        {{100, 60}, {}}, // rounded corner
        {{5, 5}, {}},    // Odd has no region
    };
    for (const Case& c : cases)
        EXPECT_EQ(At(c.p.x(), c.p.y()), c.names) << c.p.x() << "," << c.p.y();
}

TEST_F(Regions, HitTestsUndoTheZoom)
{
    // Points are divided back by the scale with truncation. At 200 %, 21 / 2 = 10.5 gives 10,
    // inside Lake, and 19 gives 9. At 33 %, 10 x 100 / 33 = 30.3 gives 30, past Lake's end. At 150
    // %, 31 / 1.5 = 20.7 gives 20, still in Lake.
    zones.SetScale(200);
    EXPECT_EQ(At(21, 21), QStringList{"Lake"}); // (10, 10)
    EXPECT_EQ(At(19, 19), QStringList{});      // (9, 9)
    EXPECT_EQ(At(41, 41), (QStringList{"Bay", "Lake"})); // (20, 20)
    EXPECT_EQ(At(42, 42), QStringList{"Bay"});           // (21, 21): outside Lake
    zones.SetScale(33);
    EXPECT_EQ(At(10, 10), QStringList{"Bay"}); // (30, 30)
    zones.SetScale(150);
    EXPECT_EQ(At(31, 31), (QStringList{"Bay", "Lake"})); // (20, 20)
}

TEST_F(Regions, BuildingTwiceDoublesTheHits)
{
    // A second build appends to the list instead of replacing it, so every line now has two
    // entries and a point in Lake reports it twice.
    zones.BuildRegions(zones.HotspotsDef(), zones.Regions(), "map.bmp");
    EXPECT_EQ(At(10, 10), (QStringList{"Lake", "Lake"}));
    QStringList names{"stale"};
    // HotspotsAt clears the list it is given and returns false when no region holds the point;
    // (199, 99) lies outside every region.
    EXPECT_FALSE(zones.HotspotsAt(199, 99, names));
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(Regions, NoPictureNameBuildsNothing)
{
    TRegionList regions;
    // With an empty picture name no line matches, so the list stays empty.
    zones.BuildRegions(zones.HotspotsDef(), regions, QString());
    EXPECT_TRUE(regions.empty());
}

TEST_F(Regions, CentreOfTheFirstRegionOfTheExactName)
{
    // The centre is found by exact, case-sensitive name and scales with the zoom, (15, 16)
    // becoming (30, 32) at 200 %; Reef's centre is checked to within a pixel.
    EXPECT_EQ(zones.HotspotCentre("Lake"), QPoint(15, 16));
    const QPoint reef = *zones.HotspotCentre("Reef");
    EXPECT_NEAR(reef.x(), 70, 1);
    EXPECT_NEAR(reef.y(), 70, 1);
    zones.SetScale(200);
    EXPECT_EQ(zones.HotspotCentre("Lake"), QPoint(30, 32));
    EXPECT_EQ(zones.HotspotCentre("lake"), std::nullopt);
    EXPECT_EQ(zones.HotspotCentre("Hill"), std::nullopt);
}

TEST_F(Regions, HighlightInvertsTheNamedRegionOnScreen)
{
    // The window is waited on until exposed so that the grabbed paint box shows what was painted.
    zones.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&zones));
    zones.HighlightHotspot("Reef");
    // Reef is entry 4 of the sorted entries; its inversion turns the white picture black inside it
    // only.
    EXPECT_EQ(zones.HotIndex(), 4);
    const QImage shot = zones.PaintBox()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(70, 70), QColor(Qt::black)); // white inverted
    EXPECT_EQ(shot.pixelColor(30, 30), QColor(Qt::white));

    zones.HighlightHotspot("reef"); // exact names only: nothing changes
    EXPECT_EQ(zones.HotIndex(), 4);
    // Highlighting another name restores the previous region first, so only Lake stays inverted.
    zones.HighlightHotspot("Lake");
    EXPECT_EQ(zones.HotIndex(), 2); // entries: Bay, Cape, Lake, Odd, Reef, Star
    const QImage after = zones.PaintBox()->grab().toImage();
    EXPECT_EQ(after.pixelColor(70, 70), QColor(Qt::white));
    EXPECT_EQ(after.pixelColor(12, 12), QColor(Qt::black));
}

TEST_F(Regions, HighlightFollowsTheZoom)
{
    zones.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&zones));
    zones.HighlightHotspot("Lake"); // 10 .. 20
    zones.SetScale(200);
    const QImage shot = zones.PaintBox()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(30, 30), QColor(Qt::black)); // (15, 15)
    EXPECT_EQ(shot.pixelColor(12, 12), QColor(Qt::white)); // (6, 6): where Lake lay at 100 %
    // The highlight is recomputed after the zoom: Lake's 11 pixels from 10 become 22 from 20 at
    // 200 %, offset by the picture area's top-left corner.
    EXPECT_EQ(zones.HotRegion(), QRegion(20, 20, 22, 22).translated(zones.PictureArea().topLeft()));
}

TEST_F(Regions, FreeingTheRegionsEndsTheHighlight)
{
    // FreeRegions also drops the highlight, so HotIndex does not outlive the entries it indexes.
    zones.HighlightHotspot("Lake");
    zones.FreeRegions(zones.HotspotsDef(), zones.Regions());
    EXPECT_EQ(zones.HotIndex(), -1);
    EXPECT_TRUE(zones.HotRegion().isEmpty());
}

TEST_F(Regions, OutlinesAreDrawnAtTheZoom)
{
    // At 200 % Lake's outline runs from x 20 to 41: the left edge at 10 x 2 and the right edge at
    // its last inside pixel, 21 x 2 - 1.
    zones.SetScale(200);
    zones.SetShowHotspots(true);
    zones.SetHotspotsPen(QPen(Qt::red));
    zones.show();
    const QImage shot = zones.PaintBox()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(20, 30), QColor(Qt::red));  // left edge of Lake at x 10
    EXPECT_EQ(shot.pixelColor(41, 30), QColor(Qt::red));  // right edge: last pixel inside
    EXPECT_EQ(shot.pixelColor(25, 25), QColor(Qt::white));
}

class HotTracking : public Regions {
protected:
    // Moves the pointer over the paint box, which drives the hot tracking.
    void Move(int x, int y)
    {
        QTest::mouseMove(zones.PaintBox(), QPoint(x, y));
    }
};

TEST_F(HotTracking, CursorHintAndInversionFollowThePointer)
{
    zones.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&zones));
    zones.SetHotCursor(QCursor(Qt::PointingHandCursor));
    zones.SetHintOnHot(true);
    zones.SetInvertOnHot(true);
    zones.SetImageHint("A map");
    std::vector<QPoint> relayed;
    // Every move is relayed to OnImageMouseMove, over a hotspot or not, with the component as
    // sender.
    zones.OnImageMouseMove = [&](QObject* sender, TShiftState, int x, int y) {
        EXPECT_EQ(sender, &zones);
        relayed.push_back({x, y});
    };

    // Entering Lake sets the hot cursor, shows the region's name as tool tip and makes Lake (entry
    // 2) the hot one.
    Move(12, 12);
    EXPECT_EQ(zones.PaintBox()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(zones.PaintBox()->toolTip(), "Lake");
    EXPECT_EQ(zones.HotIndex(), 2);

    Move(18, 18); // Bay is first in line order
    EXPECT_EQ(zones.HotIndex(), 0);
    EXPECT_EQ(zones.PaintBox()->toolTip(), "Bay");

    // Off all regions the cursor returns to the arrow, the tool tip falls back to ImageHint and
    // the inversion is undone.
    Move(190, 95);
    EXPECT_EQ(zones.PaintBox()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(zones.PaintBox()->toolTip(), "A map");
    EXPECT_EQ(zones.HotIndex(), -1);
    EXPECT_TRUE(zones.HotRegion().isEmpty());
    ASSERT_EQ(relayed.size(), 3u);
    EXPECT_EQ(relayed.back(), QPoint(190, 95));
}

TEST_F(HotTracking, LeavingRestoresTheInversionButNotCursorOrHint)
{
    zones.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&zones));
    zones.SetHotCursor(QCursor(Qt::PointingHandCursor));
    zones.SetHintOnHot(true);
    zones.SetInvertOnHot(true);
    Move(70, 70);
    EXPECT_EQ(zones.HotIndex(), 4);
    QEvent leave(QEvent::Leave);
    // A Leave event undoes the inversion only; cursor and tool tip keep what the last move set,
    // here Reef's.
    QApplication::sendEvent(zones.PaintBox(), &leave);
    EXPECT_EQ(zones.HotIndex(), -1);
    EXPECT_EQ(zones.PaintBox()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(zones.PaintBox()->toolTip(), "Reef");
}

TEST_F(HotTracking, NothingToTrackLeavesThePointerAlone)
{
    zones.show();
    // With inversion off and neither hot cursor nor hint set, a move over Lake tracks nothing.
    zones.SetInvertOnHot(false);
    Move(12, 12);
    EXPECT_EQ(zones.HotIndex(), -1);
    EXPECT_EQ(zones.PaintBox()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(zones.PaintBox()->toolTip().isEmpty());
}

TEST_F(HotTracking, MouseButtonsAndClicksAreRelayedInPictureCoordinates)
{
    zones.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&zones));
    QStringList log;
    zones.OnImageMouseDown = [&](QObject* s, TMouseButton b, TShiftState shift, int x, int y) {
        EXPECT_EQ(s, &zones);
        log << QString("down %1 %2 %3,%4").arg(int(b)).arg(shift).arg(x).arg(y);
    };
    zones.OnImageMouseUp = [&](QObject*, TMouseButton b, TShiftState shift, int x, int y) {
        log << QString("up %1 %2 %3,%4").arg(int(b)).arg(shift).arg(x).arg(y);
    };
    zones.OnImageClick = [&](QObject* s) {
        EXPECT_EQ(s, &zones);
        log << "click";
    };
    zones.OnImageDblClick = [&](QObject*) { log << "dblclick"; };

    // Presses are relayed with the pressed button added to the shift state (ssShift | ssLeft),
    // releases without it. The left click is reported between down and up, and the right button
    // raises no click.
    QTest::mouseClick(zones.PaintBox(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
    QTest::mouseClick(zones.PaintBox(), Qt::RightButton, Qt::NoModifier, QPoint(7, 8));
    EXPECT_EQ(log, (QStringList{QString("down 0 %1 5,6").arg(ssShift | ssLeft), "click",
                                QString("up 0 %1 5,6").arg(ssShift), QString("down 1 %1 7,8").arg(ssRight),
                                "up 1 0 7,8"}));
}

} // namespace
