/*
 * Treats the label as a link by pairing a left-button press with a release on it, raising OnClick
 * only for such a click.
 */
#include "widgets/LinkLabel.h"

#include "gui/EventGuard.h"

#include <QMouseEvent>

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::SetFontColor(TColor color)
{
    int r = 0, g = 0, b = 0;
    SplitRGB(color, r, g, b);
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, QColor(r, g, b));
    setPalette(colors);
}

void TLinkLabel::mousePressEvent(QMouseEvent* event)
{
    GuardEvent([&] {
        FPressed = event->button() == Qt::LeftButton;
        event->accept();
    });
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    GuardEvent([&] {
        // Pressing on the label, dragging off it and releasing outside its rect gives no click.
        const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        // Cleared on every release, so a later release without a fresh press never counts as a
        // click.
        FPressed = false;
        event->accept();
        if (click && OnClick)
            OnClick(this);
    });
}
