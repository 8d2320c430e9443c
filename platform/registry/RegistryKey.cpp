#include "registry/RegistryKey.h"

#include "registry/RegistryError.h"

#include <type_traits>

// Siblings are kept in vectors: growing one must move keys, never copy
// whole sub-trees.
static_assert(std::is_nothrow_move_constructible_v<RegistryKey>);

RegistryKey::RegistryKey(QString name) : FName(std::move(name)) {}

const RegistryKey* RegistryKey::FindSubKey(QStringView name) const
{
    return FSubKeys.Find(name);
}

RegistryKey* RegistryKey::FindSubKey(QStringView name)
{
    return FSubKeys.Find(name);
}

RegistryKey& RegistryKey::AddSubKey(QStringView name)
{
    if (RegistryKey* const existing = FindSubKey(name))
        return *existing;
    if (name.isEmpty() || name.size() > MaxNameLength || name.contains(u'\\') || !IsSingleLineText(name) ||
        !IsEncodableText(name))
        throw ERegistryError(QStringLiteral("Invalid registry key name \"%1\"").arg(name));
    return FSubKeys.Append(RegistryKey(name.toString()));
}

bool RegistryKey::RemoveSubKey(QStringView name)
{
    return FSubKeys.Remove(name);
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
    for (const QString& part : parts)
        key = &key->AddSubKey(part);
    return *key;
}

const RegistryValue* RegistryKey::FindValue(QStringView name) const
{
    return FValues.Find(name);
}

RegistryValue& RegistryKey::SetValue(const QString& name, RegistryData data)
{
    data = TypedRegistryData(std::move(data));
    if (const QString* const text = std::get_if<QString>(&data); text && !IsEncodableText(*text))
        throw ERegistryError(QStringLiteral("The text of registry value \"%1\" is not valid Unicode").arg(name));
    if (RegistryValue* const existing = FValues.Find(name)) {
        existing->Data = std::move(data);
        return *existing;
    }
    if (!IsSingleLineText(name) || !IsEncodableText(name))
        throw ERegistryError(QStringLiteral("Invalid registry value name \"%1\"").arg(name));
    return FValues.Append(RegistryValue{name, std::move(data), {}});
}

bool RegistryKey::RemoveValue(QStringView name)
{
    return FValues.Remove(name);
}
