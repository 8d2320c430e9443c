#include "FoldedTextSet.h"

#include <QHashFunctions>
#include <QScopeGuard>
#include <QString>

#include <algorithm>
#include <limits>
#include <stdexcept>

QStringView FoldedTextSet::Folded(QStringView text) const
{
    // Plain ASCII, nearly every name, folds to its small letters; other text
    // as Qt folds it.
    const auto firstToFold = std::find_if(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x80 || (c.unicode() >= u'A' && c.unicode() <= u'Z');
    });
    if (firstToFold == text.end())
        return text;
    if (std::any_of(firstToFold, text.end(), [](QChar c) { return c.unicode() >= 0x80; })) {
        FScratch = text.toString().toCaseFolded();
        return FScratch;
    }
    FScratch.resize(text.size());
    std::transform(text.begin(), text.end(), FScratch.begin(), [](QChar c) {
        return c.unicode() >= u'A' && c.unicode() <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
    });
    return FScratch;
}

namespace {

quint32 HashOf(QStringView folded)
{
    return static_cast<quint32>(qHash(folded, QHashSeed::globalSeed()));
}

} // namespace

size_t FoldedTextSet::SlotOf(QStringView folded, quint32 hash) const
{
    const size_t mask = FTable.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = FTable[i];
        if (slot.Entry == 0)
            return i;
        if (slot.Hash != hash)
            continue;
        const Entry& e = FEntries[slot.Entry - 1];
        if (e.Size == folded.size() && std::equal(folded.begin(), folded.end(), FText.begin() + e.Start,
                                                  [](QChar a, char16_t b) { return a.unicode() == b; }))
            return i;
    }
}

bool FoldedTextSet::Insert(QStringView text)
{
    const qsizetype before = Size();
    Add(text);
    return Size() != before;
}

qsizetype FoldedTextSet::Add(QStringView text)
{
    if (FTable.empty())
        FTable.assign(64, Slot{0, 0});
    const QStringView folded = Folded(text);
    const auto dropScratch = qScopeGuard([this] { DropLargeScratch(); });
    const quint32 hash = HashOf(folded);
    const size_t slot = SlotOf(folded, hash);
    if (FTable[slot].Entry != 0)
        return qsizetype(FTable[slot].Entry) - 1;
    if (FEntries.size() >= std::numeric_limits<quint32>::max() / 2)
        throw std::length_error("FoldedTextSet: too many texts");
    FEntries.push_back(Entry{qsizetype(FText.size()), folded.size()});
    FText.insert(FText.end(), folded.utf16(), folded.utf16() + folded.size());
    FTable[slot] = Slot{quint32(FEntries.size()), hash};
    if (FEntries.size() * 2 > FTable.size())
        Rehash(FTable.size() * 2);
    return Size() - 1;
}

bool FoldedTextSet::Contains(QStringView text) const
{
    if (FTable.empty())
        return false;
    const QStringView folded = Folded(text);
    const bool found = FTable[SlotOf(folded, HashOf(folded))].Entry != 0;
    DropLargeScratch();
    return found;
}

void FoldedTextSet::DropLargeScratch() const
{
    // A name of megabytes leaves no buffer of its size behind.
    if (FScratch.capacity() > 4096)
        FScratch = QString();
}

void FoldedTextSet::Rehash(size_t slotCount)
{
    std::vector<Slot, LargeAllocator<Slot>> table(slotCount, Slot{0, 0});
    const size_t mask = table.size() - 1;
    for (const Slot& old : FTable) {
        if (old.Entry == 0)
            continue;
        size_t i = old.Hash & mask;
        while (table[i].Entry != 0)
            i = (i + 1) & mask;
        table[i] = old;
    }
    FTable = std::move(table);
}

void FoldedTextSet::Reserve(qsizetype texts, qsizetype characters)
{
    FEntries.reserve(size_t(std::max<qsizetype>(texts, 0)));
    FText.reserve(size_t(std::max<qsizetype>(characters, 0)));
    size_t slotCount = std::max<size_t>(FTable.size(), 64);
    while (slotCount < 2 * size_t(std::max<qsizetype>(texts, 0)))
        slotCount *= 2;
    if (slotCount != FTable.size())
        Rehash(slotCount);
}

void FoldedTextSet::Clear()
{
    FText.clear();
    FEntries.clear();
    FTable.clear();
}
