/*
 * Builds a zoom bar of two speed buttons and a scroll bar, 40 to 200 starting at 100, that drives
 * a TPictozones scale. In normal zoom a press steps the scale by 10 at once; otherwise the press
 * time is taken from the injected clock, and the release steps by one per 120 ms held, also
 * reported through OnZoomRel. Every release brings the scroll bar back in line with the scale.
 * Glyphs are read on the first showing, not at construction.
 */
#include "ZoomerPanel.h"

#include "Pictoz.h"
#include "core/ProgramFolder.h"
#include "core/Rounding.h"
#include "gui/EventGuard.h"
#include "gui/SpeedButton.h"

#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>

namespace {

// A glyph from the program folder, or the caption when it is missing or
// unreadable. A glyph bitmap holds its images side by side (normal, then
// disabled), each as high as the bitmap, on a background of the colour of
// its bottom-left pixel.
void SetGlyph(TSpeedButton& button, const QString& relativePath, const QString& caption)
{
    QImageReader reader(ProgramFolder() + relativePath);
    const QImage bitmap = reader.read();
    if (bitmap.isNull()) {
        button.setText(caption);
        return;
    }
    // Each image is square, as wide as the bitmap is high: a 42x21 bitmap gives two images of 21
    // pixels. The guards make a bitmap narrower than it is high still give one image.
    const int side = bitmap.height();
    const int images = std::max(1, bitmap.width() / std::max(1, side));
    auto glyph = [&](int index) {
        QImage image = bitmap.copy(index * side, 0, bitmap.width() / images, side)
                           .convertToFormat(QImage::Format_ARGB32);
        const QRgb background = bitmap.pixel(0, bitmap.height() - 1);
        // Pixels matching the background in RGB, whatever their alpha, become fully transparent.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (background & 0xFFFFFF))
                    image.setPixel(x, y, 0);
        return QPixmap::fromImage(image);
    };
    QIcon icon(glyph(0));
    if (images > 1)
        icon.addPixmap(glyph(1), QIcon::Disabled);
    button.setIcon(icon);
    // The icon is capped at 21 pixels each way to fit the 25-pixel buttons.
    button.setIconSize(QSize(std::min(21, bitmap.width() / images), std::min(21, side)));
    button.setToolTip(caption == QStringLiteral("IN") ? QStringLiteral("Zoom in") : QStringLiteral("Zoom out"));
}

} // namespace

TZoomerPanel::TZoomerPanel(QWidget* owner, IClock& clock)
    : TCustomPanel(owner), ZoomInSpeedButton(new TSpeedButton(this)), ZoomOutSpeedButton(new TSpeedButton(this)),
      ZoomScrollBar(new QScrollBar(Qt::Horizontal, this)), FClock(clock)
{
    ZoomInSpeedButton->setGeometry(8, 0, 25, 25);
    ZoomOutSpeedButton->setGeometry(32, 0, 25, 25);
    ZoomScrollBar->setGeometry(72, 8, std::max(0, width() - 192), 17);
    ZoomScrollBar->setMaximum(200);
    ZoomScrollBar->setMinimum(40);
    ZoomScrollBar->setValue(100);
    ZoomScrollBar->setPageStep(10);

    ZoomInSpeedButton->OnMouseDown = [this](QObject* sender, TMouseButton, TShiftState, int, int) {
        SpeedButtonMouseDown(sender);
    };
    // Both buttons share one press handler; the sender tells which way to step.
    ZoomOutSpeedButton->OnMouseDown = ZoomInSpeedButton->OnMouseDown;
    ZoomInSpeedButton->OnMouseUp = [this](QObject*, TMouseButton, TShiftState, int, int) { SpeedButtonMouseUp(1); };
    ZoomOutSpeedButton->OnMouseUp = [this](QObject*, TMouseButton, TShiftState, int, int) { SpeedButtonMouseUp(-1); };
    connect(ZoomScrollBar, &QScrollBar::valueChanged, this,
            Guarded([this](int position) { ZoomScrollBarChange(position); }));
}

void TZoomerPanel::SpeedButtonMouseDown(QObject* sender)
{
    if (FNormalZoom) {
        if (FPictozones)
            FPictozones->SetScale(FPictozones->Scale() + (sender == ZoomInSpeedButton ? 10 : -10));
    } else {
        FPressTime = FClock.NowMs();
    }
}

void TZoomerPanel::SpeedButtonMouseUp(int sign)
{
    if (!FNormalZoom) {
        // 200 per hour held, in the old unit of days: one per 120 ms, so 25
        // for three seconds.
        const int n = RoundHalfEven(static_cast<double>(FClock.NowMs() - FPressTime) / 120.0);
        if (OnZoomRel)
            OnZoomRel(sign * n);
        if (FPictozones)
            FPictozones->SetScale(FPictozones->Scale() + sign * n);
    }
    // Runs in normal zoom too, so the bar also shows the 10-step made on the press.
    SyncScrollBar();
}

void TZoomerPanel::SyncScrollBar()
{
    if (!FPictozones)
        return;
    // setValue clamps to 40..200 and emits valueChanged at once; the flag stops
    // ZoomScrollBarChange from setting a scale of 250 back to 200. OnZoomAbs is still called.
    FUpdating = true;
    ZoomScrollBar->setValue(FPictozones->Scale());
    FUpdating = false;
}

void TZoomerPanel::ZoomScrollBarChange(int position)
{
    if (OnZoomAbs)
        OnZoomAbs(position);
    if (FPictozones && !FUpdating)
        FPictozones->SetScale(position);
}

void TZoomerPanel::showEvent(QShowEvent* event)
{
    TCustomPanel::showEvent(event);
    if (FGlyphsRead)
        return;
    // Set before reading, so a missing glyph falls back to its caption once, not at every showing.
    FGlyphsRead = true;
    SetGlyph(*ZoomInSpeedButton, QStringLiteral("Components/ZoomIn.bmp"), QStringLiteral("IN"));
    SetGlyph(*ZoomOutSpeedButton, QStringLiteral("Components/ZoomOut.bmp"), QStringLiteral("Out"));
}

void TZoomerPanel::resizeEvent(QResizeEvent* event)
{
    TCustomPanel::resizeEvent(event);
    // The bar keeps the panel width less 192 pixels, never negative.
    ZoomScrollBar->resize(std::max(0, width() - 192), ZoomScrollBar->height());
}
