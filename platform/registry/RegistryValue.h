#pragma once
// One named value of a key. Strings and DWORDs are typed; every other kind
// (binary, expandable or multi strings, ...) is kept as its type number and
// raw bytes, so it survives a rewrite unchanged.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <variant>

// Type numbers of raw values, as "hex(n):" lines of the file carry them.
inline constexpr quint32 RegistryTypeString = 1;
inline constexpr quint32 RegistryTypeExpandString = 2;
inline constexpr quint32 RegistryTypeBinary = 3;

struct RegistryBytes {
    quint32 Type = RegistryTypeBinary;
    QByteArray Bytes;
    friend bool operator==(const RegistryBytes&, const RegistryBytes&) = default;
};

using RegistryData = std::variant<QString, quint32, RegistryBytes>;

// The data as a key keeps it. Raw plain-string bytes that are UTF-8 text
// and one closing zero are that text: the file writes text holding control
// characters that way, and reading it back must give a string again. Bytes
// that are not (no closing zero, not UTF-8) stay raw, so a rewrite keeps
// them as they are.
RegistryData TypedRegistryData(RegistryData data);

// The text of a string value or of a raw plain or expandable string: the
// bytes less one closing zero, read as UTF-8, zeros inside kept. Nothing
// for other values and for bytes that are not UTF-8.
std::optional<QString> RegistryDataText(const RegistryData& data);

struct RegistryValue {
    QString Name; // "" is the key's unnamed value
    RegistryData Data;
    QStringList Comments; // the ";" lines that stood before it in the file
    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

inline const QString& RegistryEntryName(const RegistryValue& value)
{
    return value.Name;
}
