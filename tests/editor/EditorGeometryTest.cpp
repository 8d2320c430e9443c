/*
 * Tests the editor's geometry routines: converting points between screen and picture coordinates
 * at a zoom percentage, the grab squares drawn around a hotspot's vertices, zoomed copies of
 * hotspot records, outline bounds and small helpers. Most tests walk a table of cases and use
 * SCOPED_TRACE so a failure names its row. Box builds the rectangle-like records used throughout.
 */
#include "EditorGeometry.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// One round trip per row: BackOnScreen differs from Screen wherever truncation in either direction
// loses a remainder.
struct Conversion {
    int Zoom;
    QPoint Screen;
    QPoint Picture;     // ToPicture(Screen)
    QPoint BackOnScreen; // ToScreen(Picture)
};

// Both directions divide truncating toward zero, negatives included.
const Conversion kConversions[] = {
    {25, {10, 3}, {40, 12}, {10, 3}},
    {25, {-7, 1}, {-28, 4}, {-7, 1}},
    {50, {101, 33}, {202, 66}, {101, 33}},
    {75, {10, 10}, {13, 13}, {9, 9}},
    {75, {-10, 7}, {-13, 9}, {-9, 6}},
    {100, {123, -45}, {123, -45}, {123, -45}},
    {150, {10, 11}, {6, 7}, {9, 10}},
    {500, {12, 999}, {2, 199}, {10, 995}},
    {500, {-3, 4}, {0, 0}, {0, 0}},
};

TEST(EditorGeometry, ScreenAndPictureConversionsTruncate)
{
    for (const Conversion& c : kConversions) {
        SCOPED_TRACE(c.Zoom);
        EXPECT_EQ(ToPicture(c.Screen, c.Zoom), c.Picture);
        EXPECT_EQ(ToScreen(c.Picture, c.Zoom), c.BackOnScreen);
    }
}

// At 500 % a picture coordinate is multiplied by 5 on screen, and at 25 % a screen coordinate by 4
// in the picture; both results would overflow int, so they must come back as the int limits.
TEST(EditorGeometry, ConversionsOfFarCoordinatesAreHeldToTheIntRange)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    EXPECT_EQ(ToScreen(QPoint(kMax, kMin), 500), QPoint(kMax, kMin));
    EXPECT_EQ(ToScreen(QPoint(kMax, kMin), 25), QPoint(kMax / 4, kMin / 4));
    EXPECT_EQ(ToPicture(QPoint(kMax, kMin), 25), QPoint(kMax, kMin));
}

// Takes two opposite corners and fills P2 and P4 with the other two, going round as P1, P2, P3,
// P4; only a rounded rectangle counts P5, which carries its corner size.
THotspotRecord Box(THotspotKind kind, QPoint p1, QPoint p3, QPoint p5 = {})
{
    THotspotRecord rec;
    rec.Kind = kind;
    rec.Count = kind == THotspotKind::hkRoundRect ? 5 : 4;
    rec.P(1) = p1;
    rec.P(2) = QPoint(p3.x(), p1.y());
    rec.P(3) = p3;
    rec.P(4) = QPoint(p1.x(), p3.y());
    rec.P(5) = p5;
    return rec;
}

TEST(EditorGeometry, GrabSquaresAreSixPixelsAroundEachVertexAtTheZoom)
{
    THotspotRecord rec = Box(THotspotKind::hkRectangle, {101, 33}, {201, 133});
    const std::vector<QRect> squares = GrabSquares(rec, 50);
    ASSERT_EQ(squares.size(), 4u);
    // (101, 33) at 50 % is (50, 16): x 47 to 52, y 13 to 18.
    EXPECT_EQ(squares[0].left(), 47);
    EXPECT_EQ(squares[0].right(), 52);
    EXPECT_EQ(squares[0].top(), 13);
    EXPECT_EQ(squares[0].bottom(), 18);
    // P2 (201, 33), P3 (201, 133), P4 (101, 133) in that order.
    EXPECT_EQ(squares[1].topLeft(), QPoint(100 - 3, 16 - 3));
    EXPECT_EQ(squares[2].topLeft(), QPoint(100 - 3, 66 - 3));
    EXPECT_EQ(squares[3].topLeft(), QPoint(50 - 3, 66 - 3));
}

