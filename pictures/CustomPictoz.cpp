/*
 * Shows one picture in a child paint box, laid out and zoomed by ArrangeImage, with the hotspot
 * lines' regions drawn over it. Mouse, paint and leave events of the paint box come back through
 * the handlers set in the constructor. FScale, FRegions, FHotspotsDef and FHotIndex are shared by
 * layout, painting and hit tests. LoadPicture decodes the new picture before it touches the old
 * regions, frees those regions, swaps the picture, then rebuilds the regions for the new name.
 */
#include "CustomPictoz.h"

#include "HotspotOutlines.h"
#include "core/Exceptions.h"
#include "core/Rounding.h"
#include "gui/Dialogs.h"
#include "gui/EventGuard.h"
#include "gui/PaintBox.h"

#include <QFileInfo>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <limits>

namespace {

// Widgets cannot be larger than this; a huge zoom is clipped to it.
constexpr int kMaxAreaSide = 16'000'000;

// Clamping before rounding keeps the result inside the int range for any zoom; negative sizes
// become 0.
int ClampSide(double value)
{
    return RoundHalfEven(std::clamp(value, 0.0, static_cast<double>(kMaxAreaSide)));
}

} // namespace

// The 105×105 panel with a 103×103 area at (1, 1) matches the default of FArea. Down, up, click
// and double-click are passed on with the panel as sender, and only when a handler is set. Moves
// go to hot tracking.
TCustomPictozones::TCustomPictozones(QWidget* owner) : TCustomPanel(owner), FPaintBox(new TPaintBox(this))
{
    resize(105, 105);
    FPaintBox->setGeometry(1, 1, 103, 103);
    FPaintBox->show();

    FPaintBox->OnMouseDown = [this](QObject*, TMouseButton button, TShiftState shift, int x, int y) {
        if (OnImageMouseDown)
            OnImageMouseDown(this, button, shift, x, y);
    };
    FPaintBox->OnMouseUp = [this](QObject*, TMouseButton button, TShiftState shift, int x, int y) {
        if (OnImageMouseUp)
            OnImageMouseUp(this, button, shift, x, y);
    };
    FPaintBox->OnMouseMove = [this](QObject*, TShiftState shift, int x, int y) { HotTrack(shift, x, y); };
    FPaintBox->OnClick = [this](QObject*) {
        if (OnImageClick)
            OnImageClick(this);
    };
    FPaintBox->OnDblClick = [this](QObject*) {
        if (OnImageDblClick)
            OnImageDblClick(this);
    };
    FPaintBox->OnPaint = [this](QPainter& painter) { PaintPicture(painter); };
    FPaintBox->OnMouseLeave = [this] { MouseLeft(); };
}

// Qt deletes the paint box in the base destructor, after this body, so its paint and leave
// handlers are cleared here to keep them from calling into a half-destroyed panel.
TCustomPictozones::~TCustomPictozones()
{
    // Slots of the lines must not outlive the regions they point to.
    FreeRegions(FHotspotsDef, FRegions);
    FPaintBox->OnPaint = nullptr;
    FPaintBox->OnMouseLeave = nullptr;
}

void TCustomPictozones::SetAutoScaleImage(bool value)
{
    if (value == FAutoScaleImage)
        return;
    // The two auto-scale modes exclude each other: switching one on switches the other off.
    if (value)
        FAutoScalePanel = false;
    FAutoScaleImage = value;
    ArrangeImage();
}

void TCustomPictozones::SetAutoScalePanel(bool value)
{
    if (value == FAutoScalePanel)
        return;
    if (value)
        FAutoScaleImage = false;
    FAutoScalePanel = value;
    ArrangeImage();
}

void TCustomPictozones::SetHotspotsDef(const TStringList& lines)
{
    if (&lines == &FHotspotsDef)
        return;
    FHotspotsDef.AssignFrom(lines);
}

void TCustomPictozones::SetHotspotsPen(const QPen& pen)
{
    FHotspotsPen = pen;
    // The pen only affects outlines, so a repaint is needed only while they are shown.
    if (FShowHotspots)
        update(), FPaintBox->update();
}

void TCustomPictozones::SetHintOnHot(bool value)
{
    FHintOnHot = value;
    FPaintBox->SetShowHint(value);
}

void TCustomPictozones::SetPicture(const TPicture& picture)
{
    FImage = picture;
    ArrangeImage();
}

void TCustomPictozones::SetPicturesDir(const QString& dir)
{
    FPicturesDir = dir;
    // The slash lets PicturePath append a bare name; an empty directory stays empty, giving the
    // bare name alone.
    if (!FPicturesDir.isEmpty() && !FPicturesDir.endsWith(u'/'))
        FPicturesDir += u'/';
}

void TCustomPictozones::SetScale(int scale)
{
    // A zero zoom is refused, so FScale stays usable as a divisor.
    if (scale == 0)
        return;
    FScale = scale;
    ArrangeImage();
}

