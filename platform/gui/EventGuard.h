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

// Wraps a callable so that calling it is guarded: for connect() and timers.
// A body that takes no arguments ignores the signal's (QTimer::timeout
// passes a private tag, for one).
template <class F>
auto Guarded(F body)
{
    return [body = std::move(body)](auto&&... args) mutable noexcept {
        GuardEvent([&] {
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                body(std::forward<decltype(args)>(args)...);
            else
                body();
        });
    };
}

class ZarnApplication : public QApplication {
public:
    ZarnApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
