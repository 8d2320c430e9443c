#pragma once
// The windows the program creates at start, so one window's commands can
// reach another. Pointers are not owning (the start-up owns the windows)
// and read as null for a window that does not exist (yet).

#include "HotspotFileReadings.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class TListBrowseMaps;
class TBrowseMaps;
class TSaveFailures;
class TScoreForm;

struct TAppForms {
    QPointer<TListBrowseMaps> ListBrowseMaps;
    QPointer<QWidget> ZarnPickAboutBox;
    QPointer<QWidget> OptionsForm;
    QPointer<QWidget> UserForm;
    QPointer<QWidget> ColorForm;
    QPointer<QWidget> DebugForm;
    QPointer<TBrowseMaps> QuizMaps;
    QPointer<QWidget> DifficultyForm;
    QPointer<TScoreForm> ScoreForm;
    QPointer<TBrowseMaps> BrowseMaps;
    QPointer<QWidget> MaplistForm;
    QPointer<QWidget> HSEditForm;

    // Re-scans the hotspot files (the selected-hotspots dialog's job); set
    // by whoever owns that dialog.
    std::function<void()> RefreshMapFiles;

    // From the main window's close to the end of the run: where the windows
    // note what they could not save, for one message once the program has
    // ended (a message box opened while it quits would close at once).
    // Owned by the start-up; null until then.
    TSaveFailures* Closing = nullptr;

    // The hotspot files as the windows' picture boxes and the quiz's
    // set-up read them: a file shown in one window is held once, whichever
    // others read it meanwhile.
    THotspotFileReadings HotspotReadings;
};

// Shows a window without modality and brings it to the front; nothing for
// a window that does not exist.
inline void ShowForm(QWidget* form)
{
    if (!form)
        return;
    form->show();
    form->raise();
    form->activateWindow();
}
