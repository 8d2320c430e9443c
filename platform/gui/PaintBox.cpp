#include "PaintBox.h"

#include "EventGuard.h"

#include <QMouseEvent>
#include <QPainter>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

bool TPaintBox::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && !FShowHint)
        return true; // hints switched off: swallow the request
    return QWidget::event(event);
}

void TPaintBox::paintEvent(QPaintEvent* event)
{
    GuardEvent([&] {
        if (!OnPaint)
            return;
        QPainter painter(this);
        // Handlers read the part to repaint from the clip, so work that
        // grows with the area can stay within it.
        painter.setClipRect(event->rect());
        OnPaint(painter);
    });
}

void TPaintBox::mousePressEvent(QMouseEvent* event)
{
    GuardEvent([&] {
        if (event->button() == Qt::LeftButton)
            FClicked = true;
        if (OnMouseDown) {
            const QPoint p = event->position().toPoint();
            OnMouseDown(this, MouseButtonOf(event->button()), ShiftStateOf(*event), p.x(), p.y());
        }
    });
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    GuardEvent([&] {
        const QPoint p = event->position().toPoint();
        // A click is reported before the release, as the old toolkit did.
        if (event->button() == Qt::LeftButton && FClicked) {
            FClicked = false;
            if (rect().contains(p) && OnClick)
                OnClick(this);
        }
        if (OnMouseUp)
            OnMouseUp(this, MouseButtonOf(event->button()), ShiftStateOf(*event), p.x(), p.y());
    });
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    GuardEvent([&] {
        // The second press of a double click: no click of its own.
        FClicked = false;
        if (event->button() == Qt::LeftButton && OnDblClick)
            OnDblClick(this);
        if (OnMouseDown) {
            const QPoint p = event->position().toPoint();
            OnMouseDown(this, MouseButtonOf(event->button()), ShiftStateOf(*event), p.x(), p.y());
        }
    });
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event)
{
    GuardEvent([&] {
        if (OnMouseMove) {
            const QPoint p = event->position().toPoint();
            OnMouseMove(this, ShiftStateOf(*event), p.x(), p.y());
        }
    });
}

void TPaintBox::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    GuardEvent([&] {
        if (OnMouseLeave)
            OnMouseLeave();
    });
}
