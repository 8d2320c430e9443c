/*
 * Edits hotspot vertices in picture pixels, treating every kind but a polygon as a four-corner
 * box. Offsets are widened to 64 bits, shrunk so vertices stay on the picture, then narrowed back
 * to int. Box corners keep SetShapeCorners' numbering, which ResizeVertex's follower tables
 * assume.
 */
#include "EditorShapes.h"

#include "EditorGeometry.h"
#include "core/Rounding.h"

#include <algorithm>
#include <limits>

namespace {

bool IsBox(const THotspotRecord& rec)
{
    return rec.Kind != THotspotKind::hkPolygon;
}

int VertexCount(const THotspotRecord& rec)
{
    return IsBox(rec) ? 4 : rec.UsedPoints();
}

// Makes (dx, dy) smaller so that v + (dx, dy) stays on the picture, when
// it would leave it. Wide arithmetic: points from files may be anywhere.
void HoldTo(QPoint v, qint64& dx, qint64& dy, QSize picture)
{
    const qint64 w = picture.width();
    const qint64 h = picture.height();
    const qint64 x = qint64(v.x()) + dx;
    const qint64 y = qint64(v.y()) + dy;
    if (x >= 0 && x < w && y >= 0 && y < h)
        return;
    // Each axis clamps the vertex into 0..size: v = (10, 5) with dx = -30 gives dx = max(min(-30,
    // 90), -10) = -10.
    dx = std::max(std::min(dx, w - v.x()), -qint64(v.x()));
    dy = std::max(std::min(dy, h - v.y()), -qint64(v.y()));
}

int Narrow(qint64 v)
{
    return static_cast<int>(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QPoint Shifted(QPoint p, qint64 dx, qint64 dy)
{
    return QPoint(Narrow(p.x() + dx), Narrow(p.y() + dy));
}

} // namespace

void SetShapeCorners(THotspotRecord& rec, QPoint start, QPoint end)
{
    rec.P(1) = start;
    rec.P(3) = end;
    rec.P(2) = QPoint(end.x(), start.y());
    rec.P(4) = QPoint(start.x(), end.y());
}

void MoveHotspot(THotspotRecord& rec, int dx, int dy, QSize picture)
{
    const int count = VertexCount(rec);
    qint64 x = dx;
    qint64 y = dy;
    // Every vertex shrinks one shared offset before any vertex moves, so the hotspot shifts
    // rigidly rather than squashing at an edge.
    for (int n = 1; n <= count; ++n)
        HoldTo(rec.P(n), x, y, picture);
    for (int n = 1; n <= count; ++n)
        rec.P(n) = Shifted(rec.P(n), x, y);
}

void ResizeVertex(THotspotRecord& rec, int grabbed, int dx, int dy, bool keepRatio, QSize picture)
{
    if (grabbed < 1 || grabbed > VertexCount(rec))
        return;
    qint64 x = dx;
    qint64 y = dy;
    if (keepRatio && IsBox(rec) && rec.P(4).y() != rec.P(1).y()) {
        // Width over height: for P1 (0, 0) and P3 (40, 20), dragging P3 down 5 moves it right 10,
        // while corners 2 and 4 take the negated shift.
        const double ratio = (double(rec.P(2).x()) - rec.P(1).x()) / (double(rec.P(4).y()) - rec.P(1).y());
        const qint64 along = RoundHalfEven(std::clamp(double(dy) * ratio, -2147483648.0, 2147483647.0));
        x = (grabbed == 1 || grabbed == 3) ? along : -along;
    }
    QPoint& vertex = rec.P(grabbed);
    HoldTo(vertex, x, y, picture);
    vertex = Shifted(vertex, x, y);
    if (!IsBox(rec))
        return;
    // The corner whose x follows and the one whose y follows.
    static constexpr int kFollowX[] = {0, 4, 3, 2, 1};
    static constexpr int kFollowY[] = {0, 2, 1, 4, 3};
    // Grabbing P1 shifts P4's x and P2's y, so P3 stays where it is; slot 0 is unused.
    rec.P(kFollowX[grabbed]) = Shifted(rec.P(kFollowX[grabbed]), x, 0);
    rec.P(kFollowY[grabbed]) = Shifted(rec.P(kFollowY[grabbed]), 0, y);
}

bool ClosesPolygon(const THotspotRecord& rec, QPoint p, int zoom)
{
    if (rec.Count >= kMaxHotspotPoints)
        return true;
    // The first vertex is compared on screen, so the catch stays ten screen pixels at any zoom.
    return rec.Count > 2 && PointDistance(p, ToScreen(rec.P(1), zoom)) < kPolygonCatchDistance;
}

bool RoundRectCanUpdate(const THotspotRecord& rec, int selectedIndex, int wc, int hc)
{
    // P5 holds the corner size already set, so an equal size is refused.
    return rec.Kind == THotspotKind::hkRoundRect && selectedIndex >= 0 && qint64(wc) < qint64(rec.P(3).x()) - rec.P(1).x() &&
           qint64(hc) < qint64(rec.P(3).y()) - rec.P(1).y() && QPoint(wc, hc) != rec.P(5);
}
