#include "settings/uZarnController.h"

#include "core/Exceptions.h"
#include "core/FolderLock.h"
#include "settings/ListChanges.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Registry sections of a user key, never offered as user names.
const QStringList kSectionNames{QStringLiteral("1.0"),        QStringLiteral("ButtonOptions"),
                                QStringLiteral("InterfaceOptions"), QStringLiteral("Forms"),
                                QStringLiteral("Difficulty"), QStringLiteral("Scales")};

QString FolderOf(const QString& path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString FileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The entries a list file can hold: one per line, so an entry with a line
// break in it (a file name from an archive, say) would come back as two
// other entries. It is left out of the file.
QStringList ListFileLines(const QStringList& entries)
{
    QStringList lines = entries;
    lines.removeIf([](const QString& entry) { return entry.contains(u'\n') || entry.contains(u'\r'); });
    return lines;
}

// A copy holds the lock on the program folder only while it reads and
// writes its two small list files.
constexpr int kListLockTimeoutMs = 10000;

// The lines of a list file; nothing when it cannot be read (missing).
std::optional<TextLines> ReadListFile(const QString& fileName)
{
    try {
        return ReadTextLines(fileName);
    } catch (const EFOpenError&) {
        return std::nullopt;
    }
}

bool ContainsIgnoringCase(const QStringList& list, const QString& name)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const QString& entry) { return entry.compare(name, Qt::CaseInsensitive) == 0; });
}

// The limits of the program key, each in whole units of at least 1; a
// value that is missing or not a positive number keeps its default.
TInputLimits ReadInputLimits(const TKxReg& registry)
{
    TInputLimits limits;
    const qint32 megapixels = registry.ReadInteger(QString(), QStringLiteral("MaxPictureMegapixels"), 0);
    if (megapixels > 0)
        limits.MaxPicturePixels = qint64(megapixels) * 1000 * 1000;
    const qint32 megabytes = registry.ReadInteger(QString(), QStringLiteral("MaxHotspotFileMegabytes"), 0);
    if (megabytes > 0)
        limits.MaxHotspotFileBytes = qint64(megabytes) * 1024 * 1024;
    return limits;
}

} // namespace

TZarnController::TZarnController(TKxReg& registry, QString programFolder)
    : FRegistry(registry), FProgramFolder(std::move(programFolder))
{
    FRegistry.SetUser(QString()); // "UserName" lives in the product key itself
    {
        TRegistryBracket bracket(FRegistry);
        UserName = FRegistry.ReadString(QString(), QStringLiteral("UserName"), QStringLiteral("default"));
        InputLimits = ReadInputLimits(FRegistry);
    }
    // A name edited by hand into something unusable is not followed out of
    // the program folder or into another key.
    if (!UserName.isEmpty() && !IsValidUserName(UserName))
        UserName = QStringLiteral("default");
    FRegistry.SetUser(UserName);
    FollowUserOnCreation();

    ButtonWidth = 180;
    SelColor = clGreen;
    FaceColor = clYellow;
    ButtonFontColor = clMaroon;
    ButtonFont = QFont(QStringLiteral("Arial"));
    ButtonFont.setPointSize(14);
    MusicFileName = FProgramFolder + QStringLiteral("Macaren2.mid");
    NormalScroll = false;
    NormalZoom = true;
    MusicOn = true;
    SoundOn = true;
    SPQ = 12;
    QPL = 8;
    ClearedMaps = false;

    LoadButtonOptions();
    LoadInterfaceOptions();
    LoadDifficulty();
    LoadMapLists();
}

void TZarnController::FollowUserOnCreation()
{
    // The save that creates the product key (the first start's, or one
    // after the settings file was deleted) names this copy's user, so the
    // next start reads what was stored under it, and the same list files,
    // instead of the product key itself. An empty name stays empty: the
    // settings are then stored in the product key, where it reads them.
    // A product key that exists is left as it is.
    FRegistry.SetCreationValue(QStringLiteral("UserName"), UserName);
}

// A name of at most MaxUserNameBytes bytes has at most as many characters.
static_assert(TZarnController::MaxUserNameBytes <= RegistryKey::MaxNameLength);

bool TZarnController::IsUserNameTooLong(const QString& name)
{
    return name.toUtf8().size() > MaxUserNameBytes;
}

bool TZarnController::IsValidUserName(const QString& name)
{
    if (name.isEmpty() || name == u'.' || name == QStringLiteral("..") || IsUserNameTooLong(name))
        return false;
    // A lone surrogate has no UTF-8 form: neither the store nor a file
    // name can hold it.
    if (!name.isValidUtf16())
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    return !kSectionNames.contains(name, Qt::CaseInsensitive);
}

