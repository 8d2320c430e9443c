/*
 * Converts points between picture and screen pixels at a zoom percentage, computing in 64 bits and
 * clamping to the int range. It also derives, from a hotspot record, its grab squares, its zoomed
 * copy and the screen rectangle its outline can touch, which the scene code uses to draw and to
 * limit repaints.
 */
#include "EditorGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int Held(qint64 v)
{
    // Values out of range saturate instead of wrapping: picture x 2,000,000,000 at 400 % gives
    // 8,000,000,000, which is held to the int maximum rather than turning negative.
    return static_cast<int>(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A zoom of 0 never comes from the editor's steps; it must not divide.
int SafeZoom(int zoom)
{
    return zoom == 0 ? 100 : zoom;
}

bool IsBoxShape(THotspotKind kind)
{
    return kind == THotspotKind::hkRectangle || kind == THotspotKind::hkRoundRect || kind == THotspotKind::hkEllipse;
}

} // namespace

QPoint ToScreen(QPoint p, int zoom)
{
    return QPoint(Held(qint64(p.x()) * zoom / 100), Held(qint64(p.y()) * zoom / 100));
}

QPoint ToPicture(QPoint p, int zoom)
{
    // Only this direction divides by zoom, so only it maps 0 to 100 %.
    const int z = SafeZoom(zoom);
    // Truncation is toward zero on both sides of the origin: screen -10 at 75 % gives picture -13.
    return QPoint(Held(qint64(p.x()) * 100 / z), Held(qint64(p.y()) * 100 / z));
}

int GrabVertexCount(const THotspotRecord& rec)
{
    // Every kind other than a polygon reports four points, whether or not it is a box shape.
    return rec.Kind == THotspotKind::hkPolygon ? rec.UsedPoints() : 4;
}

std::vector<QRect> GrabSquares(const THotspotRecord& rec, int zoom)
{
    std::vector<QRect> squares;
    const int count = GrabVertexCount(rec);
    squares.reserve(static_cast<size_t>(count));
    // half is 3, so a vertex at screen (10, 10) gives the square at (7, 7), side 6, covering
    // pixels 7 to 12.
    constexpr int half = kGrabSquareSide / 2;
    // P counts from 1, so n runs from 1 to count.
    for (int n = 1; n <= count; ++n) {
        const QPoint p = ToScreen(rec.P(n), zoom);
        // Held so that the square's far edge stays within the int range.
        const int x = std::clamp(p.x(), std::numeric_limits<int>::min() + half, std::numeric_limits<int>::max() - half);
        const int y = std::clamp(p.y(), std::numeric_limits<int>::min() + half, std::numeric_limits<int>::max() - half);
        squares.emplace_back(x - half, y - half, kGrabSquareSide, kGrabSquareSide);
    }
    return squares;
}

THotspotRecord ZoomedRecord(const THotspotRecord& rec, int zoom)
{
    THotspotRecord zoomed = rec;
    for (int i = 0; i < rec.UsedPoints(); ++i)
        zoomed.Points[static_cast<size_t>(i)] = ToScreen(rec.Points[static_cast<size_t>(i)], zoom);
    return zoomed;
}

QRect OutlineBounds(const THotspotRecord& rec, int zoom)
{
    int first = 1;
    int last = 0;
    // A polygon of fewer than two points has no outline, so its bounds are empty.
    if (rec.Kind == THotspotKind::hkPolygon) {
        if (rec.UsedPoints() < 2)
            return QRect();
        last = rec.UsedPoints();
    } else if (IsBoxShape(rec.Kind)) {
        last = 3; // P1 and P3 span the box; P2 and P4 lie on it
    } else {
        return QRect();
    }
    // The bounds start inverted, so the first point sets all four of them.
    qint64 left = std::numeric_limits<qint64>::max();
    qint64 top = left;
    qint64 right = std::numeric_limits<qint64>::min();
    qint64 bottom = right;
    for (int n = first; n <= last; ++n) {
        const QPoint p = ToScreen(rec.P(n), zoom);
        left = std::min<qint64>(left, p.x());
        right = std::max<qint64>(right, p.x());
        top = std::min<qint64>(top, p.y());
        bottom = std::max<qint64>(bottom, p.y());
    }
    // One pixel around for the pen; held so that the width still fits.
    const qint64 limit = std::numeric_limits<int>::max() / 2;
    left = std::clamp<qint64>(left - 1, -limit, limit);
    top = std::clamp<qint64>(top - 1, -limit, limit);
    right = std::clamp<qint64>(right + 1, -limit, limit);
    bottom = std::clamp<qint64>(bottom + 1, -limit, limit);
    // QRect from two corners includes both of them: points spanning x 10 to 20 give left 9, right
    // 21, width 13.
    return QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom)));
}

void ClearHotspotRecord(THotspotRecord& rec)
{
    rec.Clear();
}

double PointDistance(QPoint a, QPoint b)
{
    // Differences are taken in double, so points far apart cannot overflow int.
    const double dx = double(b.x()) - double(a.x());
    const double dy = double(b.y()) - double(a.y());
    return std::sqrt(dx * dx + dy * dy);
}
