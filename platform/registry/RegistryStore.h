#pragma once
// The registry of the program: one REGEDIT4 text file (see RegistryText.h)
// shared by every process of ours.
//
// Reads work on the tree held in memory, which Reload refreshes from the
// file. Every write is one transaction on the file: under a lock file it
// takes the file as it is now, applies the change, and saves atomically, so
// writes of other processes since the last Reload are kept. What was parsed
// is kept with the file's version (size, modification time, inode): a file
// still at the version this store last read or wrote is not read again,
// neither by Reload nor under the lock of a transaction.
//
// Values may also be staged: reads through the store (ReadDWord, ...) see
// them at once, and they reach the file together, in one such transaction,
// at CommitStaged (or with the next Modify). Only a staged value whose data
// differs from what this process knows of the value is a change: what it
// last read of it (NoteRead) or wrote, or else what the file held when the
// value was first staged. Writing back what was read changes nothing in
// the file, so another process's write to that value is kept; only a
// value the file lacks is filled in so.
//
// A file that a rewrite would not keep whole (lines that do not parse, a
// value given twice with different data) is first copied to BackupPath;
// when that already holds an earlier original, to the first of
// BackupPath().1, .2, ... that is free, so no backup is ever overwritten by
// another.

#include "core/FileVersion.h"
#include "registry/RegistryNames.h"
#include "registry/RegistryTree.h"
#include "registry/RegistryValue.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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

    // Reads the file again, unless it is still the version last read or
    // written. A missing or unreadable file reads as an empty registry;
    // lines that do not parse are skipped. Staged values stay staged.
    // Never raises. A file that is not used (see Refusal) reads as an
    // empty registry too, and is never written.
    void Reload();
    // Why the file at the path was not used at the last read: it is not a
    // regular file (a FIFO, a device, a folder; a link to a regular file is
    // fine) or larger than MaxRegistryFileSize. A message naming the file,
    // as transactions raise it; empty when the file was read, missing or
    // unreadable.
    const QString& Refusal() const { return FRefusal; }
    // The registry as last read or written (without the staged values).
    const RegistryTree& Tree() const { return FTree; }
    // Lines of the file that the last read could not parse (1-based).
    const QList<int>& UnparsableLines() const { return FUnparsableLines; }
    // How many times this store has read and parsed the whole file.
    int FullReads() const { return FFullReads; }

    // Reads of the tree with the staged values on top (see RegistryTree).
    RegistryRead<quint32> ReadDWord(RegistryRoot root, QStringView path, const QString& name) const;
    RegistryRead<QString> ReadString(RegistryRoot root, QStringView path, const QString& name) const;
    bool KeyExists(RegistryRoot root, QStringView path) const;
    QStringList SubKeyNames(RegistryRoot root, QStringView path) const;
    // Notes what a reader of this process took a value to be: what it read,
    // or the default it went on with when there was nothing it could use.
    // Writing that back later is no change. A staged value is not noted.
    // Reading changes nothing of the registry, so this is const.
    void NoteRead(RegistryRoot root, QStringView path, const QString& name, RegistryData seen) const;

    // One transaction: change is applied to the registry as the file holds
    // it now; the file is saved only when the registry changed. Creates the
    // folder when needed. Raises ERegistryError when the folder cannot be
    // made or the file cannot be locked, read, backed up or saved, is not
    // used (see Refusal) or would be larger than MaxRegistryFileSize, with
    // the file and the reason in its message, and passes on what
    // change raises; either way the file stays byte for byte as it was.
    // Staged changes go first, in the same transaction; they are gone
    // afterwards whether it succeeded or not.
    void Modify(const std::function<void(RegistryTree&)>& change);

    // Keeps the value for the file; reads through the store give it at
    // once. Raises ERegistryError, with nothing staged, for a name the file
    // could not hold (see RegistryTree::CreateKey and RegistryKey::SetValue).
    void StageValue(RegistryRoot root, QStringView path, const QString& name, RegistryData data);
    bool HasStaged() const { return !FStaged.empty(); }
    // Writes the staged changes in one transaction (see Modify); nothing
    // is locked or written when none would change the file as last read.
    void CommitStaged();

    // A string value that goes into key whenever a transaction of this
    // store creates that key: with the first value written below it, in the
    // same save. A key already in the file is left as it is.
    void SetKeyCreationValue(RegistryRoot root, const QString& key, const QString& name, const QString& value);

    void CreateKey(RegistryRoot root, QStringView path);
    void WriteDWord(RegistryRoot root, QStringView path, const QString& name, quint32 value);
    void WriteString(RegistryRoot root, QStringView path, const QString& name, const QString& value);
    // False when there was nothing to delete.
    bool DeleteValue(RegistryRoot root, QStringView path, QStringView name);
    bool DeleteKey(RegistryRoot root, QStringView path);

    static constexpr int LockTimeoutMs = 20000;

private:
    using Change = std::function<void(RegistryTree&)>;

    struct StagedValue {
        RegistryRoot Root;
        QString Path; // as SplitKeyPath gives it, joined by backslashes
        QString Name;
        RegistryData Data;                  // the last staged
        std::optional<RegistryData> Before; // known when first staged; nothing: not there
        bool IsChange() const { return !Before || *Before != Data; }
    };
    struct CreationValue {
        RegistryRoot Root;
        QString Key;
        QString Name;
        QString Value;
    };

    void Transact(const Change* change);
    // Whether the staged value goes into tree: a change the tree does not
    // hold already, or a value the tree lacks.
    static bool Writes(const StagedValue& staged, const RegistryTree& tree);
    // Applies the staged changes to tree; true when that changed it.
    bool ApplyStagedChanges(RegistryTree& tree) const;
    bool HasStagedChanges() const;
    void ClearStaged();
    // The creation value, when tree lacked its key and now has it.
    void ApplyCreationValue(bool keyWasThere, RegistryTree& changed) const;
    bool CreationKeyIn(const RegistryTree& tree) const;
    // root, path and name in one text, for the maps below.
    static QString ValueId(RegistryRoot root, QStringView path, const QString& name);
    const StagedValue* FindStaged(const QString& id) const;
    // Back to the file as it is: the tree in memory may hold changes that
    // did not reach it.
    void Forget();
    // Keeps the file now at the path open as the version the tree stands
    // for.
    void PinSavedVersion();
    // Copies the file as it is before a rewrite that loses some of it.
    void BackUp() const;
    QString FreeBackupPath(const QByteArray& original) const;

    QString FFilePath;
    QString FRefusal;
    // The file as last read or written.
    RegistryTree FTree;
    QList<int> FUnparsableLines;
    QList<int> FReplacingLines;
    // The version of the file FTree stands for; nothing when unknown. The
    // file is kept open: while it is, no new file can be given its inode,
    // so a new file is never taken for it.
    std::optional<FileVersion> FVersion;
    std::unique_ptr<QFile> FVersionFile;
    int FFullReads = 0;

    std::vector<StagedValue> FStaged; // in the order first staged
    // Positions in FStaged by ValueId, ignoring case.
    std::map<QString, std::size_t, RegistryNameLess> FStagedIndex;
    // What this process last read or wrote of a value, by ValueId
    // (nothing: it was not there).
    mutable std::map<QString, std::optional<RegistryData>, RegistryNameLess> FKnown;
    std::optional<CreationValue> FCreation;
};
