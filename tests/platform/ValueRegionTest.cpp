/*
 * Tests ValueRegion, whose shapes (rectangle, even-odd polygon, ellipse, rounded rectangle) answer
 * hit tests and build pixel regions on demand. Hand-picked points check Contains, BoundingBox,
 * Extent and the Region made for a window. Random small shapes are then compared pixel for pixel
 * against Qt's QRegion. Finally, shapes spanning the whole 32-bit range check that hit tests stay
 * exact and extents stay wide.
 */
#include "gui/ValueRegion.h"

#include "QtPrinters.h"

#include <QPolygon>

#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace {

struct PointCase {
    QPoint p;
    bool inside;
};

// Checks each point's hit test, naming the shape and point on failure.
void ExpectPoints(const ValueRegion& region, std::initializer_list<PointCase> cases, const char* what)
{
    for (const PointCase& c : cases)
        EXPECT_EQ(region.Contains(c.p), c.inside) << what << " at " << c.p.x() << "," << c.p.y();
}

TEST(ValueRegion, RectangleEdgesAndReversedCorners)
{
    // The same rectangle is given by its corners in three orders. Far edges are excluded, so it
    // covers x 10 to 19 and y 10 to 14, a 10 by 5 box.
    const ValueRegion a = ValueRegion::Rect({10, 10}, {20, 15});
    const ValueRegion b = ValueRegion::Rect({20, 15}, {10, 10});
    const ValueRegion c = ValueRegion::Rect({20, 10}, {10, 15});
    for (const ValueRegion* r : {&a, &b, &c}) {
        ExpectPoints(*r,
                     {{{10, 10}, true}, {{19, 14}, true}, {{20, 14}, false}, {{19, 15}, false}, {{9, 12}, false}},
                     "rect");
        EXPECT_EQ(r->BoundingBox(), QRect(10, 10, 10, 5));
    }
    // A zero-width rectangle is not null, yet it contains no point, not even its corner.
    const ValueRegion flat = ValueRegion::Rect({5, 5}, {5, 50});
    EXPECT_FALSE(flat.IsNull());
    EXPECT_FALSE(flat.Contains({5, 5}));
}