void TCustomPictozones::SetShowHotspots(bool value)
{
    if (value == FShowHotspots)
        return;
    FShowHotspots = value;
    update();
    FPaintBox->update();
}

QStringList TCustomPictozones::GetPictureList() const
{
    QStringList pictures;
    QString previous;
    for (int i = 0; i < FHotspotsDef.Count(); ++i) {
        const QString picture = ::PictureOfKey(FHotspotsDef[i]);
        // Only the previous line is compared, so runs collapse but a picture seen again later is
        // listed again: pictures A, A, B, A give A, B, A.
        if (picture != previous)
            pictures.push_back(picture);
        previous = picture;
    }
    return pictures;
}

void TCustomPictozones::resizeEvent(QResizeEvent* event)
{
    TCustomPanel::resizeEvent(event);
    GuardEvent([this] { ArrangeImage(); });
}

void TCustomPictozones::FrameChanged()
{
    ArrangeImage();
    update();
}

void TCustomPictozones::PlaceArea(const QRect& clientRect)
{
    // FArea stays in client coordinates; the paint box is a child widget and needs them shifted by
    // ClientOrigin.
    FArea = clientRect;
    FPaintBox->setGeometry(clientRect.translated(ClientOrigin()));
}

void TCustomPictozones::ArrangeImage()
{
    const int w = FImage.Width();
    const int h = FImage.Height();
    if (!FImage.HasGraphic() || w == 0 || h == 0)
        return;
    // Resizing the panel below re-enters through resizeEvent; one run is enough.
    if (FArranging)
        return;
    FArranging = true;
    struct Done {
        bool& Flag;
        ~Done() { Flag = false; }
    } done{FArranging};

    // b is the border plus each bevel in use, s the single border, and the frame counts both sides
    // of both.
    int b = BorderWidth();
    if (BevelInner() != TPanelBevel::bvNone)
        b += BevelWidth();
    if (BevelOuter() != TPanelBevel::bvNone)
        b += BevelWidth();
    const int s = SingleBorderWidth();
    const int frame = 2 * (b + s);

    if (FAutoScalePanel) {
        // Panel mode sizes the panel to the zoomed picture: 200×100 at 150 gives an area of
        // 300×150 plus the frame on each side.
        const int areaWidth = static_cast<int>(std::clamp<qint64>(qint64(w) * FScale / 100, 0, kMaxAreaSide));
        const int areaHeight = static_cast<int>(std::clamp<qint64>(qint64(h) * FScale / 100, 0, kMaxAreaSide));
        resize(areaWidth + frame, areaHeight + frame);
        PlaceArea(QRect(b, b, areaWidth, areaHeight));
        update();
        return;
    }

    float percent;
    const int availableWidth = width() - frame;
    const int availableHeight = height() - frame;
    if (FAutoScaleImage) {
        // A panel smaller than its own frame has no room: nothing to fit.
        if (availableWidth <= 0 || availableHeight <= 0)
            return;
        // A picture equal to the room on one side and smaller on the other is neither larger nor
        // smaller, so it stays at 100.
        const bool larger = w > availableWidth || h > availableHeight;
        const bool smaller = w < availableWidth && h < availableHeight;
        if (larger || smaller) {
            // Try fitting the width first and fall back to the height when the height would
            // overflow: 400×300 in 200×100 gives r = 0.5, then 150 > 100, so r = 1/3 and percent ≈
            // 33.3.
            float r = static_cast<float>(availableWidth) / static_cast<float>(w);
            if (RoundHalfEven(static_cast<double>(h) * r) > availableHeight)
                r = static_cast<float>(availableHeight) / static_cast<float>(h);
            percent = r * 100.0f;
        } else {
            percent = 100.0f;
        }
    } else {
        percent = static_cast<float>(FScale);
    }

    // A fitted zoom of 0.4 rounds to 0 and is stored as 1. An exact 0 percent leaves FScale
    // unchanged.
    if (percent != 0.0f) {
        const int rounded = RoundHalfEven(percent);
        // A fitted zoom never reaches 0: hit tests divide by it.
        FScale = FAutoScaleImage ? std::max(1, rounded) : rounded;
    }

    int areaWidth = ClampSide(static_cast<double>(w) * static_cast<double>(percent) / 100.0);
    int areaHeight = ClampSide(static_cast<double>(h) * static_cast<double>(percent) / 100.0);
    // The area is centred on the whole panel, less the single border.
    const int left = (width() - areaWidth) / 2 - s;
    const int top = (height() - areaHeight) / 2 - s;
    if (FAutoScaleImage) {
        // Rounding can leave a fitted side one pixel short; 199 of 200 is widened to 200.
        if (areaWidth == availableWidth - 1)
            areaWidth = availableWidth;
        if (areaHeight == availableHeight - 1)
            areaHeight = availableHeight;
    }
    PlaceArea(QRect(left, top, areaWidth, areaHeight));
    update();
    FPaintBox->update();
}

