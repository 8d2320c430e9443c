#include "gui/FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <deque>

namespace {

// Watches every event: a window's frame is painted while Qt handles the
// window's expose (or an update request), its widgets getting their paint
// events inside that handling. That handling is run here, and the steps
// once it returns with something painted. Parented to the window.
class FirstFrameWatcher : public QObject {
public:
    FirstFrameWatcher(QWidget& window, std::chrono::milliseconds grace) : QObject(&window), FWindow(&window)
    {
        setObjectName(QStringLiteral("FirstFrameWatcher"));
        QCoreApplication::instance()->installEventFilter(this);
        FGrace.setSingleShot(true);
        FGrace.setInterval(grace);
        QObject::connect(&FGrace, &QTimer::timeout, this, [this] { RunSteps(); });
        if (window.isVisible())
            FGrace.start();
    }

    void Add(std::function<void()> step, bool first)
    {
        if (FDone) {
            step(); // the first frame is past
            return;
        }
        if (first)
            FSteps.push_front(std::move(step));
        else
            FSteps.push_back(std::move(step));
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (FHandling) {
            if (event->type() == QEvent::Paint && object->isWidgetType()
                && static_cast<QWidget*>(object)->window() == FWindow)
                FPainted = true;
            return false;
        }
        if (event->type() == QEvent::Show && object == FWindow && !FGrace.isActive())
            FGrace.start();
        const bool frame = (event->type() == QEvent::Expose && FWindow && object == FWindow->windowHandle())
                           || (event->type() == QEvent::UpdateRequest && object == FWindow);
        if (!frame)
            return false;
        FHandling = true;
        QCoreApplication::sendEvent(object, event);
        FHandling = false;
        if (FPainted)
            RunSteps();
        return true; // handled above
    }

private:
    void RunSteps()
    {
        QCoreApplication::instance()->removeEventFilter(this);
        FGrace.stop();
        FDone = true;
        const QPointer<QObject> alive(this);
        // A step may add steps (they run at once) and may free the window.
        while (!FSteps.empty()) {
            const std::function<void()> step = std::move(FSteps.front());
            FSteps.pop_front();
            step();
            if (!alive)
                return;
        }
    }

    QPointer<QWidget> FWindow;
    QTimer FGrace;
    std::deque<std::function<void()>> FSteps;
    bool FHandling = false;
    bool FPainted = false;
    bool FDone = false;
};

FirstFrameWatcher& WatcherOf(QWidget& window, std::chrono::milliseconds grace)
{
    auto* watcher = window.findChild<FirstFrameWatcher*>(QStringLiteral("FirstFrameWatcher"), Qt::FindDirectChildrenOnly);
    if (!watcher)
        watcher = new FirstFrameWatcher(window, grace); // owned by the window
    return *watcher;
}

} // namespace

void RunAfterFirstFrame(QWidget& window, std::function<void()> step, std::chrono::milliseconds grace)
{
    WatcherOf(window, grace).Add(std::move(step), false);
}

void RunFirstAfterFirstFrame(QWidget& window, std::function<void()> step)
{
    WatcherOf(window, std::chrono::milliseconds(2000)).Add(std::move(step), true);
}
