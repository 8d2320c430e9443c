#pragma once
// Rules for key and value names: they compare ignoring case, and a name
// must fit on one line of the store file and be text UTF-8 can hold.

#include <QString>
#include <QStringList>
#include <QStringView>

inline bool SameRegistryName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// True when the text holds no control character other than a tab, so it can
// stand inside one line of the file.
bool IsSingleLineText(QStringView text);

// True when the text holds no unpaired surrogate, so UTF-8, and with it the
// file, can hold it as it is.
inline bool IsEncodableText(QStringView text)
{
    return text.isValidUtf16();
}

// A key path is backslash-separated; empty parts (a leading, trailing or
// doubled backslash) are skipped, so "\Software\X\" names the key Software\X.
QStringList SplitKeyPath(QStringView path);
