// Regions of the shown picture: building and freeing them, hit tests, hot
// tracking, inversion and centring.

#include "CustomPictoz.h"

#include "HotspotRegion.h"
#include "core/Exceptions.h"
#include "gui/PaintBox.h"

#include <QToolTip>
#include <algorithm>
#include <limits>

ValueRegion HotspotRegion(const THotspotRecord& rec)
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

void TCustomPictozones::BuildRegions(TStringList& defs, TRegionList& regions, const QString& pictureName)
{
    // Without a picture name no line belongs to it (the folder line of a
    // saved file has an empty picture part).
    if (pictureName.isEmpty())
        return;
    TStringListUpdate suspend(defs);
    THotspotRecord rec;
    for (int i = 0; i < defs.Count(); ++i) {
        const QString& line = defs[i];
        // The picture part, compared in place: most lines of a map set
        // belong to other pictures.
        const qsizetype slash = line.indexOf(u'/');
        if (slash < 0 || QStringView(line).left(slash) != pictureName)
            continue;
        try {
            // Regions need the shape only: no names are made.
            DecodeHotspotShape(line, rec, true);
        } catch (const EConvertError& e) {
            // The error stops the building; it says which line it was.
            constexpr qsizetype kShown = 80;
            const QString shown = line.size() > kShown ? line.left(kShown) + QStringLiteral("...") : line;
            throw EConvertError(e.Message() + QStringLiteral("\rin the hotspot line \"%1\"").arg(shown));
        }
        ValueRegion region = HotspotRegion(rec);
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
    // The inversion belongs to a region of ours: it goes with them.
    if (&regions == &FRegions)
        UndoInversion();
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

namespace {

// A picture-area point in unzoomed picture pixels.
QPoint Unzoomed(int x, int y, int scale)
{
    const auto unzoom = [scale](int v) {
        const qint64 p = qint64(v) * 100 / scale;
        return static_cast<int>(std::clamp<qint64>(p, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    return QPoint(unzoom(x), unzoom(y));
}

} // namespace

int TCustomPictozones::EntryAt(int x, int y) const
{
    const QPoint p = Unzoomed(x, y, FScale);
    for (size_t i = 0; i < FRegions.size(); ++i)
        if (FRegions[i].Region && FRegions[i].Region->Contains(p))
            return static_cast<int>(i);
    return -1;
}

bool TCustomPictozones::HotspotsAt(int x, int y, QStringList& list) const
{
    list.clear();
    const QPoint p = Unzoomed(x, y, FScale);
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
        // A region that could not be made has an empty box, as Windows
        // gives. Computed wide: a box can be wider than an int counts.
        RegionBox box = FRegions[i].Region ? FRegions[i].Region->Extent() : RegionBox{};
        if (box.IsEmpty())
            box = RegionBox{};
        return QPoint(ZoomCoord(box.Left + (box.Right - box.Left) / 2, FScale),
                      ZoomCoord(box.Bottom + (box.Top - box.Bottom) / 2, FScale));
    }
    return std::nullopt;
}

ValueRegion TCustomPictozones::ZoomedRegion(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= FRegions.size())
        return ValueRegion();
    QString picture;
    THotspotRecord rec;
    try {
        ::DecodeHotspot(FHotspotsDef[FRegions[static_cast<size_t>(index)].Line], picture, rec, true);
    } catch (const EConvertError&) {
        return ValueRegion(); // it has no region either
    }
    // The shape is made again from zoomed points rather than by scaling its
    // pixels, as the outlines are drawn.
    for (int i = 0; i < rec.UsedPoints(); ++i) {
        QPoint& p = rec.Points[static_cast<size_t>(i)];
        p = QPoint(ZoomCoord(p.x(), FScale), ZoomCoord(p.y(), FScale));
    }
    return HotspotRegion(rec);
}

void TCustomPictozones::InvertEntry(int index)
{
    FHotIndex = index;
    FPaintBox->update();
}

void TCustomPictozones::UndoInversion()
{
    if (FHotIndex < 0)
        return;
    FHotIndex = -1;
    FPaintBox->update();
}

QRegion TCustomPictozones::HotRegion() const
{
    return ZoomedRegion(FHotIndex).Region(FPaintBox->rect()).translated(FArea.topLeft());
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
                const QString name = ShownTargetName(TargetOfEntry(hit));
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
