#include "registry/RegistryNames.h"

#include <algorithm>

namespace {

char16_t AsciiFolded(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

} // namespace

int CompareRegistryNames(QStringView a, QStringView b)
{
    // Qt compares the case-folded characters one by one. Over an ASCII
    // stretch folding is plain lower-casing; from the first other character
    // on, Qt compares the rest, which gives the same order as the whole
    // (the character before it is no surrogate that could pair with it).
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80)
            return a.sliced(i).compare(b.sliced(i), Qt::CaseInsensitive);
        if (x != y) {
            const int diff = AsciiFolded(x) - AsciiFolded(y);
            if (diff != 0)
                return diff;
        }
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

quint64 RegistryNameHash(QStringView name)
{
    // FNV-1a over the folded characters. Qt folds each UTF-16 unit that is
    // no surrogate on its own; a surrogate stays a surrogate (a pair folds
    // to a pair), so the same names have surrogates at the same places,
    // which all hash alike here.
    quint64 hash = 14695981039346656037ull;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        char32_t folded = 0xd800;
        if (u < 0x80)
            folded = AsciiFolded(u);
        else if (!c.isSurrogate())
            folded = QChar::toCaseFolded(char32_t(u));
        hash = (hash ^ folded) * 1099511628211ull;
    }
    return hash;
}

bool IsSingleLineText(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && c != u'\t')
            return false;
    }
    return true;
}

bool IsEncodableText(QStringView text)
{
    // Most text holds no surrogate at all. This loop has no early exit, so
    // the compiler makes it fast; Qt's full check is slow.
    const char16_t* const units = text.utf16();
    unsigned surrogates = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        surrogates |= (units[i] & 0xf800u) == 0xd800u;
    return surrogates == 0 || text.isValidUtf16();
}

QStringList SplitKeyPath(QStringView path)
{
    QStringList parts;
    for (const QStringView part : path.split(u'\\', Qt::SkipEmptyParts))
        parts.append(part.toString());
    return parts;
}
