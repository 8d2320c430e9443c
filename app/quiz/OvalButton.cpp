/*
 * Draws an oval push button and accepts presses only inside the ellipse inscribed in its bounds,
 * because hitButton defers to IsInOval. The paint step fills the oval, adds a rim that flips
 * between raised and sunken with isDown, centres the caption clipped to the oval, and adds a
 * dotted ring while focused. The colour setters repaint only on change, and the hint setters
 * rebuild the tool tip together. Clicks reach OnClick through a Guarded handler.
 */
#include "quiz/OvalButton.h"

#include "gui/EventGuard.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A colour halfway between two others: disabled captions fade into the face.
QColor Blend(const QColor& a, const QColor& b)
{
    // Channel-wise integer mean, e.g. ink 0x000000 on face 0xC0C0C0 gives 96 in each channel.
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

} // namespace

TOvalButton::TOvalButton(QWidget* parent) : QAbstractButton(parent)
{
    // Clicks do not take the focus from the maps; Tab and Space still work.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, Guarded([this] {
                // An empty OnClick makes the click do nothing.
                if (OnClick)
                    OnClick(this);
            }));
}

void TOvalButton::SetColor(TColor color)
{
    // An unchanged colour skips update(), so no repaint is queued.
    if (color == FColor)
        return;
    FColor = color;
    update();
}

void TOvalButton::SetFontColor(TColor color)
{
    if (color == FFontColor)
        return;
    FFontColor = color;
    update();
}

void TOvalButton::SetHint(const QString& hint)
{
    FHint = hint;
    UpdateToolTip();
}

void TOvalButton::SetShowHint(bool show)
{
    FShowHint = show;
    UpdateToolTip();
}

void TOvalButton::UpdateToolTip()
{
    // Switching ShowHint off clears the tip but keeps FHint for later.
    setToolTip(FShowHint ? FHint : QString());
}

bool TOvalButton::IsInOval(const QPoint& pos) const
{
    const double rx = width() / 2.0;
    const double ry = height() / 2.0;
    // A zero-sized widget has no oval and would divide by zero.
    if (rx <= 0 || ry <= 0)
        return false;
    // The centre of the pixel against the ellipse inscribed in the bounds.
    const double dx = (pos.x() + 0.5 - rx) / rx;
    // E.g. 100x40: pixel (99,20) gives dx 0.99 and dy 0.025, a sum near 0.98, so it is inside;
    // corner (0,0) gives about 0.98 + 0.95, so it is outside.
    const double dy = (pos.y() + 0.5 - ry) / ry;
    return dx * dx + dy * dy <= 1.0;
}

bool TOvalButton::hitButton(const QPoint& pos) const
{
    return IsInOval(pos);
}

QSize TOvalButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Text width plus one line height on each side, two lines high.
    return {metrics.horizontalAdvance(text()) + 2 * metrics.height(), 2 * metrics.height()};
}

void TOvalButton::paintEvent(QPaintEvent*)
{
    GuardEvent([&] {
        if (width() < 2 || height() < 2)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor face = TColorToQColor(FColor);
        // The half-pixel inset puts the 1-pixel outline on pixel centres so the edges are not cut
        // off.
        const QRectF oval = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool down = isDown();

        painter.setPen(QPen(face.darker(170), 1.0));
        painter.setBrush(face);
        painter.drawEllipse(oval);

        // A raised rim (sunken while pressed): light above left, dark below
        // right, as 2-pixel arcs inside the outline.
        const QRectF rim = oval.adjusted(2, 2, -2, -2);
        if (rim.width() > 4 && rim.height() > 4) {
            const QColor light = face.lighter(150);
            const QColor dark = face.darker(135);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(down ? dark : light, 2.0, Qt::SolidLine, Qt::FlatCap));
            // Angles are in sixteenths of a degree: 45 to 225 covers the upper left half, and 225
            // to 405 the lower right.
            painter.drawArc(rim, 45 * 16, 180 * 16);
            painter.setPen(QPen(down ? light : dark, 2.0, Qt::SolidLine, Qt::FlatCap));
            painter.drawArc(rim, 225 * 16, 180 * 16);
        }

        const QColor ink = TColorToQColor(FFontColor);
        painter.setPen(isEnabled() ? ink : Blend(ink, face));
        painter.setFont(font());
        QPainterPath clip;
        clip.addEllipse(oval);
        // Clipping stops a long caption spilling into the corners.
        painter.setClipPath(clip);
        const QRectF textArea = down ? oval.translated(1, 1) : oval;
        painter.drawText(textArea, Qt::AlignCenter | Qt::TextSingleLine, text());

        if (hasFocus()) {
            // The focus ring is drawn unclipped, 4 pixels inside the outline.
            painter.setClipping(false);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(ink, 1.0, Qt::DotLine));
            painter.drawEllipse(oval.adjusted(4, 4, -4, -4));
        }
    });
}
