/*
 * Turns raw registry bytes into text. StringBytesText drops one closing zero and decodes the rest
 * strictly as UTF-8. TypedRegistryData uses it to store type 1 bytes as a string, and
 * RegistryDataText uses it for reads.
 */
#include "registry/RegistryValue.h"

#include "core/Utf8Text.h"

namespace {

// The bytes of a plain or expandable string less one closing zero, as text.
std::optional<QString> StringBytesText(const QByteArray& bytes)
{
    QByteArrayView text(bytes);
    if (text.endsWith('\0'))
        text.chop(1);
    return DecodeUtf8Exactly(text);
}

} // namespace

RegistryData TypedRegistryData(RegistryData data)
{
    const RegistryBytes* const raw = std::get_if<RegistryBytes>(&data);
    // Unlike RegistryDataText, a closing zero is required here: bytes 61,00,62 stay raw but still
    // read as a, zero, b.
    if (raw && raw->Type == RegistryTypeString && raw->Bytes.endsWith('\0')) {
        if (std::optional<QString> text = StringBytesText(raw->Bytes))
            return std::move(*text);
    }
    return data;
}

std::optional<QString> RegistryDataText(const RegistryData& data)
{
    if (const QString* const text = std::get_if<QString>(&data))
        return *text;
    const RegistryBytes* const raw = std::get_if<RegistryBytes>(&data);
    if (raw && (raw->Type == RegistryTypeString || raw->Type == RegistryTypeExpandString))
        return StringBytesText(raw->Bytes);
    return std::nullopt;
}
