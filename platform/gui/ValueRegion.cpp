#include "ValueRegion.h"

#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Run = std::pair<qint64, qint64>;
using Wide = __int128; // products of two 33-bit differences

// The box spanned by two corners, right and bottom exclusive; empty when
// either side has no length.
RegionBox Box(QPoint a, QPoint b)
{
    return RegionBox{std::min<qint64>(a.x(), b.x()), std::min<qint64>(a.y(), b.y()), std::max<qint64>(a.x(), b.x()),
                     std::max<qint64>(a.y(), b.y())};
}

int ToInt(double v)
{
    // Half away from zero, as Qt rounds polygon points; held to the int range.
    const double r = std::round(v);
    if (!(r > double(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (!(r < double(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

// The polygon a raster ellipse region is made of: the ellipse's path cut
// into straight pieces and rounded to whole pixels. Bounded in size for
// any box (the curves are split to a fixed depth at most).
std::vector<QPoint> EllipsePolygon(const RegionBox& box)
{
    QPainterPath path;
    path.addEllipse(QRectF(double(box.Left), double(box.Top), double(box.Right - box.Left), double(box.Bottom - box.Top)));
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    std::vector<QPoint> points;
    if (polygons.isEmpty())
        return points;
    points.reserve(static_cast<size_t>(polygons.first().size()));
    for (const QPointF& p : polygons.first())
        points.emplace_back(ToInt(p.x()), ToInt(p.y()));
    return points;
}

// One edge of a polygon, from its upper to its lower end; level edges are
// left out, as they bound no row.
struct Edge {
    qint64 TopX, TopY, BottomX, BottomY;
};

bool EdgeOf(QPoint a, QPoint b, Edge& edge)
{
    if (a.y() == b.y())
        return false;
    if (a.y() > b.y())
        std::swap(a, b);
    edge = Edge{a.x(), a.y(), b.x(), b.y()};
    return true;
}

// Even-odd test of point (x, y): an edge counts when it spans row y (top
// row in, bottom row out) and crosses it at or left of x.
bool PolygonContains(std::span<const QPoint> points, qint64 x, qint64 y)
{
    bool inside = false;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        Edge e;
        if (!EdgeOf(points[i], points[(i + 1) % n], e) || y < e.TopY || y >= e.BottomY)
            continue;
        // crossing <= x, with crossing = TopX + (y - TopY) * dx / dy and dy > 0
        if (Wide(y - e.TopY) * (e.BottomX - e.TopX) <= Wide(x - e.TopX) * (e.BottomY - e.TopY))
            inside = !inside;
    }
    return inside;
}

// The edges of a polygon that span any row of [top, bottom).
std::vector<Edge> EdgesWithin(std::span<const QPoint> points, qint64 top, qint64 bottom)
{
    std::vector<Edge> edges;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        Edge e;
        if (EdgeOf(points[i], points[(i + 1) % n], e) && e.BottomY > top && e.TopY < bottom)
            edges.push_back(e);
    }
    return edges;
}

// Runs of row y of an even-odd polygon: between the 1st and 2nd crossing,
// the 3rd and 4th, ... where a crossing is the first pixel at or right of
// the edge.
void AppendPolygonRuns(const std::vector<Edge>& edges, qint64 y, std::vector<qint64>& crossings, std::vector<Run>& runs)
{
    crossings.clear();
    for (const Edge& e : edges) {
        if (y < e.TopY || y >= e.BottomY)
            continue;
        const Wide num = Wide(y - e.TopY) * (e.BottomX - e.TopX);
        const Wide den = e.BottomY - e.TopY;
        const Wide up = num >= 0 ? (num + den - 1) / den : num / den; // division rounding up
        crossings.push_back(e.TopX + static_cast<qint64>(up));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2)
        if (crossings[i] < crossings[i + 1])
            runs.emplace_back(crossings[i], crossings[i + 1]);
}

// What a shape is made of: boxes and even-odd polygons, united.
struct Parts {
    std::vector<RegionBox> Boxes;
    std::vector<std::vector<QPoint>> Polygons;
};

RegionBox Shifted(const RegionBox& b, qint64 dx, qint64 dy)
{
    return RegionBox{b.Left + dx, b.Top + dy, b.Right + dx, b.Bottom + dy};
}

} // namespace

ValueRegion ValueRegion::Rect(QPoint corner1, QPoint corner2)
{
    return ValueRegion(Shape::Rect, Box(corner1, corner2));
}

ValueRegion ValueRegion::Ellipse(QPoint corner1, QPoint corner2)
{
    return ValueRegion(Shape::Ellipse, Box(corner1, corner2));
}

ValueRegion ValueRegion::RoundRect(QPoint corner1, QPoint corner2, QSize cornerSize)
{
    const RegionBox box = Box(corner1, corner2);
    ValueRegion region(Shape::RoundRect, box);
    // Sizes are taken without sign (computed wide: the smallest int has no
    // positive) and held to the box.
    region.FCornerWidth = std::min(std::abs(qint64(cornerSize.width())), std::max<qint64>(box.Right - box.Left, 0));
    region.FCornerHeight = std::min(std::abs(qint64(cornerSize.height())), std::max<qint64>(box.Bottom - box.Top, 0));
    if (region.FCornerWidth < 2 || region.FCornerHeight < 2)
        region.FShape = Shape::Rect;
    return region;
}

ValueRegion ValueRegion::Polygon(std::span<const QPoint> points)
{
    if (points.size() < 3)
        return ValueRegion();
    RegionBox extent{points[0].x(), points[0].y(), points[0].x(), points[0].y()};
    for (const QPoint& p : points) {
        extent.Left = std::min<qint64>(extent.Left, p.x());
        extent.Top = std::min<qint64>(extent.Top, p.y());
        extent.Right = std::max<qint64>(extent.Right, p.x());
        extent.Bottom = std::max<qint64>(extent.Bottom, p.y());
    }
    ValueRegion region(Shape::Polygon, extent);
    region.FPoints.assign(points.begin(), points.end());
    return region;
}

namespace {

// A rounded rectangle: a cross of two boxes and an ellipse in each corner.
void RoundRectParts(const RegionBox& box, qint64 w, qint64 h, std::vector<RegionBox>& boxes, std::vector<RegionBox>& ellipses)
{
    boxes.push_back(RegionBox{box.Left + w / 2, box.Top, box.Right - w / 2, box.Bottom});
    boxes.push_back(RegionBox{box.Left, box.Top + h / 2, box.Right, box.Bottom - h / 2});
    const qint64 r = box.Right - w;
    const qint64 b = box.Bottom - h;
    for (const auto& [x, y] : {std::pair{box.Left, box.Top}, {r, box.Top}, {box.Left, b}, {r, b}})
        ellipses.push_back(RegionBox{x, y, x + w, y + h});
}

} // namespace

bool ValueRegion::Contains(QPoint p) const
{
    const qint64 x = p.x() - FDx;
    const qint64 y = p.y() - FDy;
    if (IsNull() || !FBox.Contains(x, y))
        return false; // every shape lies within its box
    switch (FShape) {
    case Shape::Rect:
        return true;
    case Shape::Polygon:
        return PolygonContains(FPoints, x, y);
    case Shape::Ellipse:
        return PolygonContains(EllipsePolygon(FBox), x, y);
    case Shape::RoundRect: {
        std::vector<RegionBox> boxes;
        std::vector<RegionBox> ellipses;
        RoundRectParts(FBox, FCornerWidth, FCornerHeight, boxes, ellipses);
        for (const RegionBox& b : boxes)
            if (b.Contains(x, y))
                return true;
        for (const RegionBox& e : ellipses)
            if (e.Contains(x, y) && PolygonContains(EllipsePolygon(e), x, y))
                return true;
        return false;
    }
    case Shape::None:
        break;
    }
    return false;
}

RegionBox ValueRegion::Extent() const
{
    if (IsNull())
        return RegionBox{};
    return Shifted(FBox, FDx, FDy);
}

QRect ValueRegion::BoundingBox() const
{
    const RegionBox e = Extent();
    if (e.IsEmpty())
        return QRect();
    // Held well inside the int range, so that width() and height() of the
    // result cannot overflow.
    const auto held = [](qint64 v) {
        constexpr qint64 limit = qint64(1) << 29;
        return static_cast<int>(std::clamp(v, -limit, limit));
    };
    const int left = held(e.Left);
    const int top = held(e.Top);
    const int right = held(e.Right);
    const int bottom = held(e.Bottom);
    if (right <= left || bottom <= top)
        return QRect();
    return QRect(left, top, right - left, bottom - top);
}

ValueRegion ValueRegion::Translated(int dx, int dy) const
{
    if (IsNull())
        return ValueRegion();
    ValueRegion moved = *this;
    moved.FDx += dx;
    moved.FDy += dy;
    return moved;
}

QRegion ValueRegion::Region(const QRect& window) const
{
    if (IsNull() || window.isEmpty())
        return QRegion();
    // The window in the shape's own coordinates, cut to its box.
    const qint64 x0 = std::max<qint64>(qint64(window.left()) - FDx, FBox.Left);
    const qint64 x1 = std::min<qint64>(qint64(window.left()) + window.width() - FDx, FBox.Right);
    const qint64 y0 = std::max<qint64>(qint64(window.top()) - FDy, FBox.Top);
    const qint64 y1 = std::min<qint64>(qint64(window.top()) + window.height() - FDy, FBox.Bottom);
    if (x0 >= x1 || y0 >= y1)
        return QRegion();

    std::vector<RegionBox> boxes;
    std::vector<std::vector<Edge>> polygons;
    switch (FShape) {
    case Shape::Rect:
        boxes.push_back(FBox);
        break;
    case Shape::Polygon:
        polygons.push_back(EdgesWithin(FPoints, y0, y1));
        break;
    case Shape::Ellipse:
        polygons.push_back(EdgesWithin(EllipsePolygon(FBox), y0, y1));
        break;
    case Shape::RoundRect: {
        std::vector<RegionBox> ellipses;
        RoundRectParts(FBox, FCornerWidth, FCornerHeight, boxes, ellipses);
        for (const RegionBox& e : ellipses)
            polygons.push_back(EdgesWithin(EllipsePolygon(e), y0, y1));
        break;
    }
    case Shape::None:
        break;
    }

    // Rows with the same runs share one band of rectangles.
    std::vector<QRect> rects;
    std::vector<Run> runs, band;
    std::vector<qint64> crossings;
    qint64 bandTop = y0;
    auto flush = [&](qint64 bandBottom) {
        for (const Run& r : band)
            rects.emplace_back(int(r.first + FDx), int(bandTop + FDy), int(r.second - r.first), int(bandBottom - bandTop));
    };
    for (qint64 y = y0; y < y1; ++y) {
        runs.clear();
        for (const RegionBox& b : boxes)
            if (y >= b.Top && y < b.Bottom && b.Left < b.Right)
                runs.emplace_back(b.Left, b.Right);
        for (const std::vector<Edge>& edges : polygons)
            AppendPolygonRuns(edges, y, crossings, runs);
        // United, cut to the window, touching runs joined.
        std::sort(runs.begin(), runs.end());
        std::vector<Run> merged;
        for (const Run& r : runs) {
            const qint64 start = std::max(r.first, x0);
            const qint64 end = std::min(r.second, x1);
            if (start >= end)
                continue;
            if (!merged.empty() && start <= merged.back().second)
                merged.back().second = std::max(merged.back().second, end);
            else
                merged.emplace_back(start, end);
        }
        if (merged != band) {
            flush(y);
            band = std::move(merged);
            bandTop = y;
        }
    }
    flush(y1);

    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}
