// Regions of the shown picture: building and freeing them, hit tests, hot
// tracking, inversion and centring.

#include "CustomPictoz.h"

#include "gui/PaintBox.h"

#include <QToolTip>

namespace {

// The region of a decoded record (points in whatever scale they are in).
ValueRegion CreateHotspotRegion(const THotspotRecord& rec)
{
    switch (rec.Kind) {
    case THotspotKind::hkPolygon:
        return ValueRegion::Polygon(std::span<const QPoint>(rec.Points.data(), static_cast<size_t>(rec.UsedPoints())));
    case THotspotKind::hkRectangle:
        return ValueRegion::Rect(rec.P(1), rec.P(3));
    case THotspotKind::hkRoundRect:
        return ValueRegion::RoundRect(rec.P(1), rec.P(3), QSize(rec.P(5).x(), rec.P(5).y()));
    case THotspotKind::hkEllipse:
        return ValueRegion::Ellipse(rec.P(1), rec.P(3));
    default:
        return ValueRegion();
    }
}

} // namespace

void TCustomPictozones::BuildRegions(TStringList& defs, TRegionList& regions, const QString& pictureName)
{
    // Without a picture name no line belongs to it (the folder line of a
    // saved file has an empty picture part).
    if (pictureName.isEmpty())
        return;
    TStringListUpdate suspend(defs);
    QString picture;
    THotspotRecord rec;
    for (int i = 0; i < defs.Count(); ++i) {
        const QString& line = defs[i];
        if (line.isEmpty() || ::PictureOfKey(line) != pictureName)
            continue;
        ::DecodeHotspot(line, picture, rec, true);
        ValueRegion region = CreateHotspotRegion(rec);
        TRegionEntry entry;
        if (!region.IsNull())
            entry.Region = std::make_unique<ValueRegion>(std::move(region));
        entry.Line = i;
        defs.SetObject(i, entry.Handle());
        regions.push_back(std::move(entry));
    }
}

void TCustomPictozones::FreeRegions(TStringList& defs, TRegionList& regions)
{
    TStringListUpdate suspend(defs);
    for (const TRegionEntry& entry : regions)
        if (entry.Line >= 0 && entry.Line < defs.Count() && defs.Objects(entry.Line) == entry.Handle())
            defs.SetObject(entry.Line, 0);
    regions.clear();
}

QString TCustomPictozones::TargetOfEntry(int index) const
{
    QString picture;
    QString target;
    ::SplitKey(FHotspotsDef[FRegions[static_cast<size_t>(index)].Line], picture, target);
    return target;
}

int TCustomPictozones::EntryAt(int x, int y) const
{
    const QPoint p(x * 100 / FScale, y * 100 / FScale);
    for (size_t i = 0; i < FRegions.size(); ++i)
        if (FRegions[i].Region && FRegions[i].Region->Contains(p))
            return static_cast<int>(i);
    return -1;
}

bool TCustomPictozones::HotspotsAt(int x, int y, QStringList& list) const
{
    list.clear();
    const QPoint p(x * 100 / FScale, y * 100 / FScale);
    for (size_t i = 0; i < FRegions.size(); ++i)
        if (FRegions[i].Region && FRegions[i].Region->Contains(p))
            list.push_back(TargetOfEntry(static_cast<int>(i)));
    return !list.isEmpty();
}

std::optional<QPoint> TCustomPictozones::HotspotCentre(const QString& name) const
{
    for (size_t i = 0; i < FRegions.size(); ++i) {
        if (TargetOfEntry(static_cast<int>(i)) != name)
            continue;
        // A region that could not be made has an empty box, as Windows gives.
        const QRect box = FRegions[i].Region ? FRegions[i].Region->BoundingBox() : QRect();
        const int left = box.isEmpty() ? 0 : box.left();
        const int top = box.isEmpty() ? 0 : box.top();
        const int right = box.isEmpty() ? 0 : box.left() + box.width();
        const int bottom = box.isEmpty() ? 0 : box.top() + box.height();
        return QPoint(ZoomCoord(left + (right - left) / 2, FScale), ZoomCoord(bottom + (top - bottom) / 2, FScale));
    }
    return std::nullopt;
}

void TCustomPictozones::InvertEntry(int index)
{
    QString picture;
    THotspotRecord rec;
    ::DecodeHotspot(FHotspotsDef[FRegions[static_cast<size_t>(index)].Line], picture, rec, true);
    for (int i = 0; i < rec.UsedPoints(); ++i) {
        QPoint& p = rec.Points[static_cast<size_t>(i)];
        p = QPoint(ZoomCoord(p.x(), FScale), ZoomCoord(p.y(), FScale));
    }
    const ValueRegion region = CreateHotspotRegion(rec).Translated(FArea.left(), FArea.top());
    FHotRegion = region.Region();
    FHasHotRegion = true;
    FHotIndex = index;
    FPaintBox->update();
}

void TCustomPictozones::UndoInversion()
{
    if (!FHasHotRegion)
        return;
    FHotRegion = QRegion();
    FHasHotRegion = false;
    FHotIndex = -1;
    FPaintBox->update();
}

void TCustomPictozones::HighlightHotspot(const QString& name)
{
    for (size_t i = 0; i < FRegions.size(); ++i) {
        if (TargetOfEntry(static_cast<int>(i)) == name) {
            UndoInversion();
            InvertEntry(static_cast<int>(i));
            return;
        }
    }
}

void TCustomPictozones::HotTrack(TShiftState shift, int x, int y)
{
    if (FHotCursor || FInvertOnHot || FHintOnHot) {
        const int hit = EntryAt(x, y);
        if (hit >= 0) {
            if (FHotCursor)
                FPaintBox->setCursor(*FHotCursor);
            if (FHintOnHot) {
                const QString name = TargetOfEntry(hit);
                if (FPaintBox->toolTip() != name) {
                    QToolTip::hideText();
                    FPaintBox->setToolTip(name);
                }
            }
            if (FInvertOnHot && FHotIndex != hit) {
                UndoInversion();
                InvertEntry(hit);
            }
        } else if (!FRegions.empty()) {
            if (FHotCursor)
                FPaintBox->unsetCursor();
            if (FHintOnHot && FPaintBox->toolTip() != FImageHint) {
                QToolTip::hideText();
                FPaintBox->setToolTip(FImageHint);
            }
            if (FInvertOnHot)
                UndoInversion();
        }
    }
    if (OnImageMouseMove)
        OnImageMouseMove(this, shift, x, y);
}

void TCustomPictozones::MouseLeft()
{
    UndoInversion();
}

void TCustomPictozones::leaveEvent(QEvent* event)
{
    TCustomPanel::leaveEvent(event);
    MouseLeft();
}
