#pragma once
// Text to integer the way the program's file formats expect it: optional
// leading blanks, an optional sign, decimal digits or a "$"/"0x" hex number,
// nothing after the digits, a value that fits in 32 bits.

#include <QString>
#include <QStringView>
#include <optional>

std::optional<qint32> TryStrToInt(QStringView text);

// Throws EConvertError "'<text>' is not a valid integer value".
qint32 StrToInt(QStringView text);
