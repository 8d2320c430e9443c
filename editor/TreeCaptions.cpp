/*
 * Makes display strings from hotspot data: a count, a fixed name for each known kind, and one
 * decimal x,y pair for each used point.
 */
#include "TreeCaptions.h"

QString CountCaption(int lines)
{
    if (lines == 0)
        return QStringLiteral("No Hotspot");
    if (lines == 1)
        return QStringLiteral("1 Hotspot");
    // Every other count takes this branch: 5 gives "5 Hotspots", and -1 gives "-1 Hotspots".
    return QString::number(lines) + QStringLiteral(" Hotspots");
}

QString ShapeCaption(const THotspotRecord& rec)
{
    switch (rec.Kind) {
    case THotspotKind::hkPolygon:
        // The vertex count is rec.Count as stored.
        return QStringLiteral("Polygon ") + QString::number(rec.Count) + QStringLiteral(" Vertices");
    case THotspotKind::hkRectangle:
        return QStringLiteral("Rectangle");
    case THotspotKind::hkRoundRect:
        return QStringLiteral("Rounded Rectangle");
    case THotspotKind::hkEllipse:
        return QStringLiteral("Ellipse");
    default:
        return QString();
    }
}

std::vector<std::pair<QString, QString>> CoordinateRows(const THotspotRecord& rec)
{
    std::vector<std::pair<QString, QString>> rows;
    // Reserving and looping both use UsedPoints, so the number of rows equals UsedPoints.
    rows.reserve(static_cast<size_t>(rec.UsedPoints()));
    for (int i = 0; i < rec.UsedPoints(); ++i) {
        const QPoint& p = rec.Points[static_cast<size_t>(i)];
        rows.emplace_back(QString::number(p.x()), QString::number(p.y()));
    }
    return rows;
}
