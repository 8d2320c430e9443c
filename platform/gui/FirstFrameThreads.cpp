/*
 * Caps Qt's global thread pool at one thread and restores its earlier bound after the window's
 * first frame.
 */
#include "gui/FirstFrameThreads.h"

#include "gui/FirstFrame.h"

#include <QThreadPool>

void OneHelperThreadUntilFirstFrame(QWidget& window)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int bound = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    RunAfterFirstFrame(window, [bound] { QThreadPool::globalInstance()->setMaxThreadCount(bound); });
}
