#pragma once
// The windows of a run, created in their fixed order at start and destroyed
// in the reverse order at the end. An error while one window is created
// shows in the standard error box and the start goes on with the next.

#include "AppForms.h"

#include <QWidget>
#include <memory>
#include <vector>

class TZarnpickForms {
public:
    // Needs AppRegistry and ZarnController (CreateSettings) to exist.
    TZarnpickForms();
    ~TZarnpickForms();
    TZarnpickForms(const TZarnpickForms&) = delete;
    TZarnpickForms& operator=(const TZarnpickForms&) = delete;

    TAppForms& Forms() { return FForms; }
    // Object names of the windows in the order they were made.
    QStringList CreationOrder() const;

private:
    template <class T, class... Args>
    T* Make(const char* name, Args&&... args);

    TAppForms FForms;
    std::vector<std::unique_ptr<QWidget>> FOwned; // creation order
};
