/*
 * Keeps one RegistryKey per root in FRoots, filled by the constructor in AllRegistryRoots order
 * and looked up by the root's enum value. Lookups split a path and walk down from that root's key.
 * Reads go through Locate, which tells a missing key from a missing value, and then check the
 * data's alternative. Writes go through CreateKey, which makes every missing key on the way, while
 * deletes only find an existing key or parent and never create one.
 */
#include "registry/RegistryTree.h"

#include "registry/RegistryError.h"
#include "registry/RegistryNames.h"

#include <optional>

RegistryTree::RegistryTree()
{
    // Root indexes this vector by the enum value, so the order of AllRegistryRoots must match
    // those values.
    FRoots.reserve(AllRegistryRoots.size());
    for (const RegistryRoot root : AllRegistryRoots)
        FRoots.emplace_back(RegistryRootName(root));
}

const RegistryKey& RegistryTree::Root(RegistryRoot root) const
{
    // at throws std::out_of_range for a root past the end instead of reading outside the vector.
    return FRoots.at(static_cast<std::size_t>(root));
}

RegistryKey& RegistryTree::Root(RegistryRoot root)
{
    return FRoots.at(static_cast<std::size_t>(root));
}

const RegistryKey* RegistryTree::FindKey(RegistryRoot root, QStringView path) const
{
    return Root(root).FindKey(SplitKeyPath(path));
}

bool RegistryTree::KeyExists(RegistryRoot root, QStringView path) const
{
    return FindKey(root, path) != nullptr;
}

QStringList RegistryTree::SubKeyNames(RegistryRoot root, QStringView path) const
{
    QStringList names;
    if (const RegistryKey* const key = FindKey(root, path)) {
        for (const RegistryKey& sub : key->SubKeys())
            names.append(sub.Name());
    }
    return names;
}

QStringList RegistryTree::ValueNames(RegistryRoot root, QStringView path) const
{
    QStringList names;
    if (const RegistryKey* const key = FindKey(root, path)) {
        for (const RegistryValue& value : key->Values())
            names.append(value.Name);
    }
    return names;
}

bool RegistryTree::ValueExists(RegistryRoot root, QStringView path, QStringView name) const
{
    const RegistryKey* const key = FindKey(root, path);
    // A missing key short-circuits to false before FindValue is reached.
    return key && key->FindValue(name);
}

namespace {

// The value, or why there is none; Found means "present, type not checked".
std::pair<RegistryStatus, const RegistryValue*> Locate(const RegistryTree& tree, RegistryRoot root, QStringView path,
                                                       QStringView name)
{
    const RegistryKey* const key = tree.FindKey(root, path);
    if (!key)
        return {RegistryStatus::MissingKey, nullptr};
    const RegistryValue* const value = key->FindValue(name);
    if (!value)
        return {RegistryStatus::MissingValue, nullptr};
    return {RegistryStatus::Found, value};
}

} // namespace

RegistryRead<quint32> RegistryTree::ReadDWord(RegistryRoot root, QStringView path, QStringView name) const
{
    const auto [status, value] = Locate(*this, root, path, name);
    if (!value)
        return {status, 0};
    // Only the number alternative counts: text such as "571" is WrongType and is not parsed.
    if (const quint32* const number = std::get_if<quint32>(&value->Data))
        return {RegistryStatus::Found, *number};
    return {RegistryStatus::WrongType, 0};
}

RegistryRead<QString> RegistryTree::ReadString(RegistryRoot root, QStringView path, QStringView name) const
{
    const auto [status, value] = Locate(*this, root, path, name);
    if (!value)
        return {status, {}};
    // Plain strings, and raw type 1 or 2 bytes that decode as UTF-8, give text; anything else is
    // WrongType.
    if (std::optional<QString> text = RegistryDataText(value->Data))
        return {RegistryStatus::Found, std::move(*text)};
    return {RegistryStatus::WrongType, {}};
}

RegistryKey& RegistryTree::CreateKey(RegistryRoot root, QStringView path)
{
    // A bound on depth keeps every walk over the tree (saving, comparing,
    // freeing) well inside the stack, whatever a hand-edited file holds.
    const auto parts = path.tokenize(u'\\', Qt::SkipEmptyParts); // as SplitKeyPath
    // Each part past the first needs a backslash, so with MaxDepth 32 a path of 31 backslashes has
    // at most 32 parts and can skip the count.
    if (path.count(u'\\') >= MaxDepth) { // else it cannot be too deep
        qsizetype depth = 0;
        // Separators may be doubled (a, two backslashes, b has two backslashes but only two
        // parts), so the parts are counted one by one; the tokenizer offers no size.
        for ([[maybe_unused]] const QStringView part : parts)
            ++depth;
        if (depth > MaxDepth)
            throw ERegistryError(QStringLiteral("Registry key path too deep: %1").arg(path.left(200)));
    }
    // Names are copied only for keys that are new: the reader comes here
    // for every header of the file.
    RegistryKey* key = &Root(root);
    for (const QStringView part : parts)
        key = &key->AddSubKey(part);
    return *key;
}

void RegistryTree::WriteDWord(RegistryRoot root, QStringView path, const QString& name, quint32 value)
{
    CreateKey(root, path).SetValue(name, value);
}

void RegistryTree::WriteString(RegistryRoot root, QStringView path, const QString& name, const QString& value)
{
    CreateKey(root, path).SetValue(name, value);
}

bool RegistryTree::DeleteValue(RegistryRoot root, QStringView path, QStringView name)
{
    // The non-const FindKey only walks existing keys, so a missing path creates nothing and gives
    // false.
    RegistryKey* const key = Root(root).FindKey(SplitKeyPath(path));
    return key && key->RemoveValue(name);
}

bool RegistryTree::DeleteKey(RegistryRoot root, QStringView path)
{
    QStringList parts = SplitKeyPath(path);
    if (parts.isEmpty())
        throw ERegistryError(QStringLiteral("The root key %1 cannot be deleted").arg(RegistryRootName(root)));
    const QString last = parts.takeLast();
    // A missing parent gives false.
    RegistryKey* const parent = Root(root).FindKey(parts);
    return parent && parent->RemoveSubKey(last);
}
