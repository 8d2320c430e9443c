#pragma once
// The whole registry in memory: one key per root, every root always present.
// Paths are backslash-separated and relative to a root (see SplitKeyPath).
// Reads tell a missing key, a missing value and a value of another type
// apart, and never raise.

#include "registry/RegistryKey.h"
#include "registry/RegistryRoot.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

enum class RegistryStatus { Found, MissingKey, MissingValue, WrongType };

template <typename T>
struct RegistryRead {
    RegistryStatus Status = RegistryStatus::MissingKey;
    T Value{}; // meaningful only when Status is Found

    bool Found() const { return Status == RegistryStatus::Found; }
};

class RegistryTree {
public:
    RegistryTree();

    const RegistryKey& Root(RegistryRoot root) const;
    RegistryKey& Root(RegistryRoot root);

    const RegistryKey* FindKey(RegistryRoot root, QStringView path) const;
    bool KeyExists(RegistryRoot root, QStringView path) const;
    // Empty when the key is missing.
    QStringList SubKeyNames(RegistryRoot root, QStringView path) const;
    QStringList ValueNames(RegistryRoot root, QStringView path) const;
    bool ValueExists(RegistryRoot root, QStringView path, QStringView name) const;

    RegistryRead<quint32> ReadDWord(RegistryRoot root, QStringView path, QStringView name) const;
    // The text of a string value, or of a raw plain or expandable string in
    // UTF-8 less its closing zero (see RegistryDataText); zeros inside are
    // kept. Raw bytes that are not UTF-8 read as WrongType.
    RegistryRead<QString> ReadString(RegistryRoot root, QStringView path, QStringView name) const;

    // Creates the key and every missing key above it. Raises ERegistryError
    // for a path deeper than MaxDepth or a name that is not allowed. The
    // program's own keys are 6 deep; a file's header carries its key's
    // whole path, so depth multiplies what a rewrite writes.
    static constexpr qsizetype MaxDepth = 32;
    RegistryKey& CreateKey(RegistryRoot root, QStringView path);
    void WriteDWord(RegistryRoot root, QStringView path, const QString& name, quint32 value);
    void WriteString(RegistryRoot root, QStringView path, const QString& name, const QString& value);
    // False when there was nothing to delete.
    bool DeleteValue(RegistryRoot root, QStringView path, QStringView name);
    // Deletes the key with everything below it. A root cannot be deleted.
    bool DeleteKey(RegistryRoot root, QStringView path);

    // The ";" lines of the file after its last key, as they were read.
    const QStringList& TrailingComments() const { return FTrailingComments; }
    void AddTrailingComments(const QStringList& lines) { FTrailingComments += lines; }

    friend bool operator==(const RegistryTree&, const RegistryTree&) = default;

private:
    std::vector<RegistryKey> FRoots; // indexed by RegistryRoot
    QStringList FTrailingComments;
};
