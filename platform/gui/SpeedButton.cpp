/*
 * Relays a flat tool button's presses and releases to the owner's handlers after QToolButton has
 * handled them.
 */
#include "SpeedButton.h"

#include "EventGuard.h"

#include <QMouseEvent>

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

void TSpeedButton::mousePressEvent(QMouseEvent* event)
{
    QToolButton::mousePressEvent(event);
    GuardEvent([&] {
        if (OnMouseDown) {
            const QPoint p = event->position().toPoint();
            OnMouseDown(this, MouseButtonOf(event->button()), ShiftStateOf(*event), p.x(), p.y());
        }
    });
}

void TSpeedButton::mouseReleaseEvent(QMouseEvent* event)
{
    // As with the press, the base class's release handling, including any click it emits, runs
    // before OnMouseUp.
    QToolButton::mouseReleaseEvent(event);
    GuardEvent([&] {
        if (OnMouseUp) {
            const QPoint p = event->position().toPoint();
            OnMouseUp(this, MouseButtonOf(event->button()), ShiftStateOf(*event), p.x(), p.y());
        }
    });
}