QStringList TZarnController::GetUserList()
{
    QStringList users;
    FRegistry.SetUser(QString());
    try {
        TRegistryBracket bracket(FRegistry);
        FRegistry.GetKeyNames(users);
    } catch (const Exception&) {
        // The list holds what could be read.
    }
    FRegistry.SetUser(UserName);
    users.removeIf([](const QString& name) { return kSectionNames.contains(name, Qt::CaseSensitive); });
    return users;
}

// What a user switch changes in the controller.
struct TZarnController::TUserState {
    QString UserName;
    QString RegistryUser;
    int ButtonWidth;
    QFont ButtonFont;
    TColor ButtonFontColor;
    TColor SelColor;
    TColor FaceColor;
    bool NormalScroll;
    bool NormalZoom;
    QString MusicFileName;
    bool MusicOn;
    bool SoundOn;
    int QPL;
    int SPQ;
    bool ClearedMaps;
    QStringList SelectedFiles;
    QStringList ExcludedTargets;
    TextEncoding SelectedEncoding;
    TextEncoding ExcludedEncoding;
    QStringList SelectedAsFiled;
    QStringList ExcludedAsFiled;
};

TZarnController::TUserState TZarnController::State() const
{
    return {UserName,      FRegistry.User(), ButtonWidth, ButtonFont,    ButtonFontColor,
            SelColor,      FaceColor,        NormalScroll, NormalZoom,   MusicFileName,
            MusicOn,       SoundOn,          QPL,          SPQ,          ClearedMaps,
            SelectedFiles, ExcludedTargets,  FSelectedEncoding, FExcludedEncoding,
            FSelectedAsFiled, FExcludedAsFiled};
}

void TZarnController::Restore(const TUserState& state)
{
    UserName = state.UserName;
    FRegistry.SetUser(state.RegistryUser);
    FollowUserOnCreation();
    ButtonWidth = state.ButtonWidth;
    ButtonFont = state.ButtonFont;
    ButtonFontColor = state.ButtonFontColor;
    SelColor = state.SelColor;
    FaceColor = state.FaceColor;
    NormalScroll = state.NormalScroll;
    NormalZoom = state.NormalZoom;
    MusicFileName = state.MusicFileName;
    MusicOn = state.MusicOn;
    SoundOn = state.SoundOn;
    QPL = state.QPL;
    SPQ = state.SPQ;
    ClearedMaps = state.ClearedMaps;
    SelectedFiles = state.SelectedFiles;
    ExcludedTargets = state.ExcludedTargets;
    FSelectedEncoding = state.SelectedEncoding;
    FExcludedEncoding = state.ExcludedEncoding;
    FSelectedAsFiled = state.SelectedAsFiled;
    FExcludedAsFiled = state.ExcludedAsFiled;
}

void TZarnController::SetUser(const QString& nameIn)
{
    const QString name = nameIn.isEmpty() ? QStringLiteral("default") : nameIn;
    if (!IsValidUserName(name))
        throw Exception(QStringLiteral("\"%1\" cannot be used as a user name.").arg(name));
    // Reading cannot fail, writing can: the new user's settings and lists
    // are read first and the list files written beside the old ones; then
    // the store takes the user in one change, and only then do the list
    // files replace the old ones. Any failure puts everything back.
    const TUserState before = State();
    try {
        UserName = name;
        FRegistry.SetUser(name);
        FollowUserOnCreation();
        LoadButtonOptions();
        LoadInterfaceOptions();
        LoadDifficulty();
        // From the read of the list files to their replacing, under the
        // lock LoadMapLists takes (and, like it, without it when it cannot
        // be had): another copy's save cannot come between, so what the
        // switch writes (the lists carried over to a user without files of
        // its own) never replaces a save it did not read.
        const FolderLock lock(FProgramFolder, kListLockTimeoutMs);
        AtomicFileBatch files;
        ReadMapLists(files);
        if (OnSwitchListsPrepared)
            OnSwitchListsPrepared();

        FRegistry.SetUser(QString());
        TKxRegUndo undo;
        {
            TRegistryBracket bracket(FRegistry);
            // The empty "(Standard)" makes the user key, so the user list
            // shows it.
            undo = FRegistry.WriteStrings({{QString(), QStringLiteral("UserName"), name},
                                           {name, QStringLiteral("(Standard)"), QString()}});
        }
        FRegistry.SetUser(name);
        try {
            CommitTextFiles(files);
        } catch (const Exception&) {
            try {
                FRegistry.Undo(undo);
            } catch (const Exception&) {
                // Nothing more can be taken back; the list file's error is
                // the one that tells what went wrong.
            }
            throw;
        }
    } catch (...) {
        Restore(before);
        throw;
    }
}

