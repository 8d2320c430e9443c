#include "browse/OverviewImage.h"

#include "core/Exceptions.h"
#include "graphics/GraphicLoader.h"
#include "graphics/Thumbnail.h"
#include "gui/EventGuard.h"

#include <QMouseEvent>
#include <QPainter>

#include <system_error>
#include <utility>

TOverviewImage::TOverviewImage(QWidget* parent) : QWidget(parent) {}

bool TOverviewImage::LoadFromFile(const QString& fileName, const TInputLimits& limits)
{
    try {
        SetImage(LoadGraphicFile(fileName, limits).Image);
    } catch (const Exception&) {
        return false;
    }
    return true;
}

void TOverviewImage::SetImage(const QImage& image)
{
    // A thumbnail is all that is ever shown: keep a small copy. Making it
    // reads every pixel of the map (milliseconds), so it is made on a worker
    // while this thread goes on, and taken at the next paint.
    FShown = QImage();
    FPending = {}; // waits for a thumbnail still being made
    if (image.width() <= kThumbnailWidth) {
        FImage = image;
        update();
        return;
    }
    try {
        // The worker lets go of the map once the thumbnail is made, not at
        // the next paint: an overview never painted keeps no map alive.
        FPending = std::async(std::launch::async, [held = image]() mutable {
            const QImage source = std::exchange(held, QImage());
            return AveragedThumbnail(source, kThumbnailWidth);
        });
    } catch (const std::system_error&) { // no thread to be had: here, then
        FImage = AveragedThumbnail(image, kThumbnailWidth);
    }
    update();
}

const QImage& TOverviewImage::Image() const
{
    if (FPending.valid())
        FImage = FPending.get();
    return FImage;
}

void TOverviewImage::paintEvent(QPaintEvent*)
{
    GuardEvent([this] {
        QPainter painter(this);
        const QImage& image = Image();
        if (image.isNull() || width() <= 0 || height() <= 0)
            return;
        // Scaled once per size, not at every paint, in device pixels.
        const qreal ratio = devicePixelRatioF();
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        if (FShown.size() != pixels) {
            FShown = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            FShown.setDevicePixelRatio(ratio);
        }
        painter.drawImage(QPoint(0, 0), FShown);
    });
}

void TOverviewImage::mousePressEvent(QMouseEvent* event)
{
    GuardEvent([&] {
        if (OnMouseDown) {
            const QPoint p = event->position().toPoint();
            OnMouseDown(this, MouseButtonOf(event->button()), ShiftStateOf(*event), p.x(), p.y());
        }
    });
}
