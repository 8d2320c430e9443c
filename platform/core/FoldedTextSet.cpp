#include "FoldedTextSet.h"

#include <QHashFunctions>
#include <QString>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

bool IsAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Plain ASCII, nearly every name, folds to its small letters.
char16_t FoldAscii(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
}

// A hash of the folded text, folding ASCII on the way (other text comes
// folded already), seeded per process so that no file can make its names
// collide.
quint32 HashOf(QStringView text, bool foldAscii)
{
    quint64 h = QHashSeed::globalSeed() ^ 0x9E3779B97F4A7C15ULL ^ quint64(text.size());
    for (const QChar c : text) {
        h ^= foldAscii ? FoldAscii(c) : c.unicode();
        h *= 0x100000001B3ULL;
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    return static_cast<quint32>(h);
}

} // namespace

size_t FoldedTextSet::SlotOf(QStringView text, bool foldAscii, quint32 hash) const
{
    const size_t mask = FTable.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = FTable[i];
        if (slot.Entry == 0)
            return i;
        if (slot.Hash != hash)
            continue;
        const Entry& e = FEntries[slot.Entry - 1];
        if (e.Size == text.size() &&
            std::equal(text.begin(), text.end(), FText.begin() + e.Start,
                       [foldAscii](QChar a, char16_t b) { return (foldAscii ? FoldAscii(a) : a.unicode()) == b; }))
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
    // ASCII is folded on the way, never into a copy of its own (a name of
    // megabytes would cost that much more); other text as Qt folds it.
    QString folded;
    const bool ascii = IsAscii(text);
    if (!ascii) {
        folded = text.toString().toCaseFolded();
        text = folded;
    }
    const quint32 hash = HashOf(text, ascii);
    const size_t slot = SlotOf(text, ascii, hash);
    if (FTable[slot].Entry != 0)
        return qsizetype(FTable[slot].Entry) - 1;
    if (FEntries.size() >= std::numeric_limits<quint32>::max() / 2)
        throw std::length_error("FoldedTextSet: too many texts");
    // (Folded text has no capitals left: the transform folds ASCII only.)
    const size_t start = FText.size();
    FText.resize(start + size_t(text.size()));
    std::transform(text.begin(), text.end(), FText.begin() + qsizetype(start), FoldAscii);
    FEntries.push_back(Entry{qsizetype(start), text.size()});
    FTable[slot] = Slot{quint32(FEntries.size()), hash};
    if (FEntries.size() * 2 > FTable.size())
        Rehash(FTable.size() * 2);
    return Size() - 1;
}

bool FoldedTextSet::Contains(QStringView text) const
{
    if (FTable.empty())
        return false;
    QString folded;
    const bool ascii = IsAscii(text);
    if (!ascii) {
        folded = text.toString().toCaseFolded();
        text = folded;
    }
    return FTable[SlotOf(text, ascii, HashOf(text, ascii))].Entry != 0;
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