bool TZarnController::IsExcluded(const QString& name) const
{
    return ContainsIgnoringCase(ExcludedTargets, name);
}

void TZarnController::ExcludeTarget(const QString& name)
{
    if (!IsExcluded(name))
        ExcludedTargets.push_back(name);
}

void TZarnController::IncludeTarget(const QString& name)
{
    for (qsizetype i = 0; i < ExcludedTargets.size(); ++i) {
        if (ExcludedTargets[i].compare(name, Qt::CaseInsensitive) == 0) {
            ExcludedTargets.removeAt(i);
            return;
        }
    }
}

QStringList TZarnController::SelectedHsfInDir(const QString& dir) const
{
    // Equal lists that share their data compare at once: the grouping is
    // made again only after SelectedFiles changed.
    if (FGroupedSelection != SelectedFiles) {
        FSelectedByFolder.clear();
        for (const QString& file : SelectedFiles)
            FSelectedByFolder[FolderOf(file)].push_back(FileNameOf(file));
        FGroupedSelection = SelectedFiles;
    }
    return FSelectedByFolder.value(dir);
}

QStringList TZarnController::SelectedFolders() const
{
    // A listed folder occurs inside a file's folder as the folder's text
    // from one "/" to another: those few pieces of each folder are looked
    // up, instead of every listed folder searched for in every folder.
    // Entries of another shape (the scans make none) are searched for.
    QHash<QString, qsizetype> firstAt;
    std::vector<qsizetype> otherShapes;
    for (qsizetype i = 0; i < AllFolders.size(); ++i) {
        const QString& listed = AllFolders[i];
        if (listed.startsWith(u'/') && listed.endsWith(u'/')) {
            if (!firstAt.contains(listed))
                firstAt.insert(listed, i);
        } else {
            otherShapes.push_back(i);
        }
    }
    QStringList folders;
    QSet<QString> held; // case-folded folders
    QSet<QString> done; // a folder met again adds nothing
    for (const QString& file : SelectedFiles) {
        const QString folder = FolderOf(file);
        if (done.contains(folder))
            continue;
        done.insert(folder);
        std::vector<qsizetype> found;
        for (const qsizetype i : otherShapes)
            if (folder.contains(AllFolders[i], Qt::CaseSensitive))
                found.push_back(i);
        std::vector<qsizetype> slashes;
        for (qsizetype at = folder.indexOf(u'/'); at >= 0; at = folder.indexOf(u'/', at + 1))
            slashes.push_back(at);
        for (size_t a = 0; a < slashes.size(); ++a)
            for (size_t b = a; b < slashes.size(); ++b) {
                const auto it = firstAt.constFind(folder.mid(slashes[a], slashes[b] - slashes[a] + 1));
                if (it != firstAt.constEnd())
                    found.push_back(*it);
            }
        // In the order of AllFolders, as each would have been met.
        std::sort(found.begin(), found.end());
        for (const qsizetype i : found) {
            const QString folded = AllFolders[i].toCaseFolded();
            if (held.contains(folded))
                continue;
            held.insert(folded);
            folders.push_back(AllFolders[i]);
        }
    }
    return folders;
}

QStringList TZarnController::HsfNamesInDir(const QString& dir) const
{
    QStringList names;
    for (const QString& file : AllHsfFiles) {
        if (FolderOf(file) != dir)
            continue;
        const QString name = FileNameOf(file);
        const QString bare = name.left(std::max<qsizetype>(0, name.size() - 4));
        if (!ContainsIgnoringCase(names, bare))
            names.push_back(bare);
    }
    return names;
}

