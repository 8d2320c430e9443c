#include "EditorRegions.h"
#include "FakeDialogs.h"
#include "QtPrinters.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

namespace {

class Regions : public ::testing::Test {
protected:
    void SetUp() override
    {
        lines.AddStrings({
            "map.bmp/Lake=-1;10,10;21,21;",
            "map.bmp/Line=2;0,0;50,50;",      // two points: no region
            "map.bmp/Bad=-1;x,1;5,5;",        // does not decode
            "map.bmp/Reef=-3;60,60;80,80;",
            "other.bmp/Far=-1;0,0;200,100;",  // another picture
        });
        regions.Build(lines, "map.bmp");
    }

    int LineOf(const char* name) const
    {
        for (int i = 0; i < lines.Count(); ++i)
            if (lines[i].contains(QString::fromLatin1(name) + u'='))
                return i;
        return -1;
    }

    FakeDialogs dialogs;
    TStringList lines{true};
    TEditorRegions regions;
};

TEST_F(Regions, OneEntryPerLineOfThePictureWithSlotsInStep)
{
    // Bad is passed over; Line's entry holds no region.
    ASSERT_EQ(regions.Count(), 3);
    EXPECT_EQ(regions.Owned(), 2);
    for (int i = 0; i < regions.Count(); ++i)
        EXPECT_EQ(lines.Objects(regions.Entry(i).Line), regions.Entry(i).Region);
    EXPECT_EQ(regions.Entry(0).Line, LineOf("Lake"));
    EXPECT_EQ(regions.Entry(1).Region, 0u);
    EXPECT_EQ(lines.Objects(LineOf("Bad")), 0u);
    EXPECT_EQ(lines.Objects(LineOf("Far")), 0u);
    // Hit tests in picture pixels, right and bottom edges outside.
    EXPECT_EQ(regions.EntryAt({10, 10}), 0);
    EXPECT_EQ(regions.EntryAt({21, 15}), -1);
    EXPECT_EQ(regions.EntryAt({70, 70}), 2);
    // The record each region was made from.
    const THotspotRecord* reef = regions.Shape(regions.Entry(2).Region);
    ASSERT_NE(reef, nullptr);
    EXPECT_EQ(reef->Kind, THotspotKind::hkEllipse);
    EXPECT_EQ(reef->P(3), QPoint(80, 80));
    EXPECT_EQ(regions.IndexOf(regions.Entry(2).Region), 2);
    EXPECT_EQ(regions.IndexOf(12345), -1);
}

TEST_F(Regions, RebuildingTheIndexFollowsLinesThatMoved)
{
    // A line before Reef goes (a hotspot taken out for a drag): the index
    // follows the slots.
    TRegionHandle lake = lines.Objects(LineOf("Lake"));
    lines.Delete(LineOf("Lake"));
    regions.RebuildIndex(lines);
    ASSERT_EQ(regions.Count(), 1); // the null entry of Line is not in the slots
    EXPECT_EQ(regions.Entry(0).Line, LineOf("Reef"));
    regions.Delete(lake);
    EXPECT_EQ(lake, 0u);
    EXPECT_EQ(regions.Owned(), 1);

    // Written back with a new region: in its place again.
    THotspotRecord rec;
    QString picture;
    DecodeHotspot("map.bmp/Lake=-1;30,30;41,41;", picture, rec, true);
    const TRegionHandle made = regions.CreateChecked(rec);
    lines.AddObject(EncodeHotspot("map.bmp", rec), made);
    regions.RebuildIndex(lines);
    ASSERT_EQ(regions.Count(), 2);
    EXPECT_EQ(regions.Entry(0).Region, made);
    EXPECT_EQ(regions.EntryAt({35, 35}), 0);
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(Regions, ShapesWithoutARegionAreRefusedByName)
{
    THotspotRecord rec;
    rec.TargetName = "Dot";
    rec.Count = 2;
    try {
        regions.CreateChecked(rec);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Could not create region in editor for target \"Dot\".");
    }
    EXPECT_EQ(regions.Owned(), 2);
}

TEST_F(Regions, DeletingAHandle)
{
    TRegionHandle none = 0;
    regions.Delete(none);
    EXPECT_TRUE(dialogs.Messages.empty());
    TRegionHandle foreign = 0x1234;
    regions.Delete(foreign);
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, "Unable to delete region.");
    EXPECT_EQ(dialogs.Messages[0].Type, TMsgDlgType::mtWarning);
    EXPECT_EQ(foreign, 0x1234u);
}

TEST_F(Regions, FreeingClearsEverySlotThatNamedOne)
{
    regions.Free(lines);
    EXPECT_EQ(regions.Count(), 0);
    EXPECT_EQ(regions.Owned(), 0);
    for (int i = 0; i < lines.Count(); ++i)
        EXPECT_EQ(lines.Objects(i), 0u);
    regions.Build(lines, "");
    EXPECT_EQ(regions.Count(), 0); // no picture, no lines of it
}

} // namespace
