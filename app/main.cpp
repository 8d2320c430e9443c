// Zarnpick: the settings first, then the windows in their order, then the
// main window until it closes.

#include "core/ProgramFolder.h"
#include "gui/AppStyle.h"
#include "gui/Dialogs.h"
#include "gui/EventGuard.h"
#include "settings/SaveFailures.h"
#include "ZarnpickForms.h"
#include "gui/FirstFrame.h"
#include "gui/FirstPaintReport.h"
#include "gui/FirstFrameThreads.h"
#include "gui/StartWarmUp.h"
#include "registry/RegistryStore.h"
#include "browse/uListBrowseMaps.h"
#include "settings/uZarnController.h"

#include <QMessageBox>
#include <cstdio>

namespace {

bool HasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return true; // the caller chose one (offscreen, xcb, wayland...)
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv)
{
    if (!HasDisplay()) {
        std::fprintf(stderr, "zarnpick: no display (DISPLAY and WAYLAND_DISPLAY are unset); "
                             "run it under Xvfb: xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    ZarnApplication app(argc, argv);
    TStartWarmUp warmUp;
    QApplication::setStyle(new TAppStyle); // the application owns it
    QApplication::setApplicationName(QStringLiteral("Zarnpick"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zarnpick"));
    try {
        CreateSettings(RegistryStore::DefaultPath(), ProgramFolder());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zarnpick: %s\n", error.what());
        QMessageBox::critical(nullptr, QStringLiteral("Zarnpick"), QString::fromLocal8Bit(error.what()));
        return 1;
    }
    int result = 0;
    // What the windows could not save as the program closes; told once
    // they are all gone.
    TSaveFailures unsaved;
    {
        TZarnpickForms forms(TZarnpickForms::TStart::MainWindowFirst);
        TListBrowseMaps* main = forms.Forms().ListBrowseMaps;
        if (!main)
            return 1;
        // Closing the main window ends the run, whatever else is open.
        QApplication::setQuitOnLastWindowClosed(false);
        main->setAttribute(Qt::WA_QuitOnClose, false);
        QObject::connect(main, &QMainWindow::destroyed, &app, &QApplication::quit);
        struct CloseWatcher : QObject {
            TZarnpickForms& Forms;
            TSaveFailures& Unsaved;
            CloseWatcher(TZarnpickForms& forms, TSaveFailures& unsaved) : Forms(forms), Unsaved(unsaved) {}
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Close && event->isAccepted()) {
                    Forms.BeginClosing(Unsaved);
                    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
                }
                return false;
            }
        } watcher(forms, unsaved);
        main->installEventFilter(&watcher);
        ReportFirstPaintIfAsked(*main);
        // The hidden windows wait until the main window is on the screen.
        RunAfterFirstFrame(*main, [&forms] { forms.MakeTheRest(); });
        if (const QString refusal = AppRegistry->StoreRefusal(); !refusal.isEmpty()) {
            std::fprintf(stderr, "zarnpick: %s\n", qPrintable(refusal));
            RunAfterFirstFrame(*main, [refusal] { GuardEvent([&] { ReportUnusedSettingsFile(refusal); }); });
        }
        OneHelperThreadUntilFirstFrame(*main);
        warmUp.WaitForFonts(); // the window's layout measures text
        main->show();
        result = app.exec();
    }
    const int unsavedResult = ReportUnsavedAtExit(unsaved);
    DestroySettings();
    return result != 0 ? result : unsavedResult;
}
