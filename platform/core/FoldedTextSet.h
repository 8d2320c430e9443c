#pragma once
// A set of texts told apart ignoring letter case (case folding, as
// QString::toCaseFolded folds), held in one buffer: a text costs its
// characters and a few bytes, not an allocation of its own. Hotspot files
// bring a hundred thousand names and more.

#include "LargeMemory.h"

#include <QStringView>
#include <QtGlobal>
#include <vector>

class FoldedTextSet {
public:
    // True when no text equal to this one (ignoring case) was in the set.
    bool Insert(QStringView text);
    // The number of the text in the set (0, 1, ... in the order texts came
    // in), the text added first when it was not there.
    qsizetype Add(QStringView text);
    bool Contains(QStringView text) const;
    qsizetype Size() const { return qsizetype(FEntries.size()); }
    void Clear();
    // Room for this many texts in all, and their characters, without
    // growing on the way.
    void Reserve(qsizetype texts, qsizetype characters);

private:
    struct Entry {
        qsizetype Start; // in FText
        qsizetype Size;
    };
    // A slot of the table: its entry + 1 (0: free) and the low bits of the
    // entry's hash, so that most probes need not look at the entry.
    struct Slot {
        quint32 Entry;
        quint32 Hash;
    };
    // The slot of the text, folded (ASCII on the way when foldAscii), or
    // the free slot where it would go.
    size_t SlotOf(QStringView text, bool foldAscii, quint32 hash) const;
    void Rehash(size_t slotCount);

    std::vector<char16_t, LargeAllocator<char16_t>> FText;
    std::vector<Entry, LargeAllocator<Entry>> FEntries;
    std::vector<Slot, LargeAllocator<Slot>> FTable; // a power of two, at most half used
};
