/*
 * Holds the program's settings for each user, kept in a TKxReg store and in two list files. The
 * constructor reads the user name and input limits from the product key while no user is set, then
 * selects that user and loads button, interface, difficulty and map-list settings over built-in
 * defaults. SetUser records a new name and runs the same loads again. Every registry read and
 * write here happens inside a TRegistryBracket. CreateSettings builds the single registry and
 * controller held globally, and DestroySettings drops them in reverse order.
 */
#include "uZarnController.h"

#include "core/Exceptions.h"

#include <algorithm>

namespace {

// Registry sections of a user key, never offered as user names.
const QStringList kSectionNames{QStringLiteral("1.0"),        QStringLiteral("ButtonOptions"),
                                QStringLiteral("InterfaceOptions"), QStringLiteral("Forms"),
                                QStringLiteral("Difficulty"), QStringLiteral("Scales")};

// Keeps everything up to and including the last '/': "maps/eu/a.hsf" gives "maps/eu/", and a path
// with no '/' gives an empty string (lastIndexOf is -1, so left(0)).
QString FolderOf(const QString& path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

// "maps/eu/a.hsf" gives "a.hsf"; a path with no '/' comes back whole (mid(0)).
QString FileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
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
    // Starts from TInputLimits' own defaults, which stay for any value that is missing or not
    // positive.
    TInputLimits limits;
    const qint32 megapixels = registry.ReadInteger(QString(), QStringLiteral("MaxPictureMegapixels"), 0);
    // Decimal millions: 12 gives 12,000,000 pixels. Widening to qint64 before multiplying keeps
    // large stored values from overflowing 32 bits.
    if (megapixels > 0)
        limits.MaxPicturePixels = qint64(megapixels) * 1000 * 1000;
    const qint32 megabytes = registry.ReadInteger(QString(), QStringLiteral("MaxHotspotFileMegabytes"), 0);
    // Binary megabytes: 5 gives 5 * 1024 * 1024 = 5,242,880 bytes.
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
    // Selects the user again so that the Load calls below read that user's sections.
    FRegistry.SetUser(UserName);

    // Built-in defaults. Each Load call passes the field's current value as its fallback, so these
    // are what remain when the store has no value.
    ButtonWidth = 180;
    SelColor = clGreen;
    FaceColor = clYellow;
    ButtonFontColor = clMaroon;
    ButtonFont = QFont(QStringLiteral("Arial"));
    ButtonFont.setPointSize(14);
    // The program folder is joined without a separator, so it is expected to end with '/'.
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

// Refuses empty, "." and "..", any '/', '\\' or control character, and the reserved section names
// ignoring case: "forms" is refused just as "Forms" is, while "player1" passes.
bool TZarnController::IsValidUserName(const QString& name)
{
    if (name.isEmpty() || name == u'.' || name == QStringLiteral(".."))
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    return !kSectionNames.contains(name, Qt::CaseInsensitive);
}

const QStringList& TZarnController::GetUserList()
{
    FUserList.clear();
    FRegistry.SetUser(QString());
    // A failed read is swallowed, so the user is still restored below and the caller gets whatever
    // names were read.
    try {
        TRegistryBracket bracket(FRegistry);
        FRegistry.GetKeyNames(FUserList);
    } catch (const Exception&) {
        // The list holds what could be read.
    }
    FRegistry.SetUser(UserName);
    // Section names are removed only on an exact-case match here, unlike in IsValidUserName.
    FUserList.removeIf([](const QString& name) { return kSectionNames.contains(name, Qt::CaseSensitive); });
    return FUserList;
}

// An empty name means "default". An invalid name throws before anything changes. After the write,
// the loads take the current in-memory values as fallbacks, so settings the new user lacks keep
// the previous user's values (ClearedMaps, which falls back to false, is the exception).
void TZarnController::SetUser(const QString& nameIn)
{
    const QString name = nameIn.isEmpty() ? QStringLiteral("default") : nameIn;
    if (!IsValidUserName(name))
        throw Exception(QStringLiteral("\"%1\" cannot be used as a user name.").arg(name));
    UserName = name;
    FRegistry.SetUser(QString());
    {
        TRegistryBracket bracket(FRegistry);
        FRegistry.WriteString(QString(), QStringLiteral("UserName"), name);
        FRegistry.WriteString(name, QStringLiteral("(Standard)"), QString());
    }
    FRegistry.SetUser(name);
    LoadButtonOptions();
    LoadInterfaceOptions();
    LoadDifficulty();
    LoadMapLists();
}

bool TZarnController::IsExcluded(const QString& name) const
{
    return ContainsIgnoringCase(ExcludedTargets, name);
}

void TZarnController::ExcludeTarget(const QString& name)
{
    // Adds no entry that differs only in case; the first spelling added is the one kept.
    if (!IsExcluded(name))
        ExcludedTargets.push_back(name);
}

// Removes only the first entry that matches ignoring case, then stops.
void TZarnController::IncludeTarget(const QString& name)
{
    for (qsizetype i = 0; i < ExcludedTargets.size(); ++i) {
        if (ExcludedTargets[i].compare(name, Qt::CaseInsensitive) == 0) {
            ExcludedTargets.removeAt(i);
            return;
        }
    }
}

// The folder is compared exactly and case-sensitively, trailing '/' included. With dir "maps/eu/",
// "maps/eu/a.hsf" gives "a.hsf", but "maps/eu/x/b.hsf" is left out. The returned list is a member
// that is refilled on each call.
const QStringList& TZarnController::SelectedHsfInDir(const QString& dir)
{
    FSelectedInDir.clear();
    for (const QString& file : SelectedFiles)
        if (FolderOf(file) == dir)
            FSelectedInDir.push_back(FileNameOf(file));
    return FSelectedInDir;
}

// Lists each entry of AllFolders that occurs, case-sensitively, anywhere in a selected file's
// folder, once per entry. The folder "maps/eu/" matches both a "maps/" entry and a "maps/eu/"
// entry.
const QStringList& TZarnController::SelectedFolders()
{
    FSelectedFolders.clear();
    for (const QString& file : SelectedFiles) {
        const QString folder = FolderOf(file);
        for (const QString& listed : AllFolders)
            if (folder.contains(listed, Qt::CaseSensitive) && !ContainsIgnoringCase(FSelectedFolders, listed))
                FSelectedFolders.push_back(listed);
    }
    return FSelectedFolders;
}

const QStringList& TZarnController::HsfNamesInDir(const QString& dir)
{
    FHsfNamesInDir.clear();
    for (const QString& file : AllHsfFiles) {
        if (FolderOf(file) != dir)
            continue;
        const QString name = FileNameOf(file);
        // Drops the last four characters (the extension): "a.hsf" gives "a". A name shorter than
        // four characters gives an empty string rather than a negative length.
        const QString bare = name.left(std::max<qsizetype>(0, name.size() - 4));
        if (!ContainsIgnoringCase(FHsfNamesInDir, bare))
            FHsfNamesInDir.push_back(bare);
    }
    return FHsfNamesInDir;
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
    // The style is stored as an integer via FontStylesToInt. When nothing is stored, the current
    // font's style is written back unchanged.
    IntToFontStyles(FRegistry.ReadInteger(section, QStringLiteral("FontStyle"),
                                          FontStylesToInt(TFontStyles::Of(ButtonFont))))
        .ApplyTo(ButtonFont);
}

// Writes the same section and value names that LoadButtonOptions reads.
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
    // Unlike the other values, this falls back to false rather than to the value in memory.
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

// If the selection file cannot be opened, the exclusions are not read either, and both lists keep
// what they held. The encodings read are remembered so that SaveMapLists writes each file back in
// the same encoding.
void TZarnController::LoadMapLists()
{
    try {
        const TextLines selected = ReadTextLines(SelectedListFile());
        SelectedFiles = selected.Lines;
        FSelectedEncoding = selected.Encoding;
        const TextLines excluded = ReadTextLines(ExcludedListFile());
        ExcludedTargets = excluded.Lines;
        FExcludedEncoding = excluded.Encoding;
    } catch (const EFOpenError&) {
        // A missing list keeps what is held.
    }
    // A non-empty selection is written straight back along with the exclusions. An empty one falls
    // back to every known hotspot file, and that is not saved.
    if (!SelectedFiles.isEmpty())
        SaveMapLists();
    else
        SelectedFiles = AllHsfFiles;
}

void TZarnController::SaveMapLists()
{
    WriteTextLines(SelectedListFile(), SelectedFiles, FSelectedEncoding);
    WriteTextLines(ExcludedListFile(), ExcludedTargets, FExcludedEncoding);
}

void TZarnController::PlaySound(const QString& name) const
{
    // The name "hit" plays FProgramFolder + "Sounds/hit.wav"; nothing plays while SoundOn is
    // false.
    if (SoundOn)
        PlayWav(FProgramFolder + QStringLiteral("Sounds/") + name + QStringLiteral(".wav"));
}

std::unique_ptr<TKxReg> AppRegistry;
std::unique_ptr<TZarnController> ZarnController;

// The registry is fully configured and stored globally before the controller is built, because the
// controller keeps a reference to *AppRegistry and reads from it in its constructor.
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
    // The controller goes first because it still refers to the registry.
    ZarnController.reset();
    AppRegistry.reset();
}
