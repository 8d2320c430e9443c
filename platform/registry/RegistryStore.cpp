#include "registry/RegistryStore.h"

#include "core/AtomicFile.h"
#include "registry/RegistryError.h"
#include "registry/RegistryFile.h"
#include "registry/RegistryLock.h"
#include "registry/RegistryText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace {

struct FileContent {
    bool Readable = true; // false: the file exists but cannot be read or is refused
    QByteArray Bytes;     // empty for a missing file
    QString Error;
};

FileContent ReadWholeFile(const QString& path)
{
    RegistryFileOpening opening = OpenRegistryFile(path);
    switch (opening.Result) {
    case RegistryFileOpening::Outcome::Missing:
        return {};
    case RegistryFileOpening::Outcome::Unreadable:
    case RegistryFileOpening::Outcome::Refused:
        return {false, {}, opening.Reason};
    case RegistryFileOpening::Outcome::Opened:
        break;
    }
    QFile& file = *opening.File;
    FileContent content;
    content.Bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {false, {}, file.errorString()};
    return content;
}

struct StoreContent {
    bool Readable = true; // false: the file exists but cannot be read or is refused
    RegistryParseResult Parsed; // empty for a missing file
    QString Error;
    QString Refusal; // why the file is not used (see RegistryFile.h); empty when it may be
    std::optional<FileVersion> Version; // of what was read; nothing when unknown
    std::unique_ptr<QFile> File;        // what was read, still open
};

// Read as it is parsed: a big store is never held whole as bytes too.
StoreContent ReadStoreFile(const QString& path, int& fullReads)
{
    StoreContent content;
    RegistryFileOpening opening = OpenRegistryFile(path);
    switch (opening.Result) {
    case RegistryFileOpening::Outcome::Missing:
        content.Version = FileVersion{};
        return content;
    case RegistryFileOpening::Outcome::Refused:
        content.Refusal = RegistryFileRefusal(path, opening.Reason);
        [[fallthrough]];
    case RegistryFileOpening::Outcome::Unreadable:
        content.Readable = false;
        content.Error = opening.Reason;
        return content;
    case RegistryFileOpening::Outcome::Opened:
        break;
    }
    std::unique_ptr<QFile> file = std::move(opening.File);
    // Taken from the open file: exactly the version that is parsed.
    const std::optional<FileVersion> version = FileVersionOf(file->handle());
    ++fullReads;
    std::optional<RegistryParseResult> parsed = ReadRegistryText(*file, content.Error);
    if (!parsed) {
        content.Readable = false;
        return content;
    }
    content.Parsed = std::move(*parsed);
    content.Version = version;
    content.File = std::move(file);
    return content;
}

// Creates folder and those above it; the system's reason when it cannot.
std::optional<QString> MakeFolder(const QString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error)
        return QString::fromLocal8Bit(error.message());
    return std::nullopt;
}

const RegistryData* DataIn(const RegistryTree& tree, RegistryRoot root, QStringView path, QStringView name)
{
    const RegistryKey* const key = tree.FindKey(root, path);
    const RegistryValue* const value = key ? key->FindValue(name) : nullptr;
    return value ? &value->Data : nullptr;
}

} // namespace

RegistryStore::RegistryStore(QString filePath) : FFilePath(std::move(filePath)) {}

QString RegistryStore::DefaultPath()
{
    const QString chosen = qEnvironmentVariable("ZARNPICK_REGISTRY");
    if (!chosen.isEmpty())
        return chosen;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config)) // relative ones are to be ignored
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/zarnpick/registry.reg");
}

void RegistryStore::Reload()
{
    // No lock: saves replace the file whole, so the version looked at is
    // one whole version of it.
    const std::optional<FileVersion> now = FileVersionAt(FFilePath);
    if (now && FVersion && *now == *FVersion)
        return;
    StoreContent content = ReadStoreFile(FFilePath, FFullReads);
    FRefusal = std::move(content.Refusal);
    FTree = std::move(content.Parsed.Tree);
    FUnparsableLines = std::move(content.Parsed.UnparsableLines);
    FReplacingLines = std::move(content.Parsed.ReplacingLines);
    FVersion = content.Version;
    FVersionFile = std::move(content.File);
}

