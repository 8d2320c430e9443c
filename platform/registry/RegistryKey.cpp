/*
 * A node of the registry tree: a name, plus content holding comments, values and sub-keys that is
 * allocated only on the first write. While no content exists, the accessors return shared empty
 * objects, so an unwritten key allocates nothing. Copying a key duplicates its whole sub-tree.
 * Adding a sub-key or setting a value checks names and text first and throws ERegistryError when
 * they fail.
 */
#include "registry/RegistryKey.h"

#include "registry/RegistryError.h"

#include <type_traits>

// Siblings are kept in vectors: growing one must move keys, never copy
// whole sub-trees.
static_assert(std::is_nothrow_move_constructible_v<RegistryKey>);

namespace {

// What a key without content holds.
template <typename T>
const T& Nothing()
{
    // One empty instance per type lasts the whole run, so the accessors can return a reference for
    // a key with no content.
    static const T nothing;
    return nothing;
}

} // namespace

RegistryKey::RegistryKey(QString name) : FName(std::move(name)) {}

// Copies the content and every sub-key below it, so the copy shares nothing with other.
RegistryKey::RegistryKey(const RegistryKey& other)
    : FName(other.FName), FContent(other.FContent ? std::make_unique<Content>(*other.FContent) : nullptr)
{
}

RegistryKey& RegistryKey::operator=(const RegistryKey& other)
{
    // The full copy is built before it is assigned, so if copying throws, this key keeps its old
    // content.
    if (this != &other)
        *this = RegistryKey(other);
    return *this;
}

RegistryKey::~RegistryKey() = default;

bool operator==(const RegistryKey& a, const RegistryKey& b)
{
    if (a.FName != b.FName)
        return false;
    if (a.FContent && b.FContent)
        return *a.FContent == *b.FContent;
    // A key without content compares as empty here, so it equals a same-named key whose content
    // exists but holds nothing.
    return a.Comments() == b.Comments() && a.Values() == b.Values() && a.SubKeys() == b.SubKeys();
}

RegistryKey::Content& RegistryKey::Made()
{
    // Content is made on the first write and kept afterwards, even after removals empty it.
    if (!FContent)
        FContent = std::make_unique<Content>();
    return *FContent;
}

const std::vector<RegistryKey>& RegistryKey::SubKeys() const
{
    return FContent ? FContent->SubKeys.Entries() : Nothing<std::vector<RegistryKey>>();
}

const std::vector<RegistryValue>& RegistryKey::Values() const
{
    return FContent ? FContent->Values.Entries() : Nothing<std::vector<RegistryValue>>();
}

const QStringList& RegistryKey::Comments() const
{
    return FContent ? FContent->Comments : Nothing<QStringList>();
}

void RegistryKey::AddComments(const QStringList& lines)
{
    if (!lines.isEmpty())
        Made().Comments += lines;
}

const RegistryKey* RegistryKey::FindSubKey(QStringView name) const
{
    return FContent ? FContent->SubKeys.Find(name) : nullptr;
}

RegistryKey* RegistryKey::FindSubKey(QStringView name)
{
    return FContent ? FContent->SubKeys.Find(name) : nullptr;
}

RegistryKey& RegistryKey::AddSubKey(QStringView name)
{
    // An existing sub-key is returned without checking its name again, so adding a name twice
    // gives one key.
    if (RegistryKey* const existing = FindSubKey(name))
        return *existing;
    if (name.isEmpty() || name.size() > MaxNameLength || name.contains(u'\\') || !IsSingleLineText(name) ||
        !IsEncodableText(name))
        throw ERegistryError(QStringLiteral("Invalid registry key name \"%1\"").arg(name));
    return Made().SubKeys.Append(RegistryKey(name.toString()));
}

bool RegistryKey::RemoveSubKey(QStringView name)
{
    return FContent && FContent->SubKeys.Remove(name);
}

const RegistryKey* RegistryKey::FindKey(const QStringList& parts) const
{
    const RegistryKey* key = this;
    for (const QString& part : parts) {
        key = key->FindSubKey(part);
        if (!key)
            return nullptr;
    }
    return key;
}

RegistryKey* RegistryKey::FindKey(const QStringList& parts)
{
    return const_cast<RegistryKey*>(std::as_const(*this).FindKey(parts));
}

RegistryKey& RegistryKey::CreateKey(const QStringList& parts)
{
    RegistryKey* key = this;
    // Missing parts are created in order; if a later part is invalid, the keys already added stay
    // in place.
    for (const QString& part : parts)
        key = &key->AddSubKey(part);
    return *key;
}

const RegistryValue* RegistryKey::FindValue(QStringView name) const
{
    return FContent ? FContent->Values.Find(name) : nullptr;
}

RegistryValue& RegistryKey::SetValue(const QString& name, RegistryData data)
{
    // The data goes through TypedRegistryData first, so the text check below sees what is stored.
    data = TypedRegistryData(std::move(data));
    if (const QString* const text = std::get_if<QString>(&data); text && !IsEncodableText(*text))
        throw ERegistryError(QStringLiteral("The text of registry value \"%1\" is not valid Unicode").arg(name));
    if (RegistryValue* const existing = FContent ? FContent->Values.Find(name) : nullptr) {
        existing->Data = std::move(data);
        return *existing;
    }
    // Only a new value's name is checked, and unlike a key name, an empty one is accepted.
    if (!IsSingleLineText(name) || !IsEncodableText(name))
        throw ERegistryError(QStringLiteral("Invalid registry value name \"%1\"").arg(name));
    return Made().Values.Append(RegistryValue{name, std::move(data), {}});
}

bool RegistryKey::RemoveValue(QStringView name)
{
    return FContent && FContent->Values.Remove(name);
}
