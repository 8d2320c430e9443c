#pragma once
// Windows cursor files (.cur): the picture through Qt's icon reader, the
// hot spot from the file's directory entry.

#include <QCursor>
#include <QString>
#include <optional>

// Nothing when the file is missing or not a cursor Qt can read.
std::optional<QCursor> LoadCursorFile(const QString& fileName);
