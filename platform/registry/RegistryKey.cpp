#include "registry/RegistryKey.h"

#include "registry/RegistryError.h"
#include "registry/RegistryNames.h"

#include <algorithm>

RegistryKey::RegistryKey(QString name) : FName(std::move(name)) {}

const RegistryKey* RegistryKey::FindSubKey(QStringView name) const
{
    const auto found = std::find_if(FSubKeys.begin(), FSubKeys.end(),
                                    [name](const RegistryKey& key) { return SameRegistryName(key.FName, name); });
    return found == FSubKeys.end() ? nullptr : &*found;
}

RegistryKey* RegistryKey::FindSubKey(QStringView name)
{
    return const_cast<RegistryKey*>(std::as_const(*this).FindSubKey(name));
}

RegistryKey& RegistryKey::AddSubKey(const QString& name)
{
    if (RegistryKey* const existing = FindSubKey(name))
        return *existing;
    if (name.isEmpty() || name.size() > MaxNameLength || name.contains(u'\\') || !IsSingleLineText(name) ||
        !IsEncodableText(name))
        throw ERegistryError(QStringLiteral("Invalid registry key name \"%1\"").arg(name));
    return FSubKeys.emplace_back(name);
}

bool RegistryKey::RemoveSubKey(QStringView name)
{
    return std::erase_if(FSubKeys, [name](const RegistryKey& key) { return SameRegistryName(key.FName, name); }) > 0;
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
    const auto found = std::find_if(FValues.begin(), FValues.end(),
                                    [name](const RegistryValue& value) { return SameRegistryName(value.Name, name); });
    return found == FValues.end() ? nullptr : &*found;
}

RegistryValue* RegistryKey::FindValueToChange(QStringView name)
{
    return const_cast<RegistryValue*>(std::as_const(*this).FindValue(name));
}

void RegistryKey::SetValue(const QString& name, RegistryData data)
{
    data = TypedRegistryData(std::move(data));
    if (const QString* const text = std::get_if<QString>(&data); text && !IsEncodableText(*text))
        throw ERegistryError(QStringLiteral("The text of registry value \"%1\" is not valid Unicode").arg(name));
    if (RegistryValue* const existing = FindValueToChange(name)) {
        existing->Data = std::move(data);
        return;
    }
    if (!IsSingleLineText(name) || !IsEncodableText(name))
        throw ERegistryError(QStringLiteral("Invalid registry value name \"%1\"").arg(name));
    FValues.push_back(RegistryValue{name, std::move(data)});
}

bool RegistryKey::RemoveValue(QStringView name)
{
    return std::erase_if(FValues, [name](const RegistryValue& value) { return SameRegistryName(value.Name, name); }) > 0;
}
