/*
 * A sunken panel that calls its Text callback at each paint and draws the result on one line. When
 * Text is unset it draws nothing but its frame.
 */
#include "StatusFolderPanel.h"

#include "gui/EventGuard.h"

#include <QPainter>

TPathPanel::TPathPanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

QString TPathPanel::ShownText(const QString& text, const QFontMetrics& metrics, int width)
{
    return metrics.elidedText(text, Qt::ElideMiddle, width);
}

void TPathPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    GuardEvent([this] {
        if (!Text)
            return;
        QPainter painter(this);
        // The text keeps 2 pixels of space from each side, and elision works to that narrower
        // width.
        const QRect area = contentsRect().adjusted(2, 0, -2, 0);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         ShownText(Text(), fontMetrics(), area.width()));
    });
}
