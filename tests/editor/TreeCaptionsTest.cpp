/*
 * Checks the tree's text for hotspots: the count caption with its singular and zero forms, the
 * caption per shape, and the coordinate rows listed for a decoded record.
 */
#include "QtPrinters.h"
#include "TreeCaptions.h"

#include <gtest/gtest.h>

namespace {

// Decodes a hotspot line and keeps only its record, dropping the picture name it also yields.
THotspotRecord Decoded(const QString& line)
{
    THotspotRecord rec;
    QString picture;
    DecodeHotspot(line, picture, rec, true);
    return rec;
}

TEST(TreeCaptions, CountCaption)
{
    // Zero takes "No", one the singular, and any other count the plural.
    const std::pair<int, const char*> cases[] = {{0, "No Hotspot"}, {1, "1 Hotspot"}, {2, "2 Hotspots"}, {12, "12 Hotspots"}};
    for (const auto& [lines, caption] : cases)
        EXPECT_EQ(CountCaption(lines), caption);
}

TEST(TreeCaptions, ShapeCaptionAndCoordinateRows)
{
    struct Case {
        const char* Line;
        const char* Caption;
        std::vector<std::pair<QString, QString>> Rows;
    };
    // For boxes the first point is one corner and the second the opposite one; e.g. 12,30 and
    // 80,75 give rows (12,30), (80,30), (80,75), (12,75). The kind -4 gets an empty caption yet
    // still lists four corners.
    const Case cases[] = {
        {"m.jpg/A=7;1,2;3,4;5,6;7,8;9,10;11,12;13,14;", "Polygon 7 Vertices",
         {{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}, {"9", "10"}, {"11", "12"}, {"13", "14"}}},
        // Boxes list their four corners; the rounded one its corner size fifth.
        {"m.jpg/B=-1;12,30;80,75;", "Rectangle", {{"12", "30"}, {"80", "30"}, {"80", "75"}, {"12", "75"}}},
        {"m.jpg/C=-2;10,10;90,60;20,16;", "Rounded Rectangle",
         {{"10", "10"}, {"90", "10"}, {"90", "60"}, {"10", "60"}, {"20", "16"}}},
        {"m.jpg/D=-3;-5,0;5,8;", "Ellipse", {{"-5", "0"}, {"5", "0"}, {"5", "8"}, {"-5", "8"}}},
        {"m.jpg/E=-4;0,0;5,8;", "", {{"0", "0"}, {"5", "0"}, {"5", "8"}, {"0", "8"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const THotspotRecord rec = Decoded(QString::fromLatin1(c.Line));
        EXPECT_EQ(ShapeCaption(rec), c.Caption);
        EXPECT_EQ(CoordinateRows(rec), c.Rows);
    }
}

TEST(TreeCaptions, ACountBeyondThePointsHeldListsOnlyThose)
{
    // The count claims 5000 vertices but only three points follow: the caption keeps the count,
    // the rows stop at 100, and those past the points held read 0,0.
    const THotspotRecord rec = Decoded("m.jpg/A=5000;1,2;3,4;5,6;");
    EXPECT_EQ(ShapeCaption(rec), "Polygon 5000 Vertices");
    const auto rows = CoordinateRows(rec);
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows[2], (std::pair<QString, QString>{"5", "6"}));
    EXPECT_EQ(rows[99], (std::pair<QString, QString>{"0", "0"}));
}

} // namespace
