#pragma once
// Saving a whole file so that a failure loses nothing: the new content goes
// to a temporary file beside the old one, which replaces it only once every
// byte is written and on disk.

#include <QByteArray>
#include <QString>
#include <optional>

// Writes bytes to path. Nothing when it worked; otherwise the reason as the
// system gives it ("No space left on device", "Permission denied", ...),
// and the old file, if any, is left byte for byte as it was.
std::optional<QString> SaveFileAtomically(const QString& path, const QByteArray& bytes);
