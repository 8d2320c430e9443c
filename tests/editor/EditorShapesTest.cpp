// The geometry of moving and resizing hotspots, without the window.

#include "EditorShapes.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The 200 x 100 picture that every move and resize here is clamped to. A vertex may sit exactly on
// 200 or 100, as the edge cases below expect.
const QSize kPicture(200, 100);

// Builds a record of the given kind from two opposite corners through SetShapeCorners. A round
// rectangle gets Count 5, with P(5) holding a corner size of (10, 10) that is not a vertex. Every
// other kind gets Count 4.
THotspotRecord Box(THotspotKind kind, QPoint p1, QPoint p3)
{
    THotspotRecord rec;
    rec.Kind = kind;
    rec.Count = kind == THotspotKind::hkRoundRect ? 5 : 4;
    SetShapeCorners(rec, p1, p3);
    if (kind == THotspotKind::hkRoundRect)
        rec.P(5) = QPoint(10, 10);
    return rec;
}

// Each case moves a fresh box and expects it shifted whole until an edge meets 0 or the picture
// size, with its size kept. For example, a move of 280 to the right would put P3.x at 330, so the
// shift is cut to 150, giving P3.x 200 and P1.x 160.
TEST(EditorShapes, MovingHoldsEveryVertexOnThePicture)
{
    struct Case {
        const char* Name;
        int DX, DY;
        QPoint P1, P3;
    };
    // A 40 x 30 box at (10, 10) on a 200 x 100 picture.
    const Case cases[] = {
        {"inside", 5, -3, {15, 7}, {55, 37}},
        {"left edge", -25, 0, {0, 10}, {40, 40}},
        {"top edge", 0, -25, {10, 0}, {50, 30}},
        {"right edge reaches the width", 280, 0, {160, 10}, {200, 40}},
        {"bottom edge reaches the height", 0, 280, {10, 70}, {50, 100}},
        {"corner", -100, -100, {0, 0}, {40, 30}},
    };
    for (const Case& c : cases) {
        THotspotRecord rec = Box(THotspotKind::hkRoundRect, {10, 10}, {50, 40});
        MoveHotspot(rec, c.DX, c.DY, kPicture);
        EXPECT_EQ(rec.P(1), c.P1) << c.Name;
        EXPECT_EQ(rec.P(3), c.P3) << c.Name;
        // P(2) must stay the top-right corner, built from P3's x and P1's y, so the box stays
        // upright after the clamp.
        EXPECT_EQ(rec.P(2), QPoint(c.P3.x(), c.P1.y())) << c.Name;
        EXPECT_EQ(rec.P(5), QPoint(10, 10)) << c.Name << ": the corner size is no vertex";
    }
}

// Only the first Count vertices move, and one shared offset keeps all of them on the picture.
// Moving by 20 would put P2.x at 210 and P3.y at 110, so the offset is cut to 10 on each axis.
// That gives (15, 15), (200, 15) and (110, 100).
TEST(EditorShapes, MovingAPolygonMovesItsVerticesOnly)
{
    THotspotRecord rec;
    rec.Count = 3;
    rec.P(1) = {5, 5};
    rec.P(2) = {190, 5};
    rec.P(3) = {100, 90};
    rec.P(4) = {7, 7}; // beyond Count: untouched
    MoveHotspot(rec, 20, 20, kPicture);
    EXPECT_EQ(rec.P(1), QPoint(15, 15));
    EXPECT_EQ(rec.P(2), QPoint(200, 15));
    EXPECT_EQ(rec.P(3), QPoint(110, 100));
    EXPECT_EQ(rec.P(4), QPoint(7, 7));
}

// Coordinates near the int limits: adding the offset directly would pass the range of int. The
// test expects the box to keep its 600 x -600 span and to land with P1 left of 200 and below 0.
TEST(EditorShapes, MovingFarOutsideNumbersNeverOverflows)
{
    THotspotRecord rec = Box(THotspotKind::hkRectangle, {2147483000, -2147483000}, {2147483600, -2147483600});
    MoveHotspot(rec, 2147483647, -2147483647, kPicture);
    // Too big for the picture: it moves towards it whole, keeping its size.
    EXPECT_EQ(rec.P(3) - rec.P(1), QPoint(600, -600));
    EXPECT_LT(rec.P(1).x(), 200);
    EXPECT_GT(rec.P(1).y(), 0);
}

// The cases number the vertices 1 top-left, 2 top-right, 3 bottom-right and 4 bottom-left. The
// grabbed vertex and its two neighbours follow the pointer. With KeepRatio the vertical change
// sets the width and DX is ignored. For corner 4, 10 down gives a height of 60, so the width
// becomes 120 and P1.x becomes 0. The last case clamps corner 3 to (200, 100).
TEST(EditorShapes, ResizingACornerCarriesItsNeighbours)
{
    struct Case {
        int Grabbed;
        int DX, DY;
        bool KeepRatio;
        QPoint P1, P3;
    };
    // A 100 x 50 rectangle from (20, 20) to (120, 70): ratio 2.
    const Case cases[] = {
        {1, 5, 10, false, {25, 30}, {120, 70}},  {1, 99, 10, true, {40, 30}, {120, 70}},
        {2, 5, 10, false, {20, 30}, {125, 70}},  {2, 99, 10, true, {20, 30}, {100, 70}},
        {3, 5, 10, false, {20, 20}, {125, 80}},  {3, 99, 10, true, {20, 20}, {140, 80}},
        {4, 5, 10, false, {25, 20}, {120, 80}},  {4, 99, 10, true, {0, 20}, {120, 80}},
        {3, 500, 500, false, {20, 20}, {200, 100}},
    };
    for (const Case& c : cases) {
        THotspotRecord rec = Box(THotspotKind::hkEllipse, {20, 20}, {120, 70});
        // Ellipse boxes have four vertices, so all four corners can be checked here.
        ResizeVertex(rec, c.Grabbed, c.DX, c.DY, c.KeepRatio, kPicture);
        const std::string label = "corner " + std::to_string(c.Grabbed) + (c.KeepRatio ? " with Shift" : "");
        EXPECT_EQ(rec.P(1), c.P1) << label;
        EXPECT_EQ(rec.P(3), c.P3) << label;
        // Still an upright box.
        EXPECT_EQ(rec.P(2), QPoint(c.P3.x(), c.P1.y())) << label;
        EXPECT_EQ(rec.P(4), QPoint(c.P1.x(), c.P3.y())) << label;
    }
}

