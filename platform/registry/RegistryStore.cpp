#include "registry/RegistryStore.h"

#include "core/AtomicFile.h"
#include "registry/RegistryError.h"
#include "registry/RegistryLock.h"
#include "registry/RegistryText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace {

struct FileContent {
    bool Readable = true; // false: the file exists but cannot be read
    QByteArray Bytes;     // empty for a missing file
    QString Error;
};

FileContent ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {false, {}, file.errorString()};
    FileContent content;
    content.Bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {false, {}, file.errorString()};
    return content;
}

struct StoreContent {
    bool Readable = true; // false: the file exists but cannot be read
    RegistryParseResult Parsed; // empty for a missing file
    QString Error;
};

// Read as it is parsed: a big store is never held whole as bytes too.
StoreContent ReadStoreFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {false, {}, file.errorString()};
    StoreContent content;
    std::optional<RegistryParseResult> parsed = ReadRegistryText(file, content.Error);
    if (!parsed)
        return {false, {}, content.Error};
    content.Parsed = std::move(*parsed);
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
    StoreContent content = ReadStoreFile(FFilePath);
    FTree = std::move(content.Parsed.Tree);
    FUnparsableLines = std::move(content.Parsed.UnparsableLines);
    for (const Change& change : FStaged)
        change(FTree);
}

void RegistryStore::Stage(Change change)
{
    change(FTree);
    FStaged.push_back(std::move(change));
}

void RegistryStore::CommitStaged()
{
    if (FStaged.empty())
        return;
    Modify([](RegistryTree&) {});
}

void RegistryStore::Modify(const std::function<void(RegistryTree&)>& change)
{
    // Taken now: a failed transaction must not leave them to a later one,
    // which would write them after their caller heard of the failure.
    const std::vector<Change> staged = std::exchange(FStaged, {});
    try {
        Transact(staged, change);
    } catch (...) {
        // The tree in memory showed them; it shows the file again.
        if (!staged.empty())
            Reload();
        throw;
    }
}

void RegistryStore::Transact(const std::vector<Change>& staged, const std::function<void(RegistryTree&)>& change)
{
    const QString folder = QFileInfo(FFilePath).absolutePath();
    if (const std::optional<QString> error = MakeFolder(folder))
        throw ERegistryError(
            QStringLiteral("Cannot create folder %1 for registry file %2: %3").arg(folder, FFilePath, *error));
    const RegistryLock lock(FFilePath, LockPath(), LockTimeoutMs);

    StoreContent content = ReadStoreFile(FFilePath);
    if (!content.Readable)
        throw ERegistryError(QStringLiteral("Cannot read registry file %1: %2").arg(FFilePath, content.Error));
    RegistryParseResult& parsed = content.Parsed;
    RegistryTree changed = parsed.Tree;
    for (const Change& earlier : staged)
        earlier(changed);
    change(changed);
    if (changed != parsed.Tree) {
        // The rewrite drops what did not parse and data that a repeated
        // value replaced: the original keeps them.
        if (!parsed.UnparsableLines.isEmpty() || !parsed.ReplacingLines.isEmpty())
            BackUp();
        if (const std::optional<QString> error = SaveFileAtomically(FFilePath, FormatRegistryText(changed)))
            throw ERegistryError(QStringLiteral("Cannot write registry file %1: %2").arg(FFilePath, *error));
        parsed.UnparsableLines.clear();
    }
    FTree = std::move(changed);
    FUnparsableLines = std::move(parsed.UnparsableLines);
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
        const FileContent held = ReadWholeFile(path);
        if (held.Readable && held.Bytes == original)
            break;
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
