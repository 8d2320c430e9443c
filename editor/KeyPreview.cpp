/*
 * Installs itself on the application when made, so every key press reaches OnKey first; true
 * consumes the key and anything else passes it on.
 */
#include "KeyPreview.h"

#include <QCoreApplication>
#include <QKeyEvent>

TKeyPreview::TKeyPreview(QObject* owner) : QObject(owner)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool TKeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && OnKey && OnKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}
