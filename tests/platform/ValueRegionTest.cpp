#include "gui/ValueRegion.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct PointCase {
    QPoint p;
    bool inside;
};

void ExpectPoints(const ValueRegion& region, std::initializer_list<PointCase> cases, const char* what)
{
    for (const PointCase& c : cases)
        EXPECT_EQ(region.Contains(c.p), c.inside) << what << " at " << c.p.x() << "," << c.p.y();
}

TEST(ValueRegion, RectangleEdgesAndReversedCorners)
{
    const ValueRegion a = ValueRegion::Rect({10, 10}, {20, 15});
    const ValueRegion b = ValueRegion::Rect({20, 15}, {10, 10});
    const ValueRegion c = ValueRegion::Rect({20, 10}, {10, 15});
    for (const ValueRegion* r : {&a, &b, &c}) {
        ExpectPoints(*r,
                     {{{10, 10}, true}, {{19, 14}, true}, {{20, 14}, false}, {{19, 15}, false}, {{9, 12}, false}},
                     "rect");
        EXPECT_EQ(r->BoundingBox(), QRect(10, 10, 10, 5));
    }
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

    const std::vector<QPoint> two{{0, 0}, {10, 10}};
    EXPECT_TRUE(ValueRegion::Polygon(two).IsNull());
    EXPECT_FALSE(ValueRegion::Polygon(two).Contains({0, 0}));
}

TEST(ValueRegion, EllipseAndRoundRect)
{
    const ValueRegion e = ValueRegion::Ellipse({0, 0}, {100, 50});
    ExpectPoints(e, {{{50, 25}, true}, {{1, 1}, false}, {{98, 48}, false}, {{2, 25}, true}}, "ellipse");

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
    const ValueRegion none;
    EXPECT_TRUE(none.IsNull());
    EXPECT_FALSE(none.Contains({0, 0}));
    EXPECT_TRUE(none.Translated(5, 5).IsNull());
    const ValueRegion moved = ValueRegion::Rect({0, 0}, {4, 4}).Translated(10, 20);
    EXPECT_TRUE(moved.Contains({10, 20}));
    EXPECT_FALSE(moved.Contains({0, 0}));
}

} // namespace
