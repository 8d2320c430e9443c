#include "ValueRegion.h"

#include <algorithm>

namespace {

// The box spanned by two corners, as a QRect whose right/bottom pixels are
// the last ones inside; empty when either side has no length.
QRect Box(QPoint a, QPoint b)
{
    const int left = std::min(a.x(), b.x());
    const int top = std::min(a.y(), b.y());
    const int right = std::max(a.x(), b.x());
    const int bottom = std::max(a.y(), b.y());
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

ValueRegion ValueRegion::Rect(QPoint corner1, QPoint corner2)
{
    return ValueRegion(QRegion(Box(corner1, corner2)));
}

ValueRegion ValueRegion::Ellipse(QPoint corner1, QPoint corner2)
{
    const QRect box = Box(corner1, corner2);
    if (box.isEmpty())
        return ValueRegion(QRegion());
    return ValueRegion(QRegion(box, QRegion::Ellipse));
}

ValueRegion ValueRegion::RoundRect(QPoint corner1, QPoint corner2, QSize cornerSize)
{
    const QRect box = Box(corner1, corner2);
    if (box.isEmpty())
        return ValueRegion(QRegion());
    const int w = std::clamp(std::abs(cornerSize.width()), 0, box.width());
    const int h = std::clamp(std::abs(cornerSize.height()), 0, box.height());
    if (w < 2 || h < 2)
        return ValueRegion(QRegion(box));
    // A cross of two rectangles plus an ellipse in each corner.
    QRegion region(box.adjusted(w / 2, 0, -(w / 2), 0));
    region += QRegion(box.adjusted(0, h / 2, 0, -(h / 2)));
    const int l = box.left();
    const int t = box.top();
    const int r = box.left() + box.width() - w;
    const int b = box.top() + box.height() - h;
    region += QRegion(QRect(l, t, w, h), QRegion::Ellipse);
    region += QRegion(QRect(r, t, w, h), QRegion::Ellipse);
    region += QRegion(QRect(l, b, w, h), QRegion::Ellipse);
    region += QRegion(QRect(r, b, w, h), QRegion::Ellipse);
    return ValueRegion(region);
}

ValueRegion ValueRegion::Polygon(std::span<const QPoint> points)
{
    if (points.size() < 3)
        return ValueRegion();
    QPolygon polygon(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        polygon.setPoint(static_cast<int>(i), points[i]);
    return ValueRegion(QRegion(polygon, Qt::OddEvenFill));
}

ValueRegion ValueRegion::Translated(int dx, int dy) const
{
    if (FNull)
        return ValueRegion();
    return ValueRegion(FRegion.translated(dx, dy));
}