TEST(ValueRegion, PolygonFillsEvenOdd)
{
    // A pentagram: its middle is covered twice and so lies outside.
    const std::vector<QPoint> star{{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    const ValueRegion r = ValueRegion::Polygon(star);
    ExpectPoints(r, {{{50, 50}, false}, {{50, 10}, true}, {{10, 36}, true}, {{0, 0}, false}}, "star");

    // Two points enclose no area, so the polygon is null.
    const std::vector<QPoint> two{{0, 0}, {10, 10}};
    EXPECT_TRUE(ValueRegion::Polygon(two).IsNull());
    EXPECT_FALSE(ValueRegion::Polygon(two).Contains({0, 0}));
}

TEST(ValueRegion, EllipseAndRoundRect)
{
    const ValueRegion e = ValueRegion::Ellipse({0, 0}, {100, 50});
    // Points just inside the bounding box's corners lie outside the ellipse.
    ExpectPoints(e, {{{50, 25}, true}, {{1, 1}, false}, {{98, 48}, false}, {{2, 25}, true}}, "ellipse");

    // With 20 by 16 corner ellipses, (10,10) is cut off but (20,10) is in, half a corner width
    // along the top edge.
    const ValueRegion rr = ValueRegion::RoundRect({10, 10}, {90, 60}, {20, 16});
    ExpectPoints(rr, {{{50, 35}, true}, {{10, 10}, false}, {{20, 10}, true}, {{10, 18}, true}, {{89, 59}, false},
                      {{80, 59}, true}},
                 "roundrect");
    // Corner ellipses larger than the box are limited to it.
    const ValueRegion big = ValueRegion::RoundRect({0, 0}, {10, 10}, {500, 500});
    EXPECT_TRUE(big.Contains({5, 5}));
    EXPECT_FALSE(big.Contains({0, 0}));
}

TEST(ValueRegion, NullRegionNeverContainsAndTranslates)
{
    // A default-built region is null, and translating or rasterising it stays empty.
    const ValueRegion none;
    EXPECT_TRUE(none.IsNull());
    EXPECT_FALSE(none.Contains({0, 0}));
    EXPECT_TRUE(none.Translated(5, 5).IsNull());
    EXPECT_TRUE(none.Region(QRect(0, 0, 10, 10)).isEmpty());
    EXPECT_TRUE(none.Extent().IsEmpty());
    const ValueRegion moved = ValueRegion::Rect({0, 0}, {4, 4}).Translated(10, 20);
    EXPECT_TRUE(moved.Contains({10, 20}));
    EXPECT_FALSE(moved.Contains({0, 0}));
    // Region clips to the window and gives the 4 by 4 square moved to (10,20).
    EXPECT_EQ(moved.Region(QRect(0, 0, 100, 100)), QRegion(10, 20, 4, 4));
}

// The regions as Qt's raster regions make them, for small shapes where
// those are exact: the pixels a hotspot covered before regions kept shapes.
QRegion RasterRoundRect(QPoint c1, QPoint c2, QSize corner)
{
    // The box spans the two corners; zero width or height gives an empty region.
    const QRect box(std::min(c1.x(), c2.x()), std::min(c1.y(), c2.y()), std::abs(c2.x() - c1.x()),
                    std::abs(c2.y() - c1.y()));
    if (box.isEmpty())
        return QRegion();
    // Corner sizes are made positive and limited to the box; below 2 the corners stay square.
    const int w = std::clamp(std::abs(corner.width()), 0, box.width());
    const int h = std::clamp(std::abs(corner.height()), 0, box.height());
    if (w < 2 || h < 2)
        return QRegion(box);
    // Two crossing rectangles, each inset by half a corner size, cover all but the corners, and
    // four w by h ellipses round them off.
    QRegion region(box.adjusted(w / 2, 0, -(w / 2), 0));
    region += QRegion(box.adjusted(0, h / 2, 0, -(h / 2)));
    // The left and top of the right and bottom corner ellipses.
    const int r = box.left() + box.width() - w;
    const int b = box.top() + box.height() - h;
    for (const QPoint at : {box.topLeft(), QPoint(r, box.top()), QPoint(box.left(), b), QPoint(r, b)})
        region += QRegion(QRect(at, QSize(w, h)), QRegion::Ellipse);
    return region;
}

void ExpectSamePixels(const ValueRegion& region, const QRegion& raster, const QRect& window, const std::string& what)
{
    // Every pixel of the window, right and bottom edges included, is compared; the helper stops at
    // the first mismatch.
    for (int y = window.top(); y <= window.bottom(); ++y)
        for (int x = window.left(); x <= window.right(); ++x)
            ASSERT_EQ(region.Contains({x, y}), raster.contains(QPoint(x, y))) << what << " at " << x << "," << y;
    EXPECT_EQ(region.Region(window), raster.intersected(window)) << what;
}

// Random shapes in a small field, pixel for pixel against Qt's regions:
// hit tests and pixels must be what they were when regions were rasters.
TEST(ValueRegion, PixelsMatchRasterRegions)
{
    // A fixed seed, so every run draws the same shapes.
    std::mt19937 random(20261217);
    auto coord = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // The window runs from -6 to 53, a little past the -4 to 45 coordinate range, so pixels just
    // outside the shapes are compared too.
    const QRect window(-6, -6, 60, 60);
    for (int round = 0; round < 300; ++round) {
        std::vector<QPoint> points(static_cast<size_t>(coord(3, 12)));
        for (QPoint& p : points)
            p = QPoint(coord(-4, 45), coord(-4, 45));
        QPolygon polygon;
        for (const QPoint& p : points)
            polygon << p;
        ExpectSamePixels(ValueRegion::Polygon(points), QRegion(polygon, Qt::OddEvenFill), window,
                         "polygon " + std::to_string(round));

        const QPoint a(coord(-4, 45), coord(-4, 45));
        const QPoint b(coord(-4, 45), coord(-4, 45));
        const QRect box(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
        ExpectSamePixels(ValueRegion::Ellipse(a, b), box.isEmpty() ? QRegion() : QRegion(box, QRegion::Ellipse), window,
                         "ellipse " + std::to_string(round));
        ExpectSamePixels(ValueRegion::Rect(a, b), QRegion(box), window, "rect " + std::to_string(round));
        // Corner sizes may be negative or larger than the box, exercising the clamping.
        const QSize corner(coord(-30, 30), coord(-30, 30));
        ExpectSamePixels(ValueRegion::RoundRect(a, b, corner), RasterRoundRect(a, b, corner), window,
                         "round rect " + std::to_string(round));
        // Stops after the first failing round instead of repeating failures for all 300.
        if (HasFailure())
            return;
    }
}

// Shapes whose coordinates use the whole 32-bit range: exact hit tests, a
// wide extent, and pixels made only for the window asked for.
TEST(ValueRegion, WholeIntRangeShapes)
{
    constexpr int lo = std::numeric_limits<int>::min();
    constexpr int hi = std::numeric_limits<int>::max();
    const ValueRegion wide = ValueRegion::Rect({lo, 0}, {hi, 10});
    // The rectangle runs from lo up to but excluding hi, so hi-1 is inside and hi is not.
    ExpectPoints(wide, {{{0, 5}, true}, {{lo, 0}, true}, {{hi - 1, 9}, true}, {{hi, 5}, false}, {{0, 10}, false}}, "wide");
    EXPECT_EQ(wide.Extent(), (RegionBox{lo, 0, hi, 10}));
    // BoundingBox, a QRect, is limited to -2^29 to 2^29-1 in x, while Extent keeps the full range.
    EXPECT_EQ(wide.BoundingBox(), QRect(QPoint(-(1 << 29), 0), QPoint((1 << 29) - 1, 9)));
    // Only the pixels inside the asked window are built, here 5 by 10.
    EXPECT_EQ(wide.Region(QRect(0, 0, 5, 20)), QRegion(0, 0, 5, 10));

    const std::vector<QPoint> band{{lo, 0}, {hi, 0}, {hi, 10}, {lo, 10}};
    const ValueRegion polygon = ValueRegion::Polygon(band);
    ExpectPoints(polygon, {{{0, 0}, true}, {{lo, 9}, true}, {{hi, 5}, false}, {{5, 10}, false}}, "band");
    // A steep edge over the whole range: its crossings need more than 64 bits.
    const std::vector<QPoint> sliver{{lo, lo}, {hi, hi}, {hi, lo}};
    const ValueRegion steep = ValueRegion::Polygon(sliver);
    // The sliver lies where y is at most x, so (1,0) and the edge point (0,0) are in and (-1,0) is
    // out.
    ExpectPoints(steep, {{{1, 0}, true}, {{0, 0}, true}, {{-1, 0}, false}, {{hi - 1, lo}, true}}, "sliver");

    // An ellipse 16 wide and over 100000 tall must not become null.
    const ValueRegion tall = ValueRegion::Ellipse({0, 0}, {16, 100001});
    EXPECT_FALSE(tall.IsNull());
    ExpectPoints(tall, {{{8, 50000}, true}, {{0, 3}, false}, {{16, 50000}, false}}, "tall ellipse");
    const ValueRegion huge = ValueRegion::Ellipse({lo, lo}, {hi, hi});
    ExpectPoints(huge, {{{0, 0}, true}, {{lo + 10, lo + 10}, false}}, "huge ellipse");
    // Near its centre the huge ellipse fills the whole 4 by 4 window.
    EXPECT_EQ(huge.Region(QRect(-2, -2, 4, 4)), QRegion(-2, -2, 4, 4));
    // Even with the most negative int as corner size, the corners are still rounded, so (lo,lo) is
    // out.
    const ValueRegion rounded = ValueRegion::RoundRect({lo, lo}, {hi, hi}, QSize(lo, lo));
    ExpectPoints(rounded, {{{0, 0}, true}, {{lo, lo}, false}}, "round rect with the smallest corner size");

    // A translated region keeps its numbers wide.
    const ValueRegion moved = ValueRegion::Rect({hi - 4, 0}, {hi, 4}).Translated(10, 0);
    // Moving 10 past hi-4 gives hi+6 to hi+10, beyond int, so (hi-2,1) is no longer inside.
    EXPECT_EQ(moved.Extent(), (RegionBox{qint64(hi) + 6, 0, qint64(hi) + 10, 4}));
    EXPECT_FALSE(moved.Contains({hi - 2, 1}));
}

} // namespace
