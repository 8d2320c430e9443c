#pragma once
// The registry of the program: one REGEDIT4 text file (see RegistryText.h)
// shared by every process of ours.
//
// Reads work on the tree held in memory, which Reload refreshes from the
// file. Every write is one transaction on the file: under a lock file it
// reads the file as it is now, applies the change, and saves atomically, so
// writes of other processes since the last Reload are kept. Changes may also
// be staged: they show in the tree at once and reach the file together, in
// one such transaction, at CommitStaged (or with the next Modify). A file that a
// rewrite would not keep whole (lines that do not parse, a value given twice
// with different data) is first copied to BackupPath; when that already
// holds an earlier original, to the first of BackupPath().1, .2, ... that is
// free, so no backup is ever overwritten by another.

#include "registry/RegistryTree.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

class RegistryStore {
public:
    explicit RegistryStore(QString filePath);

    // $ZARNPICK_REGISTRY when set, otherwise registry.reg in the folder
    // "zarnpick" of $XDG_CONFIG_HOME (an absolute path) or of ~/.config.
    static QString DefaultPath();

    const QString& FilePath() const { return FFilePath; }
    QString BackupPath() const { return FFilePath + QStringLiteral(".bak"); }
    QString LockPath() const { return FFilePath + QStringLiteral(".lock"); }

    // Reads the file again. A missing or unreadable file reads as an empty
    // registry; lines that do not parse are skipped. Staged changes are
    // applied again on top. Never raises.
    void Reload();
    // The registry as last read or written.
    const RegistryTree& Tree() const { return FTree; }
    // Lines of the file that the last read could not parse (1-based).
    const QList<int>& UnparsableLines() const { return FUnparsableLines; }

    // One transaction: change is applied to the registry as the file holds
    // it now; the file is saved only when the registry changed. Creates the
    // folder when needed. Raises ERegistryError when the folder cannot be
    // made or the file cannot be locked, read, backed up or saved, with the
    // file and the system's reason in its message, and passes on what
    // change raises; either way the file stays byte for byte as it was.
    // Staged changes go first, in the same transaction; they are gone
    // afterwards whether it succeeded or not.
    void Modify(const std::function<void(RegistryTree&)>& change);

    // Applies change to the tree in memory now and keeps it for the file.
    void Stage(std::function<void(RegistryTree&)> change);
    bool HasStaged() const { return !FStaged.empty(); }
    // Writes the staged changes in one transaction (see Modify); nothing
    // happens when there are none.
    void CommitStaged();

    void CreateKey(RegistryRoot root, QStringView path);
    void WriteDWord(RegistryRoot root, QStringView path, const QString& name, quint32 value);
    void WriteString(RegistryRoot root, QStringView path, const QString& name, const QString& value);
    // False when there was nothing to delete.
    bool DeleteValue(RegistryRoot root, QStringView path, QStringView name);
    bool DeleteKey(RegistryRoot root, QStringView path);

    static constexpr int LockTimeoutMs = 20000;

private:
    using Change = std::function<void(RegistryTree&)>;

    void Transact(const std::vector<Change>& staged, const std::function<void(RegistryTree&)>& change);
    // Copies the file as it is before a rewrite that loses some of it.
    void BackUp() const;
    QString FreeBackupPath(const QByteArray& original) const;

    QString FFilePath;
    RegistryTree FTree;
    std::vector<Change> FStaged;
    QList<int> FUnparsableLines;
};
