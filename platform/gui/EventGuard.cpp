#include "EventGuard.h"

#include "Dialogs.h"
#include "core/Exceptions.h"

#include <QString>
#include <atomic>

namespace {

// While the error box is up, a second failure (a timer firing underneath,
// say) is not stacked on top of it.
std::atomic<bool> gShowing{false};

QString MessageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace

void ShowUnhandled(const std::exception_ptr& error)
{
    const QString message = MessageOf(error);
    if (gShowing.exchange(true))
        return;
    try {
        Dialogs().ShowException(message);
    } catch (...) {
        // Nothing more can be done for the user here.
    }
    gShowing = false;
}

ZarnApplication::ZarnApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ZarnApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowUnhandled(std::current_exception());
        return false;
    }
}
