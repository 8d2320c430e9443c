#include "ZarnpickForms.h"

#include "HSEdit.h"
#include "settings/SaveFailures.h"
#include "core/ProgramFolder.h"
#include "gui/Dialogs.h"
#include "gui/EventGuard.h"
#include "browse/uBrowseMaps.h"
#include "dialogs/uColorForm.h"
#include "dialogs/uDebugForm.h"
#include "dialogs/uDifficultyForm.h"
#include "browse/uListBrowseMaps.h"
#include "dialogs/uOptionsForm.h"
#include "quiz/uQuizMaps.h"
#include "quiz/uScoreForm.h"
#include "dialogs/uUserForm.h"
#include "settings/MapFiles.h"
#include "settings/uZarnController.h"
#include "uMaplist.h"
#include "dialogs/uZarnPickAbout.h"

template <class T, class... Args>
T* TZarnpickForms::Make(const char* name, Args&&... args)
{
    T* made = nullptr;
    GuardEvent([&] {
        auto form = std::make_unique<T>(std::forward<Args>(args)...);
        form->setObjectName(QString::fromLatin1(name));
        made = form.get();
        FOwned.push_back(std::move(form));
    });
    return made;
}

TZarnpickForms::TZarnpickForms(TStart start)
{
    MakeMainWindow();
    if (start == TStart::Everything)
        MakeTheRest();
}

void TZarnpickForms::MakeMainWindow()
{
    // The dialog's refresh rescans its tree too; until it is made, the
    // lists are scanned alone.
    FForms.RefreshMapFiles = [&forms = FForms] {
        if (auto* options = dynamic_cast<TOptionsForm*>(forms.OptionsForm.data()))
            options->RefreshMapFiles();
        else
            TakeMapFiles(*ZarnController, ScanMapFiles(ZarnController->ProgramFolder()));
    };
    // The main window's tree keeps the folders of this scan; the options
    // dialog scans again when it is made.
    FForms.RefreshMapFiles();
    FForms.ListBrowseMaps = Make<TListBrowseMaps>("ListBrowseMaps", FForms);
    if (!FForms.ListBrowseMaps)
        return;
    FForms.ListBrowseMaps->EditHotspots = [](TCustomPictozones& pictozones, bool withSave, const QString& picturesDir,
                                             const QString& hotspotFile, const std::function<bool()>& holdsFileLines) {
        return ::EditHotspots(pictozones, withSave, picturesDir, hotspotFile, holdsFileLines);
    };
    // Its tree now, and the first map decoding on a worker while the window
    // is laid out and shown.
    FForms.ListBrowseMaps->PrepareFirstShow();
}

void TZarnpickForms::MakeTheRest()
{
    if (FRestMade)
        return;
    FRestMade = true;
    TZarnController& controller = *ZarnController;
    TKxReg& registry = *AppRegistry;
    // Its creation scans the hotspot files and fills the controller's lists.
    FForms.OptionsForm = Make<TOptionsForm>("OptionsForm", controller, registry);
    FForms.ZarnPickAboutBox = Make<TZarnPickAboutBox>("ZarnPickAboutBox");
    FForms.UserForm = Make<TUserForm>("UserForm", controller);
    FForms.ColorForm = Make<TColorForm>("ColorForm", controller, registry);
    FForms.DebugForm = Make<TDebugForm>("DebugForm");
    FForms.QuizMaps = Make<TQuizMaps>("QuizMaps", FForms);
    FForms.DifficultyForm = Make<TDifficultyForm>("DifficultyForm", controller, registry);
    FForms.ScoreForm = Make<TScoreForm>("ScoreForm", ProgramFolder());
    FForms.BrowseMaps = Make<TBrowseMaps>("BrowseMaps", FForms);
    FForms.MaplistForm = Make<TMaplistForm>("MaplistForm", ProgramFolder(), registry.StorePath());
    // The editor the user works in is made anew by EditHotspots; this one
    // is never shown.
    if (THSEditForm* editor = Make<THSEditForm>("HSEditForm")) {
        FForms.HSEditForm = editor;
        HSEditForm = editor;
    }
}

TZarnpickForms::~TZarnpickForms()
{
    // The last made goes first; a browse window still visible stores its
    // geometry as it is hidden.
    while (!FOwned.empty()) {
        GuardEvent([&] { FOwned.back()->hide(); });
        FOwned.pop_back();
    }
}

QStringList TZarnpickForms::CreationOrder() const
{
    QStringList names;
    for (const auto& form : FOwned)
        names << form->objectName();
    return names;
}

int ReportUnsavedAtExit(const TSaveFailures& unsaved)
{
    if (unsaved.IsEmpty())
        return 0;
    Dialogs().MessageDlg(QStringLiteral("Zarnpick has closed, but could not save everything.\r") + unsaved.Message(),
                         TMsgDlgType::mtError, mbOK);
    return 1;
}

void ReportUnusedSettingsFile(const QString& refusal)
{
    if (refusal.isEmpty())
        return;
    Dialogs().MessageDlg(refusal + QStringLiteral(".\rZarnpick starts with its default settings and cannot save them."),
                         TMsgDlgType::mtWarning, mbOK);
}
