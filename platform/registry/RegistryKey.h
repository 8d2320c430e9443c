#pragma once
// One key of the in-memory registry tree: its name, its values and its
// sub-keys, both in the order they were first added. Lookups ignore case;
// an entry keeps the spelling it was first given.

#include "registry/RegistryValue.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

class RegistryKey {
public:
    explicit RegistryKey(QString name);

    const QString& Name() const { return FName; }
    const std::vector<RegistryKey>& SubKeys() const { return FSubKeys; }
    const std::vector<RegistryValue>& Values() const { return FValues; }

    const RegistryKey* FindSubKey(QStringView name) const;
    RegistryKey* FindSubKey(QStringView name);
    // The sub-key of that name, created when missing. Raises ERegistryError
    // for an empty name, one longer than MaxNameLength, holding a backslash,
    // not fitting on a line or not valid Unicode.
    static constexpr qsizetype MaxNameLength = 255;
    RegistryKey& AddSubKey(const QString& name);
    bool RemoveSubKey(QStringView name);

    // Walks down the given parts; nullptr when one is missing.
    const RegistryKey* FindKey(const QStringList& parts) const;
    RegistryKey* FindKey(const QStringList& parts);
    RegistryKey& CreateKey(const QStringList& parts);

    const RegistryValue* FindValue(QStringView name) const;
    // Replaces the data of an existing value (keeping its spelling) or adds
    // the value, its data as TypedRegistryData makes it. Raises
    // ERegistryError for a name that does not fit on a line, and for a name
    // or text that is not valid Unicode (an unpaired surrogate), which the
    // file could not hold.
    void SetValue(const QString& name, RegistryData data);
    bool RemoveValue(QStringView name);

    friend bool operator==(const RegistryKey&, const RegistryKey&) = default;

private:
    RegistryValue* FindValueToChange(QStringView name);

    QString FName;
    std::vector<RegistryValue> FValues;
    std::vector<RegistryKey> FSubKeys;
};
