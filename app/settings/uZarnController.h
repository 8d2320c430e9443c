#pragma once
// Everything remembered per user: the look of the answer buttons, the
// interface switches, the game speed, the hotspot files and excluded
// targets of the quiz, and the current user's name. Settings live in the
// registry through TKxReg; the map lists are two text files in the program
// folder named after the user (".hsl" selected files, ".exl" exclusions).

#include "settings/KxReg.h"
#include "PictozUtils.h"
#include "core/AtomicFile.h"
#include "core/InputLimits.h"
#include "core/TextFile.h"

#include <QFont>
#include <QString>
#include <QHash>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

// Colours as the settings store them: red in the lowest byte.
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clYellow = 0x00FFFF;

class TZarnController {
public:
    // Reads the current user and that user's settings and map lists.
    // programFolder ends with "/".
    TZarnController(TKxReg& registry, QString programFolder);
    TZarnController(const TZarnController&) = delete;
    TZarnController& operator=(const TZarnController&) = delete;

    QString UserName;
    int ButtonWidth = 180;
    QFont ButtonFont;
    TColor ButtonFontColor = clMaroon;
    TColor SelColor = clGreen;
    TColor FaceColor = clYellow;
    bool NormalScroll = false;
    bool NormalZoom = true;
    QString MusicFileName;
    bool MusicOn = true;
    bool SoundOn = true;
    int QPL = 8;
    int SPQ = 12;
    bool ClearedMaps = false;
    QStringList SelectedFiles;
    QStringList AllHsfFiles;
    QStringList AllFolders;
    QStringList ExcludedTargets;
    // Read from the program key at start; every picture box and hotspot
    // file read of the windows goes by them.
    TInputLimits InputLimits;

    // Game speed limits; values read from the registry are held to them.
    static constexpr int MinSPQ = 2, MaxSPQ = 30, MinQPL = 3, MaxQPL = 50;

    const QString& GetUserName() const { return UserName; }
    bool HasSelectedMaps() const { return !SelectedFiles.isEmpty(); }
    // Users known in the registry, without the section names.
    QStringList GetUserList();
    // An empty name selects "default". A name that could leave the program
    // folder or nest registry keys, or that is too long, is refused with an
    // Exception. A switch is whole or not at all: when a step fails (the
    // store cannot be written, a list file cannot be saved), the store, the
    // list files and this controller stay as they were and the error
    // reaches the caller. The new user's list files are read and written
    // under the lock LoadMapLists takes.
    void SetUser(const QString& name);
    // Called by SetUser once the new user's list files are read and what
    // they get is prepared, before it is put in place (where tests let
    // another copy act).
    std::function<void()> OnSwitchListsPrepared;
    // Whether a name can serve as a user (and so as a key and file name).
    static bool IsValidUserName(const QString& name);
    // The list files "<name>.hsl" must fit the 255 bytes a file name may
    // take; the store's key names (up to 255 characters) then hold it too.
    static constexpr qsizetype MaxUserNameBytes = 255 - 4;
    static bool IsUserNameTooLong(const QString& name);

    bool IsExcluded(const QString& name) const;
    void ExcludeTarget(const QString& name);
    void IncludeTarget(const QString& name);
    // Asked once per node of the quiz window's tree: the selected files
    // are grouped by folder once for each selection.
    QStringList SelectedHsfInDir(const QString& dir) const;
    QStringList SelectedFolders() const;
    QStringList HsfNamesInDir(const QString& dir) const;

    void LoadButtonOptions();
    void SaveButtonOptions();
    void LoadInterfaceOptions();
    void SaveInterfaceOptions();
    void LoadDifficulty();
    void SaveDifficulty();
    // Reads the list files; when the selection is not empty, saves both
    // again (only a file that would change is written). Under a lock on the
    // program folder when it can be had, so what is written back is never
    // what a file held before another copy saved it.
    void LoadMapLists();
    // Both list files or neither; only a file that would change is written.
    // Under a lock on the program folder, each file is read again and gets
    // only what changed in its list since this copy last read or wrote it,
    // so another copy's changes saved meanwhile stay; the lists then hold
    // what was saved. Throws EFCreateError naming the file (the first one
    // when the lock cannot be had), the lists and files left as they were.
    void SaveMapLists();

    // Plays Sounds/<name>.wav of the program folder when sounds are on.
    void PlaySound(const QString& name) const;

    const QString& ProgramFolder() const { return FProgramFolder; }
    QString SelectedListFile() const { return FProgramFolder + UserName + QStringLiteral(".hsl"); }
    QString ExcludedListFile() const { return FProgramFolder + UserName + QStringLiteral(".exl"); }

private:
    // SelectedFiles by folder, as they were when grouped (FGroupedSelection).
    mutable QStringList FGroupedSelection;
    mutable QHash<QString, QStringList> FSelectedByFolder;

    // The product key, when a save creates it, names UserName.
    void FollowUserOnCreation();
    struct TUserState;
    TUserState State() const;
    void Restore(const TUserState& state);
    void ReadMapLists(AtomicFileBatch& files);
    // A selection file's lines as a load takes them: an empty file (saved
    // with nothing ticked) or none stands for every hotspot file.
    QStringList SelectionAsFiled(const QStringList& lines) const;
    void PrepareMapLists(AtomicFileBatch& files) const;

    TKxReg& FRegistry;
    QString FProgramFolder;
    TextEncoding FSelectedEncoding = TextEncoding::Utf8;
    TextEncoding FExcludedEncoding = TextEncoding::Utf8;
    // What the list files held when this copy last read or wrote them (a
    // missing file: nothing; for the selection, what the selection was
    // taken to be): SaveMapLists saves the changes since.
    QStringList FSelectedAsFiled;
    QStringList FExcludedAsFiled;
};

// Opens and closes an activation bracket of the registry, also when an
// error leaves the block. A bracket opened inside another leaves the outer
// one open, and its writes go with the outer one's. The bracket's writes are
// saved when it closes: a failed save raises from Close, or from the
// destructor when no other error is already leaving the block (that one is
// the error the user hears of).
class TRegistryBracket {
public:
    explicit TRegistryBracket(TKxReg& registry)
        : FRegistry(registry), FOpened(!registry.Active()), FUncaught(std::uncaught_exceptions())
    {
        FRegistry.SetActive(true);
    }
    ~TRegistryBracket() noexcept(false)
    {
        if (!FOpened)
            return;
        if (std::uncaught_exceptions() > FUncaught) {
            try {
                FRegistry.SetActive(false);
            } catch (...) {
            }
        } else {
            Close();
        }
    }
    // Ends the bracket now (when it opened it) and saves its writes.
    void Close()
    {
        if (!FOpened)
            return;
        FOpened = false;
        FRegistry.SetActive(false);
    }
    TRegistryBracket(const TRegistryBracket&) = delete;
    TRegistryBracket& operator=(const TRegistryBracket&) = delete;

private:
    TKxReg& FRegistry;
    bool FOpened;
    int FUncaught;
};

// The program's one settings store and one controller. Created by
// CreateSettings() before any window; they live until the process ends.
extern std::unique_ptr<TKxReg> AppRegistry;
extern std::unique_ptr<TZarnController> ZarnController;

// AppRegistry (HKEY_LOCAL_MACHINE, Software\Brightmoor\Zarnpick) in the
// store file at storePath, then ZarnController on the program folder.
// Errors pass to the caller, which ends the start.
void CreateSettings(const QString& storePath, const QString& programFolder);
// Releases both (the end of the process, and tests).
void DestroySettings();
