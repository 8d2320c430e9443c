#pragma once
// One named value of a key. Strings and DWORDs are typed; every other kind
// (binary, expandable or multi strings, ...) is kept as its type number and
// raw bytes, so it survives a rewrite unchanged.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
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

struct RegistryValue {
    QString Name; // "" is the key's unnamed value
    RegistryData Data;
    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};
