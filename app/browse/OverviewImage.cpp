#include "browse/OverviewImage.h"

#include "core/Exceptions.h"
#include "graphics/GraphicLoader.h"
#include "graphics/Thumbnail.h"
#include "gui/EventGuard.h"

#include <QMouseEvent>
#include <QPainter>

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
    // A thumbnail is all that is ever shown: keep a small copy.
    FImage = AveragedThumbnail(image, 600);
    FShown = QImage();
    update();
}

void TOverviewImage::paintEvent(QPaintEvent*)
{
    GuardEvent([this] {
        QPainter painter(this);
        if (FImage.isNull() || width() <= 0 || height() <= 0)
            return;
        // Scaled once per size, not at every paint, in device pixels.
        const qreal ratio = devicePixelRatioF();
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        if (FShown.size() != pixels) {
            FShown = FImage.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
