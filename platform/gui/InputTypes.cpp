/*
 * Translates Qt modifier keys, held buttons and button codes into the program's shift-state bits
 * and button enum.
 */
#include "InputTypes.h"

#include <QMouseEvent>

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    // Each Qt flag present sets one bit, and none gives 0. Example: Shift with the left button
    // held gives ssShift|ssLeft, which is 9.
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

TShiftState ShiftStateOf(const QMouseEvent& event)
{
    TShiftState shift = ShiftStateOf(event.modifiers(), event.buttons());
    // Only a double-click event adds ssDouble.
    if (event.type() == QEvent::MouseButtonDblClick)
        shift |= ssDouble;
    return shift;
}

TMouseButton MouseButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    default:
        return TMouseButton::mbLeft;
    }
}
