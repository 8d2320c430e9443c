#include "gui/FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace {

// How long a window may take to its first frame before the steps run anyway.
constexpr int kGraceMs = 2000;

// Watches every event: a window's frame is painted while Qt handles the
// window's expose (or an update request), its widgets getting their paint
// events inside that handling. That handling is run here, and the steps
// once it returns with something painted. Parented to the window.
class FirstFrameWatcher : public QObject {
public:
    explicit FirstFrameWatcher(QWidget& window) : QObject(&window), FWindow(&window)
    {
        setObjectName(QStringLiteral("FirstFrameWatcher"));
        QCoreApplication::instance()->installEventFilter(this);
        FGrace.setSingleShot(true);
        FGrace.setInterval(kGraceMs);
        QObject::connect(&FGrace, &QTimer::timeout, this, [this] { RunSteps(); });
        FGrace.start();
    }

    void Add(std::function<void()> step) { FSteps.push_back(std::move(step)); }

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
        if (FPainted)
            RunSteps();
        return true; // handled above
    }

private:
    void RunSteps()
    {
        QCoreApplication::instance()->removeEventFilter(this);
        FGrace.stop();
        // A step may add none and must not run twice: take them first.
        std::vector<std::function<void()>> steps;
        steps.swap(FSteps);
        const QPointer<QObject> alive(this);
        for (const auto& step : steps) {
            step();
            if (!alive)
                return;
        }
    }

    QPointer<QWidget> FWindow;
    QTimer FGrace;
    std::vector<std::function<void()>> FSteps;
    bool FHandling = false;
    bool FPainted = false;
};

} // namespace

void RunAfterFirstFrame(QWidget& window, std::function<void()> step)
{
    auto* watcher = window.findChild<FirstFrameWatcher*>(QStringLiteral("FirstFrameWatcher"), Qt::FindDirectChildrenOnly);
    if (!watcher)
        watcher = new FirstFrameWatcher(window); // owned by the window
    watcher->Add(std::move(step));
}
