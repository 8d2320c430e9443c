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
    bool Contains(QStringView text) const;
    qsizetype Size() const { return qsizetype(FEntries.size()); }
    void Clear();

private:
    struct Entry {
        qsizetype Start; // in FText
        qsizetype Size;
        size_t Hash;
    };
    // The folded text, in scratch when it must be made there.
    QStringView Folded(QStringView text, QString& scratch) const;
    // The slot of the folded text, or the free slot where it would go.
    size_t Slot(QStringView folded, size_t hash) const;
    void Grow();

    std::vector<char16_t, LargeAllocator<char16_t>> FText;
    std::vector<Entry, LargeAllocator<Entry>> FEntries;
    std::vector<quint32, LargeAllocator<quint32>> FTable; // entry + 1; 0 is free
};