// The division truncates toward zero: p = -3 at 50 gives -150 / 100 = -1.
int TCustomPictozones::ZoomCoord(qint64 p, int scale)
{
    // |p| < 2^33 and |scale| < 2^31: the product fits in 64 bits.
    const qint64 zoomed = p * scale / 100;
    return static_cast<int>(std::clamp<qint64>(zoomed, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void TCustomPictozones::LoadPicture(const QString& fileName)
{
    // Both the message and PicturePath use only the part after the last '/'. The message breaks
    // its lines with CR.
    const QString name = fileName.mid(fileName.lastIndexOf(u'/') + 1);
    const QString path = PicturePath(fileName);
    if (!QFileInfo(path).isFile()) {
        const QString message = FPicturesDir.isEmpty()
            ? QStringLiteral("File ") + name + QStringLiteral(" not found.") + u'\r' +
                  QStringLiteral("The PicturesDir property is not set.")
            : QStringLiteral("File ") + name + QStringLiteral(" not found.") + u'\r' +
                  QStringLiteral("The file should be in directory :") + u'\r' + FPicturesDir;
        Dialogs().MessageDlg(message, TMsgDlgType::mtError, mbOK);
        return;
    }

    // Decode first: a picture that cannot be read leaves everything as it was.
    TPicture picture;
    // The new picture replaces FImage whole, so the display setting is carried over to it.
    picture.IncrementalDisplay = FImage.IncrementalDisplay;
    if (std::optional<Graphic> early = FReadAhead.Take(path, FInputLimits))
        picture.SetGraphic(std::move(*early));
    else
        picture.LoadFromFile(path, FInputLimits);

    // Reached only after decoding succeeded; a throwing LoadFromFile leaves the old picture and
    // regions in place.
    FreeRegions(FHotspotsDef, FRegions);
    FImage = std::move(picture);
    // A line that does not decode stops the regions with its error, but the
    // picture shown and its name must still agree.
    struct Finish {
        TCustomPictozones& Self;
        const QString& Name;
        // This runs even when BuildRegions throws. Name refers to the local name declared earlier,
        // which is destroyed after finish.
        ~Finish()
        {
            Self.FPictureFilename = Name;
            Self.ArrangeImage();
            Self.update();
            Self.FPaintBox->update();
        }
    } finish{*this, name};
    BuildRegions(FHotspotsDef, FRegions, name);
}

void TCustomPictozones::ReadPictureAhead(const QString& fileName)
{
    FReadAhead.Start(PicturePath(fileName), FInputLimits);
}

QString TCustomPictozones::PicturePath(const QString& fileName) const
{
    return FPicturesDir + fileName.mid(fileName.lastIndexOf(u'/') + 1);
}

void TCustomPictozones::PaintPicture(QPainter& painter)
{
    if (!FImage.HasGraphic())
        return;
    const QRect target = FPaintBox->rect();
    // Smoothing is set only when the picture is scaled, and only for a zoom below 100.
    if (target.size() != FImage.Image().size())
        painter.setRenderHint(QPainter::SmoothPixmapTransform, FScale < 100);
    painter.drawImage(target, FImage.Image());
    // Only what is repainted: outlines and inversion are cut to it.
    const QRect exposed = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() & target : target;
    DrawHotspots(painter, exposed);

    if (FHotIndex >= 0) {
        // Inversion: painted last, over picture and outlines.
        const QRegion inverted = ZoomedRegion(FHotIndex).Region(exposed);
        if (!inverted.isEmpty()) {
            painter.save();
            painter.setClipRegion(inverted);
            // Filling with NotDestination inverts whatever is already drawn inside the region,
            // outlines included.
            painter.setCompositionMode(QPainter::RasterOp_NotDestination);
            painter.fillRect(inverted.boundingRect(), Qt::black);
            painter.restore();
        }
    }
}

void TCustomPictozones::DrawHotspots(QPainter& painter, const QRect& exposed)
{
    if (!FImage.HasGraphic() || !FShowHotspots)
        return;
    painter.save();
    painter.setPen(FHotspotsPen);
    painter.setBrush(Qt::NoBrush);
    QString picture;
    THotspotRecord rec;
    // The points are not stored with the regions, so each region's line is decoded again here,
    // scaled by FScale and drawn clipped to the exposed rectangle.
    for (const TRegionEntry& entry : FRegions) {
        try {
            ::DecodeHotspot(FHotspotsDef[entry.Line], picture, rec, true);
        } catch (const EConvertError&) {
            continue; // it has no region either
        }
        for (int i = 0; i < rec.UsedPoints(); ++i) {
            QPoint& p = rec.Points[static_cast<size_t>(i)];
            p = QPoint(ZoomCoord(p.x(), FScale), ZoomCoord(p.y(), FScale));
        }
        DrawHotspotOutline(painter, rec, exposed);
    }
    painter.restore();
}