QString RegistryStore::ValueId(RegistryRoot root, QStringView path, const QString& name)
{
    return QString::number(static_cast<int>(root)) + u'\n' + SplitKeyPath(path).join(u'\\') + u'\n' + name;
}

const RegistryStore::StagedValue* RegistryStore::FindStaged(const QString& id) const
{
    const auto found = FStagedIndex.find(id);
    return found == FStagedIndex.end() ? nullptr : &FStaged[found->second];
}

RegistryRead<quint32> RegistryStore::ReadDWord(RegistryRoot root, QStringView path, const QString& name) const
{
    if (const StagedValue* const staged = FStaged.empty() ? nullptr : FindStaged(ValueId(root, path, name))) {
        if (const quint32* const number = std::get_if<quint32>(&staged->Data))
            return {RegistryStatus::Found, *number};
        return {RegistryStatus::WrongType, 0};
    }
    return FTree.ReadDWord(root, path, name);
}

RegistryRead<QString> RegistryStore::ReadString(RegistryRoot root, QStringView path, const QString& name) const
{
    if (const StagedValue* const staged = FStaged.empty() ? nullptr : FindStaged(ValueId(root, path, name))) {
        if (std::optional<QString> text = RegistryDataText(staged->Data))
            return {RegistryStatus::Found, std::move(*text)};
        return {RegistryStatus::WrongType, {}};
    }
    return FTree.ReadString(root, path, name);
}

void RegistryStore::NoteRead(RegistryRoot root, QStringView path, const QString& name, RegistryData seen) const
{
    QString id = ValueId(root, path, name);
    if (!FindStaged(id))
        FKnown[std::move(id)] = TypedRegistryData(std::move(seen));
}

namespace {

// The parts of a staged value's path below parts, when it lies there.
std::optional<QStringList> PartsBelow(const QStringList& parts, const QString& stagedPath)
{
    QStringList staged = SplitKeyPath(stagedPath);
    if (staged.size() < parts.size())
        return std::nullopt;
    for (qsizetype i = 0; i < parts.size(); ++i)
        if (!SameRegistryName(parts[i], staged[i]))
            return std::nullopt;
    return staged.mid(parts.size());
}

} // namespace

bool RegistryStore::KeyExists(RegistryRoot root, QStringView path) const
{
    if (FTree.KeyExists(root, path))
        return true;
    const QStringList parts = SplitKeyPath(path);
    return std::any_of(FStaged.begin(), FStaged.end(), [&](const StagedValue& staged) {
        return staged.Root == root && PartsBelow(parts, staged.Path).has_value();
    });
}

QStringList RegistryStore::SubKeyNames(RegistryRoot root, QStringView path) const
{
    QStringList names = FTree.SubKeyNames(root, path);
    const QStringList parts = SplitKeyPath(path);
    for (const StagedValue& staged : FStaged) {
        if (staged.Root != root)
            continue;
        const std::optional<QStringList> below = PartsBelow(parts, staged.Path);
        if (!below || below->isEmpty())
            continue;
        const QString& name = below->first();
        if (std::none_of(names.begin(), names.end(), [&](const QString& n) { return SameRegistryName(n, name); }))
            names.append(name);
    }
    return names;
}

void RegistryStore::StageValue(RegistryRoot root, QStringView path, const QString& name, RegistryData data)
{
    data = TypedRegistryData(std::move(data));
    {
        // Refused here, as the file could not hold it.
        RegistryTree check;
        check.CreateKey(root, path).SetValue(name, data);
    }
    QString id = ValueId(root, path, name);
    const auto found = FStagedIndex.find(id);
    if (found != FStagedIndex.end()) {
        FStaged[found->second].Data = std::move(data);
        return;
    }
    std::optional<RegistryData> before;
    if (const auto known = FKnown.find(id); known != FKnown.end()) {
        before = known->second;
    } else if (const RegistryData* const held = DataIn(FTree, root, path, name)) {
        before = *held;
    }
    FStagedIndex.emplace(std::move(id), FStaged.size());
    FStaged.push_back({root, SplitKeyPath(path).join(u'\\'), name, std::move(data), std::move(before)});
}