void TZarnController::LoadButtonOptions()
{
    TRegistryBracket bracket(FRegistry);
    const QString section = QStringLiteral("ButtonOptions");
    ButtonWidth = FRegistry.ReadInteger(section, QStringLiteral("ButtonWidth"), ButtonWidth);
    SelColor = FRegistry.ReadInteger(section, QStringLiteral("SelColor"), SelColor);
    FaceColor = FRegistry.ReadInteger(section, QStringLiteral("FaceColor"), FaceColor);
    ButtonFontColor = FRegistry.ReadInteger(section, QStringLiteral("FontColor"), ButtonFontColor);
    const int size = FRegistry.ReadInteger(section, QStringLiteral("FontSize"), ButtonFont.pointSize());
    // Qt refuses sizes below 1; such a stored size keeps the one in memory.
    if (size > 0)
        ButtonFont.setPointSize(size);
    ButtonFont.setFamily(FRegistry.ReadString(section, QStringLiteral("FontName"), ButtonFont.family()));
    IntToFontStyles(FRegistry.ReadInteger(section, QStringLiteral("FontStyle"),
                                          FontStylesToInt(TFontStyles::Of(ButtonFont))))
        .ApplyTo(ButtonFont);
}

void TZarnController::SaveButtonOptions()
{
    TRegistryBracket bracket(FRegistry);
    const QString section = QStringLiteral("ButtonOptions");
    FRegistry.WriteInteger(section, QStringLiteral("SelColor"), SelColor);
    FRegistry.WriteInteger(section, QStringLiteral("ButtonWidth"), ButtonWidth);
    FRegistry.WriteInteger(section, QStringLiteral("FaceColor"), FaceColor);
    FRegistry.WriteInteger(section, QStringLiteral("FontColor"), ButtonFontColor);
    FRegistry.WriteInteger(section, QStringLiteral("FontSize"), ButtonFont.pointSize());
    FRegistry.WriteInteger(section, QStringLiteral("FontStyle"), FontStylesToInt(TFontStyles::Of(ButtonFont)));
    FRegistry.WriteString(section, QStringLiteral("FontName"), ButtonFont.family());
}

void TZarnController::LoadInterfaceOptions()
{
    TRegistryBracket bracket(FRegistry);
    const QString section = QStringLiteral("InterfaceOptions");
    NormalScroll = FRegistry.ReadBool(section, QStringLiteral("NormalScroll"), NormalScroll);
    NormalZoom = FRegistry.ReadBool(section, QStringLiteral("NormalZoom"), NormalZoom);
    MusicOn = FRegistry.ReadBool(section, QStringLiteral("MusicOn"), MusicOn);
    SoundOn = FRegistry.ReadBool(section, QStringLiteral("SoundOn"), SoundOn);
    MusicFileName = FRegistry.ReadString(section, QStringLiteral("MusicFileName"), MusicFileName);
}

void TZarnController::SaveInterfaceOptions()
{
    TRegistryBracket bracket(FRegistry);
    const QString section = QStringLiteral("InterfaceOptions");
    FRegistry.WriteBool(section, QStringLiteral("NormalScroll"), NormalScroll);
    FRegistry.WriteBool(section, QStringLiteral("NormalZoom"), NormalZoom);
    FRegistry.WriteBool(section, QStringLiteral("MusicOn"), MusicOn);
    FRegistry.WriteBool(section, QStringLiteral("SoundOn"), SoundOn);
    FRegistry.WriteString(section, QStringLiteral("MusicFileName"), MusicFileName);
}

void TZarnController::LoadDifficulty()
{
    TRegistryBracket bracket(FRegistry);
    const QString section = QStringLiteral("Difficulty");
    // Held to the game-speed dialog's ranges: a hand-edited 0 would end
    // every level at once.
    SPQ = std::clamp(FRegistry.ReadInteger(section, QStringLiteral("SPQ"), SPQ), MinSPQ, MaxSPQ);
    QPL = std::clamp(FRegistry.ReadInteger(section, QStringLiteral("QPL"), QPL), MinQPL, MaxQPL);
    ClearedMaps = FRegistry.ReadBool(section, QStringLiteral("ClearedMaps"), false);
}

void TZarnController::SaveDifficulty()
{
    TRegistryBracket bracket(FRegistry);
    const QString section = QStringLiteral("Difficulty");
    FRegistry.WriteInteger(section, QStringLiteral("SPQ"), SPQ);
    FRegistry.WriteInteger(section, QStringLiteral("QPL"), QPL);
    FRegistry.WriteBool(section, QStringLiteral("ClearedMaps"), ClearedMaps);
}

void TZarnController::LoadMapLists()
{
    // Without the lock (a folder that cannot be locked) the lists are
    // still read, as they always were.
    const FolderLock lock(FProgramFolder, kListLockTimeoutMs);
    AtomicFileBatch files;
    ReadMapLists(files);
    CommitTextFiles(files);
}

