#pragma once
// Regions as values, with the rules the hotspot code was written for:
// boxes may be given by any two opposite corners, their right and bottom
// edges lie outside, polygons fill even-odd. A region that cannot be made
// is "null": it is empty and never contains a point.
//
// A region keeps its shape, not its pixels. Its pixels are those of a
// raster region of the same shape: pixel (x, y) is inside when the point
// (x, y) is, left and top edges belong to the shape, right and bottom edges
// do not. Hit tests are exact integer geometry, so making a region costs
// the same whatever its size or coordinates (any 32-bit numbers), and its
// memory follows its vertices. Pixels are made only for a window asked for.

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <span>
#include <vector>

// A box in 64 bits, right and bottom exclusive: 32-bit corners can lie
// further apart than an int can count.
struct RegionBox {
    qint64 Left = 0;
    qint64 Top = 0;
    qint64 Right = 0;
    qint64 Bottom = 0;
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(qint64 x, qint64 y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    friend bool operator==(const RegionBox&, const RegionBox&) = default;
};

class ValueRegion {
public:
    ValueRegion() = default; // the null region

    static ValueRegion Rect(QPoint corner1, QPoint corner2);
    static ValueRegion Ellipse(QPoint corner1, QPoint corner2);
    // cornerSize: width and height of the ellipse that rounds each corner.
    static ValueRegion RoundRect(QPoint corner1, QPoint corner2, QSize cornerSize);
    // Fewer than three points make no region.
    static ValueRegion Polygon(std::span<const QPoint> points);

    bool IsNull() const { return FShape == Shape::None; }
    bool Contains(QPoint p) const;
    // The box of the shape: the given box of rectangles and ellipses, the
    // extremes of a polygon's vertices. Empty for a null region.
    RegionBox Extent() const;
    // Extent held to the int range; empty when the extent is.
    QRect BoundingBox() const;
    ValueRegion Translated(int dx, int dy) const;
    // The region's pixels that lie inside window.
    QRegion Region(const QRect& window) const;

private:
    enum class Shape : quint8 { None, Rect, Ellipse, RoundRect, Polygon };

    ValueRegion(Shape shape, const RegionBox& box) : FShape(shape), FBox(box) {}
    // Appends the pixel runs [start, end) of row y within [x0, x1), unsorted.
    void AppendRuns(qint64 y, qint64 x0, qint64 x1, std::vector<std::pair<qint64, qint64>>& runs) const;

    Shape FShape = Shape::None;
    RegionBox FBox; // untranslated; for polygons the extremes of the vertices
    qint64 FCornerWidth = 0;  // round rectangles, held to the box
    qint64 FCornerHeight = 0;
    std::vector<QPoint> FPoints; // polygons
    qint64 FDx = 0; // translation applied to everything above
    qint64 FDy = 0;
};