bool RegistryStore::Writes(const StagedValue& staged, const RegistryTree& tree)
{
    const RegistryData* const held = DataIn(tree, staged.Root, staged.Path, staged.Name);
    // A value the file lacks is filled in: no other process has set it.
    if (!held)
        return true;
    // Not what this process took it to be, and not what is there already.
    return staged.IsChange() && *held != staged.Data;
}

bool RegistryStore::HasStagedChanges() const
{
    return std::any_of(FStaged.begin(), FStaged.end(),
                       [&](const StagedValue& staged) { return Writes(staged, FTree); });
}

bool RegistryStore::ApplyStagedChanges(RegistryTree& tree) const
{
    bool changed = false;
    for (const StagedValue& staged : FStaged) {
        if (!Writes(staged, tree))
            continue;
        tree.CreateKey(staged.Root, staged.Path).SetValue(staged.Name, staged.Data);
        changed = true;
    }
    return changed;
}

void RegistryStore::ClearStaged()
{
    FStaged.clear();
    FStagedIndex.clear();
}

void RegistryStore::SetKeyCreationValue(RegistryRoot root, const QString& key, const QString& name,
                                        const QString& value)
{
    FCreation = CreationValue{root, SplitKeyPath(key).join(u'\\'), name, value};
}

bool RegistryStore::CreationKeyIn(const RegistryTree& tree) const
{
    return FCreation && tree.KeyExists(FCreation->Root, FCreation->Key);
}

void RegistryStore::ApplyCreationValue(bool keyWasThere, RegistryTree& changed) const
{
    if (!FCreation || keyWasThere || !CreationKeyIn(changed))
        return;
    // A value the transaction itself gives the new key stands.
    if (!changed.ValueExists(FCreation->Root, FCreation->Key, FCreation->Name))
        changed.WriteString(FCreation->Root, FCreation->Key, FCreation->Name, FCreation->Value);
}

void RegistryStore::CommitStaged()
{
    if (FStaged.empty())
        return;
    if (!HasStagedChanges()) {
        ClearStaged(); // the file has them all as they are
        return;
    }
    Modify(nullptr);
}

void RegistryStore::Modify(const std::function<void(RegistryTree&)>& change)
{
    try {
        Transact(change ? &change : nullptr);
    } catch (...) {
        // A failed transaction must not leave its staged values to a later
        // one, which would write them after their caller heard of the
        // failure; and the tree in memory shows the file again.
        Forget();
        throw;
    }
    // What this process wrote is what it knows of those values now.
    for (StagedValue& staged : FStaged)
        FKnown[ValueId(staged.Root, staged.Path, staged.Name)] = std::move(staged.Data);
    ClearStaged();
}

void RegistryStore::Forget()
{
    ClearStaged();
    FVersion.reset();
    FVersionFile.reset();
    Reload();
}

