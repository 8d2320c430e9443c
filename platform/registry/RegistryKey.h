#pragma once
// One key of the in-memory registry tree: its name, its values and its
// sub-keys, both in the order they were first added. Lookups ignore case
// (see RegistryNamedList); an entry keeps the spelling it was first given.

#include "registry/RegistryNamedList.h"
#include "registry/RegistryValue.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

class RegistryKey {
public:
    explicit RegistryKey(QString name);
    RegistryKey(const RegistryKey& other);
    RegistryKey& operator=(const RegistryKey& other);
    RegistryKey(RegistryKey&&) noexcept = default;
    RegistryKey& operator=(RegistryKey&&) noexcept = default;
    ~RegistryKey();

    const QString& Name() const { return FName; }
    const std::vector<RegistryKey>& SubKeys() const;
    const std::vector<RegistryValue>& Values() const;
    // The ";" lines of the file that stood before the key's header, as
    // they were read.
    const QStringList& Comments() const;
    void AddComments(const QStringList& lines);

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

    friend bool operator==(const RegistryKey& a, const RegistryKey& b);

private:
    struct Content {
        QStringList Comments;
        RegistryNamedList<RegistryValue> Values;
        RegistryNamedList<RegistryKey> SubKeys;
        friend bool operator==(const Content&, const Content&) = default;
    };
    Content& Made();

    QString FName;
    // Made with the first comment, value or sub-key: a file can hold many
    // empty keys of short names, and each takes only its name and this.
    std::unique_ptr<Content> FContent;
};

inline const QString& RegistryEntryName(const RegistryKey& key)
{
    return key.Name();
}
