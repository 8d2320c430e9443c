#pragma once
// One key of the in-memory registry tree: its name, its values and its
// sub-keys, both in the order they were first added. Lookups ignore case
// (see RegistryNamedList); an entry keeps the spelling it was first given.

#include "registry/RegistryNamedList.h"
#include "registry/RegistryValue.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

class RegistryKey {
public:
    explicit RegistryKey(QString name);

    const QString& Name() const { return FName; }
    const std::vector<RegistryKey>& SubKeys() const { return FSubKeys.Entries(); }
    const std::vector<RegistryValue>& Values() const { return FValues.Entries(); }
    // The ";" lines of the file that stood before the key's header, as
    // they were read.
    const QStringList& Comments() const { return FComments; }
    void AddComments(const QStringList& lines) { FComments += lines; }

    const RegistryKey* FindSubKey(QStringView name) const;
    RegistryKey* FindSubKey(QStringView name);
    // The sub-key of that name, created when missing. Raises ERegistryError
    // for an empty name, one longer than MaxNameLength, holding a backslash,
    // not fitting on a line or not valid Unicode.
    static constexpr qsizetype MaxNameLength = 255;
    RegistryKey& AddSubKey(QStringView name);
    bool RemoveSubKey(QStringView name);

    // Walks down the given parts; nullptr when one is missing.
    const RegistryKey* FindKey(const QStringList& parts) const;
    RegistryKey* FindKey(const QStringList& parts);
    RegistryKey& CreateKey(const QStringList& parts);

    const RegistryValue* FindValue(QStringView name) const;
    // Replaces the data of an existing value (keeping its spelling and its
    // comments) or adds the value, its data as TypedRegistryData makes it.
    // Raises ERegistryError for a name that does not fit on a line, and for
    // a name or text that is not valid Unicode (an unpaired surrogate),
    // which the file could not hold. The value stays valid until the next
    // value is added or removed.
    RegistryValue& SetValue(const QString& name, RegistryData data);
    bool RemoveValue(QStringView name);

    friend bool operator==(const RegistryKey&, const RegistryKey&) = default;

private:
    QString FName;
    QStringList FComments;
    RegistryNamedList<RegistryValue> FValues;
    RegistryNamedList<RegistryKey> FSubKeys;
};

inline const QString& RegistryEntryName(const RegistryKey& key)
{
    return key.Name();
}
