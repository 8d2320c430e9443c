#include "registry/RegistryStore.h"

#include "core/AtomicFile.h"
#include "registry/RegistryError.h"
#include "registry/RegistryText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <optional>

namespace {

struct FileContent {
    bool Readable = true; // false: the file exists but cannot be read
    QByteArray Bytes;     // empty for a missing file
    QString Error;
};

FileContent ReadStoreFile(const QString& path)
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
    const FileContent content = ReadStoreFile(FFilePath);
    RegistryParseResult parsed = ParseRegistryText(content.Bytes);
    FTree = std::move(parsed.Tree);
    FUnparsableLines = std::move(parsed.UnparsableLines);
}

void RegistryStore::Modify(const std::function<void(RegistryTree&)>& change)
{
    const QString folder = QFileInfo(FFilePath).absolutePath();
    if (!QDir().mkpath(folder))
        throw ERegistryError(QStringLiteral("Cannot create folder %1 for registry file %2").arg(folder, FFilePath));
    QLockFile lock(LockPath());
    if (!lock.tryLock(LockTimeoutMs))
        throw ERegistryError(QStringLiteral("Cannot lock registry file %1").arg(FFilePath));

    const FileContent content = ReadStoreFile(FFilePath);
    if (!content.Readable)
        throw ERegistryError(QStringLiteral("Cannot read registry file %1: %2").arg(FFilePath, content.Error));
    RegistryParseResult parsed = ParseRegistryText(content.Bytes);
    RegistryTree changed = parsed.Tree;
    change(changed);
    if (changed != parsed.Tree) {
        if (!parsed.UnparsableLines.isEmpty()) {
            if (const std::optional<QString> error = SaveFileAtomically(BackupPath(), content.Bytes))
                throw ERegistryError(QStringLiteral("Cannot back up registry file %1 to %2: %3")
                                         .arg(FFilePath, BackupPath(), *error));
        }
        if (const std::optional<QString> error = SaveFileAtomically(FFilePath, FormatRegistryText(changed)))
            throw ERegistryError(QStringLiteral("Cannot write registry file %1: %2").arg(FFilePath, *error));
        parsed.UnparsableLines.clear();
    }
    FTree = std::move(changed);
    FUnparsableLines = std::move(parsed.UnparsableLines);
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
