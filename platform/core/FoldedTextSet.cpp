#include "FoldedTextSet.h"

#include <QHashFunctions>
#include <QString>

#include <algorithm>
#include <limits>
#include <stdexcept>

QStringView FoldedTextSet::Folded(QStringView text, QString& scratch) const
{
    // Plain ASCII, nearly every name, folds to its small letters; other text
    // as Qt folds it.
    const auto firstToFold = std::find_if(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x80 || (c.unicode() >= u'A' && c.unicode() <= u'Z');
    });
    if (firstToFold == text.end())
        return text;
    if (std::any_of(firstToFold, text.end(), [](QChar c) { return c.unicode() >= 0x80; })) {
        scratch = text.toString().toCaseFolded();
        return scratch;
    }
    scratch.resize(text.size());
    std::transform(text.begin(), text.end(), scratch.begin(), [](QChar c) {
        return c.unicode() >= u'A' && c.unicode() <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
    });
    return scratch;
}

size_t FoldedTextSet::Slot(QStringView folded, size_t hash) const
{
    const size_t mask = FTable.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint32 entry = FTable[i];
        if (entry == 0)
            return i;
        const Entry& e = FEntries[entry - 1];
        if (e.Hash == hash && e.Size == folded.size() &&
            std::equal(folded.begin(), folded.end(), FText.begin() + e.Start,
                       [](QChar a, char16_t b) { return a.unicode() == b; }))
            return i;
    }
}

bool FoldedTextSet::Insert(QStringView text)
{
    if (FTable.empty())
        FTable.assign(64, 0);
    QString scratch;
    const QStringView folded = Folded(text, scratch);
    const size_t hash = qHash(folded, QHashSeed::globalSeed());
    const size_t slot = Slot(folded, hash);
    if (FTable[slot] != 0)
        return false;
    if (FEntries.size() >= std::numeric_limits<quint32>::max() / 2)
        throw std::length_error("FoldedTextSet: too many texts");
    FEntries.push_back(Entry{qsizetype(FText.size()), folded.size(), hash});
    FText.insert(FText.end(), folded.utf16(), folded.utf16() + folded.size());
    FTable[slot] = quint32(FEntries.size());
    if (FEntries.size() * 2 > FTable.size())
        Grow();
    return true;
}

bool FoldedTextSet::Contains(QStringView text) const
{
    if (FTable.empty())
        return false;
    QString scratch;
    const QStringView folded = Folded(text, scratch);
    return FTable[Slot(folded, qHash(folded, QHashSeed::globalSeed()))] != 0;
}

void FoldedTextSet::Grow()
{
    std::vector<quint32, LargeAllocator<quint32>> table(FTable.size() * 2, 0);
    const size_t mask = table.size() - 1;
    for (size_t k = 0; k < FEntries.size(); ++k) {
        size_t i = FEntries[k].Hash & mask;
        while (table[i] != 0)
            i = (i + 1) & mask;
        table[i] = quint32(k + 1);
    }
    FTable = std::move(table);
}

void FoldedTextSet::Clear()
{
    FText.clear();
    FEntries.clear();
    FTable.clear();
}
