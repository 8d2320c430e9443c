#pragma once
// An exception that nobody handled ends the current event in the standard
// error box, and the program goes on. Every entry from Qt into our code
// (event overrides, slots, timer and callback handlers) runs its body
// through GuardEvent, so no exception ever unwinds through Qt's frames;
// ZarnApplication::notify is the last line behind them.

#include <QApplication>
#include <exception>
#include <type_traits>
#include <utility>

// Shows the exception in the standard error box (through Dialogs()).
void ShowUnhandled(const std::exception_ptr& error);

template <class F>
void GuardEvent(F&& body) noexcept
{
    try {
        std::forward<F>(body)();
    } catch (...) {
        ShowUnhandled(std::current_exception());
    }
}

// Calls body with the arguments, or with none when it takes none. A
// template of its own, so that the call not taken depends on F and is never
// compiled (clang checks a call that does not depend on a template's
// parameters even in a discarded branch).
template <class F, class... Args>
void CallWithArgumentsOrNone(F& body, Args&&... args)
{
    if constexpr (std::is_invocable_v<F&, Args...>)
        body(std::forward<Args>(args)...);
    else
        body();
}

// Wraps a callable so that calling it is guarded: for connect() and timers.
// A body that takes no arguments ignores the signal's (QTimer::timeout
// passes a private tag, for one).
template <class F>
auto Guarded(F body)
{
    return [body = std::move(body)](auto&&... args) mutable noexcept {
        GuardEvent([&] { CallWithArgumentsOrNone(body, std::forward<decltype(args)>(args)...); });
    };
}

class ZarnApplication : public QApplication {
public:
    ZarnApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