// The third pair checks that rounding keeps to even below zero as well: 3 up gives -7.5, taken as
// -8, for a width of 42.
TEST(EditorShapes, ResizingKeepsTheRatioHalfToEven)
{
    // Ratio 2.5 (50 / 20): 3 down gives 7.5, taken as 8; 1 down 2.5 as 2.
    for (const auto& [dy, dx] : {std::pair{3, 8}, std::pair{1, 2}, std::pair{-3, -8}}) {
        THotspotRecord rec = Box(THotspotKind::hkRectangle, {0, 0}, {50, 20});
        // Only corner 3 is grabbed, with no horizontal change, so any change of width comes from
        // the ratio alone.
        ResizeVertex(rec, 3, 0, dy, true, kPicture);
        EXPECT_EQ(rec.P(3).x(), 50 + dx) << dy;
    }
}

// For a polygon, only the grabbed vertex moves, even with KeepRatio set. Grabbing a number past
// Count leaves every vertex as it was, so P(4) keeps the (0, 0) it started with.
TEST(EditorShapes, ResizingAPolygonMovesOneVertex)
{
    THotspotRecord rec;
    rec.Count = 3;
    rec.P(1) = {10, 10};
    rec.P(2) = {50, 10};
    rec.P(3) = {30, 40};
    ResizeVertex(rec, 2, 5, 5, true, kPicture);
    EXPECT_EQ(rec.P(1), QPoint(10, 10));
    EXPECT_EQ(rec.P(2), QPoint(55, 15));
    EXPECT_EQ(rec.P(3), QPoint(30, 40));
    ResizeVertex(rec, 4, 5, 5, false, kPicture); // no such vertex
    EXPECT_EQ(rec.P(4), QPoint(0, 0));
}

// The arguments are the record, a point on the screen and the zoom in percent. The first vertex is
// scaled by the zoom and must lie strictly closer than 10 pixels: 8.5 closes, 10 does not. At 200
// %, (10, 10) is 14 pixels from (20, 20) and misses. Fewer than three vertices never close, and
// 100 vertices always do.
TEST(EditorShapes, APolygonClosesNearItsFirstVertexOnTheScreen)
{
    THotspotRecord rec;
    rec.Count = 3;
    rec.P(1) = {10, 10};
    rec.P(2) = {100, 10};
    rec.P(3) = {100, 100};
    EXPECT_TRUE(ClosesPolygon(rec, {16, 16}, 100));  // 8.5 pixels
    EXPECT_FALSE(ClosesPolygon(rec, {20, 10}, 100)); // 10 pixels
    // At 200 % the first vertex shows at (20, 20): the catch stays 10.
    EXPECT_TRUE(ClosesPolygon(rec, {27, 20}, 200));
    EXPECT_FALSE(ClosesPolygon(rec, {10, 10}, 200));
    rec.Count = 2;
    EXPECT_FALSE(ClosesPolygon(rec, {10, 10}, 100)) << "not before the third vertex";
    rec.Count = 100;
    EXPECT_TRUE(ClosesPolygon(rec, {500, 500}, 100)) << "at 100 vertices anywhere";
}

// The second argument is the selected index, and the last two are a new corner size. The update is
// allowed only for a selected round rectangle whose new size differs from its current (10, 10).
// The size must also be smaller than the 40 x 30 box on each axis. A box drawn leftwards, where P1
// lies right of P3, is refused.
TEST(EditorShapes, TheCornerButtonNeedsARoomyRoundRectangle)
{
    const THotspotRecord rounded = Box(THotspotKind::hkRoundRect, {10, 10}, {50, 40});
    EXPECT_TRUE(RoundRectCanUpdate(rounded, 0, 20, 20));
    EXPECT_FALSE(RoundRectCanUpdate(rounded, 0, 10, 10)) << "the size it has";
    EXPECT_FALSE(RoundRectCanUpdate(rounded, -1, 20, 20)) << "nothing selected";
    EXPECT_FALSE(RoundRectCanUpdate(rounded, 0, 40, 20)) << "as wide as the box";
    EXPECT_FALSE(RoundRectCanUpdate(rounded, 0, 20, 30)) << "as high as the box";
    EXPECT_FALSE(RoundRectCanUpdate(Box(THotspotKind::hkRoundRect, {50, 10}, {10, 40}), 0, 5, 5)) << "drawn leftwards";
    EXPECT_FALSE(RoundRectCanUpdate(Box(THotspotKind::hkEllipse, {10, 10}, {50, 40}), 0, 20, 20));
}

} // namespace
