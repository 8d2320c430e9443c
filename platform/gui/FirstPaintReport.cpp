#include "gui/FirstPaintReport.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {

// Watches every widget, since the window's children may paint without the
// window itself getting a paint event. Parented to the window.
class FirstPaintWatcher : public QObject {
public:
    explicit FirstPaintWatcher(QWidget& window) : QObject(&window), FWindow(&window) {}

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType()
            && static_cast<QWidget*>(object)->window() == FWindow) {
            qApp->removeEventFilter(this);
            // Queued, so the whole window is painted and flushed first.
            QTimer::singleShot(0, qApp, [] {
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                std::printf("first-paint-us %lld\n",
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QPointer<QWidget> FWindow;
};

} // namespace

void ReportFirstPaintIfAsked(QWidget& window)
{
    if (qEnvironmentVariableIsEmpty("ZARN_REPORT_FIRST_PAINT"))
        return;
    qApp->installEventFilter(new FirstPaintWatcher(window));
}
