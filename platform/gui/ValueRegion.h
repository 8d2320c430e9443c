#pragma once
// Regions as values, with the rules the hotspot code was written for:
// boxes may be given by any two opposite corners, their right and bottom
// edges lie outside, polygons fill even-odd. A region that cannot be made
// is "null": it is empty and never contains a point.

#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <span>

class ValueRegion {
public:
    ValueRegion() = default; // the null region

    static ValueRegion Rect(QPoint corner1, QPoint corner2);
    static ValueRegion Ellipse(QPoint corner1, QPoint corner2);
    // cornerSize: width and height of the ellipse that rounds each corner.
    static ValueRegion RoundRect(QPoint corner1, QPoint corner2, QSize cornerSize);
    // Fewer than three points make no region.
    static ValueRegion Polygon(std::span<const QPoint> points);

    bool IsNull() const { return FNull; }
    bool Contains(QPoint p) const { return !FNull && FRegion.contains(p); }
    // Bounding box, right and bottom exclusive; empty for an empty region.
    QRect BoundingBox() const { return FRegion.boundingRect(); }
    ValueRegion Translated(int dx, int dy) const;
    const QRegion& Region() const { return FRegion; }

private:
    explicit ValueRegion(QRegion region) : FRegion(std::move(region)), FNull(false) {}
    QRegion FRegion;
    bool FNull = true;
};