void RegistryStore::Transact(const Change* change)
{
    const QString folder = QFileInfo(FFilePath).absolutePath();
    if (const std::optional<QString> error = MakeFolder(folder))
        throw ERegistryError(
            QStringLiteral("Cannot create folder %1 for registry file %2: %3").arg(folder, FFilePath, *error));
    const RegistryLock lock(FFilePath, LockPath(), LockTimeoutMs);

    RegistryTree tree;
    std::optional<FileVersion> version = FileVersionAt(FFilePath);
    if (version && FVersion && *version == *FVersion) {
        // The file is as this store last read or wrote it.
        tree = std::move(FTree);
    } else {
        StoreContent content = ReadStoreFile(FFilePath, FFullReads);
        FRefusal = content.Refusal;
        // A file that is not used is never written over either.
        if (!content.Refusal.isEmpty())
            throw ERegistryError(content.Refusal);
        if (!content.Readable)
            throw ERegistryError(QStringLiteral("Cannot read registry file %1: %2").arg(FFilePath, content.Error));
        tree = std::move(content.Parsed.Tree);
        FUnparsableLines = std::move(content.Parsed.UnparsableLines);
        FReplacingLines = std::move(content.Parsed.ReplacingLines);
        version = content.Version;
        FVersionFile = std::move(content.File);
    }
    const bool creationKeyWasThere = CreationKeyIn(tree);
    bool changed = ApplyStagedChanges(tree);
    if (change) {
        RegistryTree changedTree = tree;
        (*change)(changedTree);
        changed = changed || changedTree != tree;
        tree = std::move(changedTree);
    }
    if (changed) {
        ApplyCreationValue(creationKeyWasThere, tree);
        // The rewrite drops what did not parse and data that a repeated
        // value replaced: the original keeps them.
        const QByteArray text = FormatRegistryText(tree);
        // The next read would refuse it.
        if (text.size() > MaxRegistryFileSize)
            throw ERegistryError(QStringLiteral("Cannot write registry file %1: it would be larger than %2 MB")
                                     .arg(FFilePath)
                                     .arg(MaxRegistryFileSize >> 20));
        if (!FUnparsableLines.isEmpty() || !FReplacingLines.isEmpty())
            BackUp();
        if (const std::optional<QString> error = SaveFileAtomically(FFilePath, text))
            throw ERegistryError(QStringLiteral("Cannot write registry file %1: %2").arg(FFilePath, *error));
        FUnparsableLines.clear();
        FReplacingLines.clear();
        FTree = std::move(tree);
        PinSavedVersion();
        return;
    }
    FTree = std::move(tree);
    FVersion = version;
}

void RegistryStore::PinSavedVersion()
{
    // Still under the lock: the version saved.
    FVersion.reset();
    RegistryFileOpening opening = OpenRegistryFile(FFilePath);
    if (opening.Result != RegistryFileOpening::Outcome::Opened) {
        FVersionFile.reset();
        return;
    }
    FVersion = FileVersionOf(opening.File->handle());
    FVersionFile = std::move(opening.File);
}

void RegistryStore::BackUp() const
{
    // Read again, whole this time: under the lock, none of our writers has
    // changed it since it was parsed.
    const FileContent original = ReadWholeFile(FFilePath);
    if (!original.Readable)
        throw ERegistryError(QStringLiteral("Cannot read registry file %1: %2").arg(FFilePath, original.Error));
    const QString backup = FreeBackupPath(original.Bytes);
    if (const std::optional<QString> error = SaveFileAtomically(backup, original.Bytes))
        throw ERegistryError(
            QStringLiteral("Cannot back up registry file %1 to %2: %3").arg(FFilePath, backup, *error));
}

QString RegistryStore::FreeBackupPath(const QByteArray& original) const
{
    QString path = BackupPath();
    for (int number = 1; QFileInfo::exists(path); ++number) {
        // Only a backup of the same size can hold the same bytes.
        const QFileInfo info(path);
        if (info.isFile() && info.size() == original.size()) {
            const FileContent held = ReadWholeFile(path);
            if (held.Readable && held.Bytes == original)
                break;
        }
        path = BackupPath() + u'.' + QString::number(number);
    }
    return path;
}

void RegistryStore::CreateKey(RegistryRoot root, QStringView path)
{
    Modify([&](RegistryTree& tree) { tree.CreateKey(root, path); });
}

void RegistryStore::WriteDWord(RegistryRoot root, QStringView path, const QString& name, quint32 value)
{
    Modify([&](RegistryTree& tree) { tree.WriteDWord(root, path, name, value); });
}

void RegistryStore::WriteString(RegistryRoot root, QStringView path, const QString& name, const QString& value)
{
    Modify([&](RegistryTree& tree) { tree.WriteString(root, path, name, value); });
}

bool RegistryStore::DeleteValue(RegistryRoot root, QStringView path, QStringView name)
{
    bool deleted = false;
    Modify([&](RegistryTree& tree) { deleted = tree.DeleteValue(root, path, name); });
    return deleted;
}

bool RegistryStore::DeleteKey(RegistryRoot root, QStringView path)
{
    bool deleted = false;
    Modify([&](RegistryTree& tree) { deleted = tree.DeleteKey(root, path); });
    return deleted;
}
