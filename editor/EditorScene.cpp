/*
 * Gathers what the picture area shows into a scene and paints it. MakeEditorScene lists the
 * outlines: with show-all, each entry's stored shape or, lacking one, a record decoded again from
 * its line into the caller's vector; then the figure in hand, and for a polygon being drawn its
 * open end and rubber band. PaintEditorScene draws the picture stretched over the area, then
 * inverts pixels for outlines, rubber band and grab squares that meet the exposed rectangle. The
 * scene points into the regions, the state and decoded, so these must outlive it.
 */
#include "EditorScene.h"

#include "EditorGeometry.h"
#include "HotspotOutlines.h"
#include "core/Exceptions.h"

#include <QPainter>
#include <QPolygon>

TEditorScene MakeEditorScene(const TEditorState& state, const TEditorRegions& regions, const TStringList& lines,
                             int zoom, bool showAll, int selectedIndex, const std::vector<QRect>& grabSquares,
                             std::vector<THotspotRecord>& decoded)
{
    TEditorScene scene;
    scene.Zoom = zoom;
    // Clearing decoded leaves any scene made earlier with the same vector pointing at discarded
    // records.
    decoded.clear();
    if (showAll) {
        // Entries without a region keep no shape: their lines are read.
        int pending = 0;
        // Counts the entries with handle 0, which Shape answers with null and which are therefore
        // decoded below.
        for (int i = 0; i < regions.Count(); ++i)
            pending += regions.Entry(i).Region == 0 ? 1 : 0;
        decoded.reserve(static_cast<size_t>(pending)); // pointers into it stay valid
        for (int i = 0; i < regions.Count(); ++i) {
            const TEditorRegions::TEntry& entry = regions.Entry(i);
            if (const THotspotRecord* shape = regions.Shape(entry.Region)) {
                scene.Outlines.push_back(shape);
                continue;
            }
            // An entry whose line position lies outside the lines is passed over rather than read.
            if (entry.Line < 0 || entry.Line >= lines.Count())
                continue;
            THotspotRecord rec;
            QString picture;
            try {
                DecodeHotspot(lines[entry.Line], picture, rec, true);
            } catch (const EConvertError&) {
                continue;
            }
            decoded.push_back(rec);
            scene.Outlines.push_back(&decoded.back());
        }
    }
    // The current region is added last, so the painter finds an open polygon at the end of the
    // list; without show-all it is also drawn whenever an index is selected.
    const bool inHand = state.DrawingMode || state.Moving || state.Resizing;
    if (inHand || (!showAll && selectedIndex >= 0))
        scene.Outlines.push_back(&state.CurrentRegion);
    if (state.DrawingMode && state.CurrentRegion.Kind == THotspotKind::hkPolygon) {
        scene.LastOpen = true;
        // The band runs from the last placed point, taken to the screen, to LastPoint, which is
        // used as it stands in screen pixels.
        if (state.CurrentRegion.UsedPoints() > 0)
            scene.RubberBand = QLine(ToScreen(state.CurrentRegion.P(state.CurrentRegion.UsedPoints()), zoom),
                                     state.LastPoint);
    }
    scene.GrabSquares = grabSquares;
    return scene;
}

namespace {

void PaintPicture(QPainter& painter, const QRect& exposed, const TEditorScene& scene)
{
    const QImage& picture = *scene.Picture;
    // A null image or an empty area paints nothing, leaving the exposed part as it was.
    if (picture.isNull() || scene.AreaSize.isEmpty())
        return;
    const QRect area(QPoint(0, 0), scene.AreaSize);
    const QRect part = exposed & area;
    if (part.isEmpty())
        return;
    painter.save();
    painter.setClipRect(part, Qt::IntersectClip);
    // Stretched over the area; the raster engine fills only the clipped
    // part from the source pixels, so no scaled copy is ever made.
    painter.scale(double(scene.AreaSize.width()) / picture.width(), double(scene.AreaSize.height()) / picture.height());
    // Smoothing is on only below 100 %; at 100 % and above the source pixels are drawn without it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scene.Zoom < 100);
    painter.drawImage(QPointF(0, 0), picture);
    painter.restore();
}

} // namespace

void PaintEditorScene(QPainter& painter, const QRect& exposed, const TEditorScene& scene)
{
    if (scene.Picture)
        PaintPicture(painter, exposed, scene);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Every pixel drawn is inverted, so the figures show on any picture.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    QPen pen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (size_t i = 0; i < scene.Outlines.size(); ++i) {
        const THotspotRecord& rec = *scene.Outlines[i];
        // OutlineBounds is empty for a record that draws nothing, so such records are skipped as
        // well.
        if (!OutlineBounds(rec, scene.Zoom).intersects(exposed))
            continue;
        const THotspotRecord zoomed = ZoomedRecord(rec, scene.Zoom);
        // The open polygon is drawn as a polyline without its closing edge; fewer than two points
        // draw nothing.
        if (scene.LastOpen && i + 1 == scene.Outlines.size()) {
            if (zoomed.UsedPoints() >= 2)
                painter.drawPolyline(zoomed.Points.data(), zoomed.UsedPoints());
        } else {
            DrawHotspotOutline(painter, zoomed, exposed);
        }
    }
    if (scene.RubberBand)
        painter.drawLine(*scene.RubberBand);
    // Under the raster op the fill colour plays no part: each square's pixels are inverted.
    for (const QRect& square : scene.GrabSquares)
        if (square.intersects(exposed))
            painter.fillRect(square, Qt::black);
    painter.restore();
}

QRect FigureBounds(const THotspotRecord& rec, int zoom)
{
    // The union also covers the 6-pixel grab squares, which reach past the outline's one-pixel
    // margin.
    QRect bounds = OutlineBounds(rec, zoom);
    for (const QRect& square : GrabSquares(rec, zoom))
        bounds |= square;
    return bounds;
}
