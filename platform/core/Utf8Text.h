#pragma once
// Strict UTF-8 for readers that must give back exactly what they read.
// Qt's usual decoding drops a leading byte-order mark and replaces what is
// not UTF-8; a value that went through it could not be written back as it
// was.

#include <QByteArrayView>
#include <QString>
#include <optional>

// The text of bytes that are valid UTF-8, a leading byte-order mark kept as
// U+FEFF, so that toUtf8() gives the very same bytes; nothing otherwise.
std::optional<QString> DecodeUtf8Exactly(QByteArrayView bytes);
