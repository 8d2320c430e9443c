#pragma once
// The windows of a run, created in their fixed order at start and destroyed
// in the reverse order at the end. An error while one window is created
// shows in the standard error box and the start goes on with the next.
// The program makes the main window (after a scan of the hotspot files,
// which its tree needs) before its first frame and the hidden rest, the
// options dialog first, once that frame is on the screen.

#include "AppForms.h"

#include <QWidget>
#include <memory>
#include <vector>

class TSaveFailures;

class TZarnpickForms {
public:
    enum class TStart {
        Everything,     // every window now
        MainWindowFirst // the main window; the rest at MakeTheRest
    };
    // Needs AppRegistry and ZarnController (CreateSettings) to exist.
    explicit TZarnpickForms(TStart start = TStart::Everything);
    // Hides the windows still shown, the last made first, and frees them.
    ~TZarnpickForms();
    TZarnpickForms(const TZarnpickForms&) = delete;
    TZarnpickForms& operator=(const TZarnpickForms&) = delete;

    // The windows not made yet, in their order; nothing once all exist.
    void MakeTheRest();

    TAppForms& Forms() { return FForms; }
    // Object names of the windows in the order they were made.
    QStringList CreationOrder() const;
    // From the main window's close on: what the windows cannot save is noted
    // in unsaved (which outlives them), not shown in a message box of its
    // own.
    void BeginClosing(TSaveFailures& unsaved) { FForms.Closing = &unsaved; }

private:
    template <class T, class... Args>
    T* Make(const char* name, Args&&... args);

    void MakeMainWindow();

    TAppForms FForms;
    bool FRestMade = false;
    std::vector<std::unique_ptr<QWidget>> FOwned; // creation order
};

// Once the windows are gone: one error message listing what could not be
// saved, if anything. The program's exit code: 1 then, otherwise 0.
int ReportUnsavedAtExit(const TSaveFailures& unsaved);

// A warning that the settings file is not used (see TKxReg::StoreRefusal),
// when it is not; the program goes on with its default settings.
void ReportUnusedSettingsFile(const QString& refusal);
