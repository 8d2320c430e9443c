/*
 * Paints a bevelled panel frame from its settings: an optional two-pixel sunken single border,
 * then the outer bevel, the border gap and the inner bevel, each shrinking the same rectangle
 * inward. Setters ignore unchanged or out-of-range values and otherwise call FrameChanged, which
 * by default repaints.
 */
#include "Panel.h"

#include "EventGuard.h"

#include <QPainter>
#include <QPalette>

namespace {

// Draws width nested one-pixel rings and shrinks rect by one per ring, so the caller's rect ends
// up inside the bevel; bvSpace shrinks without drawing. It stops early once rect is one pixel or
// less across.
void DrawBevel(QPainter& painter, QRect& rect, TPanelBevel bevel, int width, const QPalette& palette)
{
    if (bevel == TPanelBevel::bvNone)
        return;
    for (int i = 0; i < width && rect.width() > 1 && rect.height() > 1; ++i) {
        if (bevel != TPanelBevel::bvSpace) {
            // Raised is lit top-left and shadowed bottom-right; lowered swaps the two.
            const QColor topLeft = bevel == TPanelBevel::bvRaised ? palette.light().color() : palette.dark().color();
            const QColor bottomRight = bevel == TPanelBevel::bvRaised ? palette.dark().color() : palette.light().color();
            painter.setPen(topLeft);
            painter.drawLine(rect.topLeft(), rect.topRight());
            painter.drawLine(rect.topLeft(), rect.bottomLeft());
            painter.setPen(bottomRight);
            painter.drawLine(rect.bottomLeft(), rect.bottomRight());
            painter.drawLine(rect.topRight(), rect.bottomRight());
        }
        rect.adjust(1, 1, -1, -1);
    }
}

} // namespace

TCustomPanel::TCustomPanel(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

void TCustomPanel::SetBevelInner(TPanelBevel bevel)
{
    if (bevel == FBevelInner)
        return;
    FBevelInner = bevel;
    FrameChanged();
}

void TCustomPanel::SetBevelOuter(TPanelBevel bevel)
{
    if (bevel == FBevelOuter)
        return;
    FBevelOuter = bevel;
    FrameChanged();
}

void TCustomPanel::SetBevelWidth(int width)
{
    if (width < 1 || width == FBevelWidth)
        return;
    FBevelWidth = width;
    FrameChanged();
}

void TCustomPanel::SetBorderWidth(int width)
{
    if (width < 0 || width == FBorderWidth)
        return;
    FBorderWidth = width;
    FrameChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle style)
{
    if (style == FBorderStyle)
        return;
    FBorderStyle = style;
    FrameChanged();
}

void TCustomPanel::paintEvent(QPaintEvent*)
{
    GuardEvent([&] {
        QPainter painter(this);
        QRect rect = this->rect();
        if (FBorderStyle == TBorderStyle::bsSingle) {
            DrawBevel(painter, rect, TPanelBevel::bvLowered, 2, palette());
        }
        DrawBevel(painter, rect, FBevelOuter, FBevelWidth, palette());
        // The border gap is plain space between the bevels, left to the auto-filled background.
        rect.adjust(FBorderWidth, FBorderWidth, -FBorderWidth, -FBorderWidth);
        DrawBevel(painter, rect, FBevelInner, FBevelWidth, palette());
    });
}