TEST(EditorGeometry, GrabVerticesPerKind)
{
    struct Case {
        const char* Name;
        THotspotRecord Rec;
        int Vertices;
    };
    THotspotRecord triangle;
    triangle.Count = 3;
    // Expects at most 100 grab vertices from a count of 5000, and none from a negative count.
    THotspotRecord promisesMore; // a code of 5000 holds at most 100 points
    promisesMore.Count = 5000;
    THotspotRecord negative;
    negative.Count = -2;
    const Case cases[] = {
        {"rectangle", Box(THotspotKind::hkRectangle, {0, 0}, {9, 9}), 4},
        {"rounded rectangle: its size P5 has none", Box(THotspotKind::hkRoundRect, {0, 0}, {9, 9}, {3, 3}), 4},
        {"ellipse", Box(THotspotKind::hkEllipse, {0, 0}, {9, 9}), 4},
        {"triangle", triangle, 3},
        {"polygon promising more than it holds", promisesMore, 100},
        {"polygon with a negative count", negative, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(GrabVertexCount(c.Rec), c.Vertices);
        // GrabSquares must give exactly one square per vertex that GrabVertexCount reports.
        EXPECT_EQ(GrabSquares(c.Rec, 100).size(), static_cast<size_t>(c.Vertices));
    }
}

TEST(EditorGeometry, ZoomedRecordTakesTheCornerSizeAlong)
{
    const THotspotRecord rec = Box(THotspotKind::hkRoundRect, {10, 20}, {110, 70}, {20, 16});
    const THotspotRecord zoomed = ZoomedRecord(rec, 200);
    EXPECT_EQ(zoomed.P(1), QPoint(20, 40));
    EXPECT_EQ(zoomed.P(3), QPoint(220, 140));
    // The corner size scales with the points: (20, 16) at 200 % becomes (40, 32).
    EXPECT_EQ(zoomed.P(5), QPoint(40, 32));
}

TEST(EditorGeometry, OutlineBoundsCoverTheFigureWithAPixelAround)
{
    const THotspotRecord rect = Box(THotspotKind::hkRectangle, {30, 20}, {10, 40});
    // The corners are given reversed, yet the bounds run from the smaller to the larger
    // coordinate, from (10, 20) to (30, 40), widened by one pixel to (9, 19) and (31, 41).
    EXPECT_EQ(OutlineBounds(rect, 100), QRect(QPoint(9, 19), QPoint(31, 41)));
    THotspotRecord one;
    one.Count = 1; // a polygon of one point draws nothing
    EXPECT_TRUE(OutlineBounds(one, 100).isEmpty());
    THotspotRecord odd = rect;
    odd.Kind = static_cast<THotspotKind>(4);
    EXPECT_TRUE(OutlineBounds(odd, 100).isEmpty());
}

TEST(EditorGeometry, SmallRoutines)
{
    EXPECT_DOUBLE_EQ(PointDistance({0, 0}, {3, 4}), 5.0);
    // The two points are 4294967295 apart, more than an int holds, so the distance must come out
    // exact without overflowing.
    EXPECT_DOUBLE_EQ(PointDistance({-2147483647 - 1, 0}, {2147483647, 0}), 4294967295.0);
    EXPECT_EQ(IntMin(-3, 2), -3);
    EXPECT_EQ(IntMax(-3, 2), 2);
    THotspotRecord rec = Box(THotspotKind::hkEllipse, {1, 2}, {3, 4});
    rec.TargetName = "Lake";
    // Clearing must empty the name and count, set the kind to polygon and zero the points.
    ClearHotspotRecord(rec);
    EXPECT_EQ(rec.TargetName, "");
    EXPECT_EQ(rec.Count, 0);
    EXPECT_EQ(rec.Kind, THotspotKind::hkPolygon);
    EXPECT_EQ(rec.P(3), QPoint(0, 0));
}

} // namespace
