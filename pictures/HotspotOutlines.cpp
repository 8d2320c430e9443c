#include "HotspotOutlines.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRect>
#include <algorithm>
#include <cmath>

namespace {

// Shapes within this distance of the origin are handed to QPainter as they
// are; the largest picture area is smaller.
constexpr qint64 kDrawnAsIs = qint64(1) << 24;

bool Near(qint64 v)
{
    return v >= -kDrawnAsIs && v <= kDrawnAsIs;
}

// The part of a segment inside box (Liang and Barsky); false when none is.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& box)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0.0;
    double t1 = 1.0;
    const auto edge = [&](double p, double q) {
        if (p == 0.0)
            return q >= 0.0;
        const double t = q / p;
        if (p < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    if (!edge(-dx, a.x() - box.left()) || !edge(dx, box.right() - a.x()) || !edge(-dy, a.y() - box.top()) ||
        !edge(dy, box.bottom() - a.y()))
        return false;
    const QPointF start = a;
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

// A closed outline given as points, cut to the window (widened by the pen,
// so that the cut ends lie outside what is repainted).
void DrawClipped(QPainter& painter, const QPolygonF& outline, const QRect& window)
{
    const double margin = std::max(2.0, painter.pen().widthF() + 2.0);
    const QRectF box = QRectF(window).adjusted(-margin, -margin, margin, margin);
    const qsizetype n = outline.size();
    for (qsizetype i = 0; i < n; ++i) {
        QPointF a = outline[i];
        QPointF b = outline[(i + 1) % n];
        if (ClipSegment(a, b, box))
            painter.drawLine(QLineF(a, b));
    }
}

} // namespace

void DrawHotspotOutline(QPainter& painter, const THotspotRecord& rec, const QRect& window)
{
    const QPoint a = rec.P(1);
    const QPoint c = rec.P(3);
    // The box's right and bottom edges lie outside it, as for regions; a
    // 1-pixel outline of QRect(l, t, w, h) covers l .. l + w.
    const qint64 left = std::min(a.x(), c.x());
    const qint64 top = std::min(a.y(), c.y());
    const qint64 width = std::abs(qint64(c.x()) - a.x()) - 1;
    const qint64 height = std::abs(qint64(c.y()) - a.y()) - 1;
    const bool boxNear = Near(left) && Near(top) && Near(left + width) && Near(top + height);
    const QRectF boxF{double(left), double(top), double(width), double(height)};

    switch (rec.Kind) {
    case THotspotKind::hkPolygon: {
        const int count = rec.UsedPoints();
        if (count < 2)
            return;
        QPolygonF outline;
        bool near = true;
        for (int i = 0; i < count; ++i) {
            const QPoint& p = rec.Points[static_cast<size_t>(i)];
            near = near && Near(p.x()) && Near(p.y());
            outline << QPointF(p);
        }
        if (near)
            painter.drawPolygon(outline.toPolygon());
        else
            DrawClipped(painter, outline, window);
        return;
    }
    case THotspotKind::hkRectangle:
        if (boxNear)
            painter.drawRect(QRect(int(left), int(top), int(width), int(height)));
        else
            DrawClipped(painter, QPolygonF(boxF.adjusted(0, 0, 1, 1)), window);
        return;
    case THotspotKind::hkRoundRect: {
        const double rx = rec.P(5).x() / 2.0;
        const double ry = rec.P(5).y() / 2.0;
        if (boxNear && Near(rec.P(5).x()) && Near(rec.P(5).y())) {
            painter.drawRoundedRect(QRect(int(left), int(top), int(width), int(height)), rx, ry);
        } else {
            QPainterPath path;
            path.addRoundedRect(boxF, rx, ry);
            for (const QPolygonF& outline : path.toSubpathPolygons())
                DrawClipped(painter, outline, window);
        }
        return;
    }
    case THotspotKind::hkEllipse:
        if (boxNear) {
            painter.drawEllipse(QRect(int(left), int(top), int(width), int(height)));
        } else {
            QPainterPath path;
            path.addEllipse(boxF);
            for (const QPolygonF& outline : path.toSubpathPolygons())
                DrawClipped(painter, outline, window);
        }
        return;
    default:
        return;
    }
}
