#pragma once
// Rules for key and value names: they compare ignoring case, and a name
// must fit on one line of the store file and be text UTF-8 can hold.

#include <QString>
#include <QStringList>
#include <QStringView>

// Less than, equal to or greater than zero as a comes before, with or
// after b when case is ignored: the sign of QStringView::compare with
// Qt::CaseInsensitive, several times faster on ASCII, which most names are.
int CompareRegistryNames(QStringView a, QStringView b);

inline bool SameRegistryName(QStringView a, QStringView b)
{
    return CompareRegistryNames(a, b) == 0;
}

// The order of an index of names, equivalent exactly for the same names.
struct RegistryNameLess {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const { return CompareRegistryNames(a, b) < 0; }
};

// A hash of the name with case folded as the comparison folds it, so the
// same names hash alike.
quint64 RegistryNameHash(QStringView name);

// True when the text holds no control character other than a tab, so it can
// stand inside one line of the file.
bool IsSingleLineText(QStringView text);

// True when the text holds no unpaired surrogate, so UTF-8, and with it the
// file, can hold it as it is.
bool IsEncodableText(QStringView text);

// A key path is backslash-separated; empty parts (a leading, trailing or
// doubled backslash) are skipped, so "\Software\X\" names the key Software\X.
QStringList SplitKeyPath(QStringView path);
