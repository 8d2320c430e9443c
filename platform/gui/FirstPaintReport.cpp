#include "gui/FirstPaintReport.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace {

// Watches every event: a window's first frame is painted while Qt handles
// the window's expose (or an update request), its widgets getting their
// paint events inside that handling. That handling is run here and timed
// when it returns, once the frame was flushed to the display. Parented to
// the window.
class FirstPaintWatcher : public QObject {
public:
    explicit FirstPaintWatcher(QWidget& window) : QObject(&window), FWindow(&window) {}

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (FHandling) {
            if (event->type() == QEvent::Paint && object->isWidgetType()
                && static_cast<QWidget*>(object)->window() == FWindow)
                FPainted = true;
            return false;
        }
        const bool frame = (event->type() == QEvent::Expose && FWindow && object == FWindow->windowHandle())
                           || (event->type() == QEvent::UpdateRequest && object == FWindow);
        if (!frame)
            return false;
        FHandling = true;
        QCoreApplication::sendEvent(object, event);
        FHandling = false;
        if (FPainted) {
            qApp->removeEventFilter(this);
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf("first-paint-us %lld\n",
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
        return true; // handled above
    }

private:
    QPointer<QWidget> FWindow;
    bool FHandling = false;
    bool FPainted = false;
};

} // namespace

void ReportFirstPaintIfAsked(QWidget& window)
{
    if (qEnvironmentVariableIsEmpty("ZARN_REPORT_FIRST_PAINT"))
        return;
    qApp->installEventFilter(new FirstPaintWatcher(window));
}