void TZarnController::ReadMapLists(AtomicFileBatch& files)
{
    const std::optional<TextLines> selected = ReadListFile(SelectedListFile());
    const std::optional<TextLines> excluded = ReadListFile(ExcludedListFile());
    // A missing list keeps what is held; without ".hsl", ".exl" is not
    // taken either.
    if (selected) {
        SelectedFiles = selected->Lines;
        FSelectedEncoding = selected->Encoding;
        if (excluded) {
            ExcludedTargets = excluded->Lines;
            FExcludedEncoding = excluded->Encoding;
        }
    }
    FExcludedAsFiled = excluded ? excluded->Lines : QStringList();
    if (!SelectedFiles.isEmpty()) {
        PrepareMapLists(files);
        FSelectedAsFiled = ListFileLines(SelectedFiles);
        FExcludedAsFiled = ListFileLines(ExcludedTargets);
    } else {
        SelectedFiles = AllHsfFiles;
        FSelectedAsFiled = SelectionAsFiled(QStringList());
    }
}

QStringList TZarnController::SelectionAsFiled(const QStringList& lines) const
{
    return lines.isEmpty() ? ListFileLines(AllHsfFiles) : lines;
}

void TZarnController::SaveMapLists()
{
    const FolderLock lock(FProgramFolder, kListLockTimeoutMs);
    if (!lock.Locked())
        throw EFCreateError(QStringLiteral("Cannot create file %1: %2").arg(SelectedListFile(), lock.Error()));
    // A file that cannot be read now is taken as this copy left it.
    const std::optional<TextLines> selectedNow = ReadListFile(SelectedListFile());
    const std::optional<TextLines> excludedNow = ReadListFile(ExcludedListFile());
    // Nothing ticked is saved as it stands, an empty file (which every copy
    // reads as every file): merged, another copy's ticks would make it a
    // selection of just those files.
    const QStringList selected =
        SelectedFiles.isEmpty()
            ? QStringList()
            : MergeListChanges(FSelectedAsFiled, SelectedFiles,
                               selectedNow ? SelectionAsFiled(selectedNow->Lines) : FSelectedAsFiled,
                               Qt::CaseSensitive);
    const QStringList excluded = MergeListChanges(
        FExcludedAsFiled, ExcludedTargets, excludedNow ? excludedNow->Lines : FExcludedAsFiled, Qt::CaseInsensitive);
    const TextEncoding selectedEncoding = selectedNow ? selectedNow->Encoding : FSelectedEncoding;
    const TextEncoding excludedEncoding = excludedNow ? excludedNow->Encoding : FExcludedEncoding;
    AtomicFileBatch files;
    // After a failure on ".hsl", ".exl" is not tried.
    PrepareTextLines(files, SelectedListFile(), ListFileLines(selected), selectedEncoding);
    PrepareTextLines(files, ExcludedListFile(), ListFileLines(excluded), excludedEncoding);
    CommitTextFiles(files);
    SelectedFiles = selected;
    ExcludedTargets = excluded;
    FSelectedEncoding = selectedEncoding;
    FExcludedEncoding = excludedEncoding;
    FSelectedAsFiled = SelectionAsFiled(ListFileLines(selected));
    FExcludedAsFiled = ListFileLines(excluded);
}

void TZarnController::PrepareMapLists(AtomicFileBatch& files) const
{
    // After a failure on ".hsl", ".exl" is not tried.
    PrepareTextLines(files, SelectedListFile(), ListFileLines(SelectedFiles), FSelectedEncoding);
    PrepareTextLines(files, ExcludedListFile(), ListFileLines(ExcludedTargets), FExcludedEncoding);
}

void TZarnController::PlaySound(const QString& name) const
{
    if (SoundOn)
        PlayWav(FProgramFolder + QStringLiteral("Sounds/") + name + QStringLiteral(".wav"));
}

std::unique_ptr<TKxReg> AppRegistry;
std::unique_ptr<TZarnController> ZarnController;

void CreateSettings(const QString& storePath, const QString& programFolder)
{
    auto registry = std::make_unique<TKxReg>(storePath, QStringLiteral("Zarnpick"));
    registry->SetRootKey(TRootKey::HKeyLocalMachine);
    registry->SetGroup(QStringLiteral("Software"));
    registry->SetCompany(QStringLiteral("Brightmoor"));
    registry->SetApplication(QStringLiteral("Zarnpick"));
    AppRegistry = std::move(registry);
    ZarnController = std::make_unique<TZarnController>(*AppRegistry, programFolder);
}

void DestroySettings()
{
    ZarnController.reset();
    AppRegistry.reset();
}
