#pragma once
// A set of texts told apart ignoring letter case (case folding, as
// QString::toCaseFolded folds), held in one buffer: a text costs its
// characters and a few bytes, not an allocation of its own. Hotspot files
// bring a hundred thousand names and more.

#include "LargeMemory.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <vector>

class FoldedTextSet {
public:
    // True when no text equal to this one (ignoring case) was in the set.
    bool Insert(QStringView text);
    // The same for the part of text from start, of size characters: a long
    // part is held by sharing text (QString is implicitly shared) instead
    // of as a folded copy, so that a name of megabytes costs nothing beside
    // the line it is part of while that line is held elsewhere (and no more
    // than the line afterwards). Compared as exactly as a copy.
    bool Insert(const QString& text, qsizetype start, qsizetype size);
    // The number of the text in the set (0, 1, ... in the order texts came
    // in), the text added first when it was not there.
    qsizetype Add(QStringView text);
    qsizetype Add(const QString& text, qsizetype start, qsizetype size);
    bool Contains(QStringView text) const;
    qsizetype Size() const { return qsizetype(FEntries.size()); }
    void Clear();
    // Room for this many texts in all, and their characters, without
    // growing on the way.
    void Reserve(qsizetype texts, qsizetype characters);

    // Parts from this many characters on are shared rather than copied
    // (names are at most 128 characters where the editor makes them).
    static constexpr qsizetype kShareFrom = 1024;

private:
    struct Entry {
        qsizetype Start; // in FText; a shared part: -1 - its place in FShared
        qsizetype Size;  // of the folded text
    };
    struct SharedPart {
        QString Text;
        qsizetype Start;
        qsizetype Size;
    };
    // A slot of the table: its entry + 1 (0: free) and the low bits of the
    // entry's hash, so that most probes need not look at the entry.
    struct Slot {
        quint32 Entry;
        quint32 Hash;
    };
    // The folded text's hash and length.
    struct Key {
        quint32 Hash;
        qsizetype Size;
    };
    class Probe;
    // The slot of the text, or the free slot where it would go.
    size_t SlotOf(const Probe& text, Key key) const;
    // The number of the text when the set holds it, otherwise -1 with slot
    // the free one where it goes (the table made, room for one more checked).
    qsizetype Find(const Probe& text, Key key, size_t& slot);
    bool EntryEquals(const Entry& entry, const Probe& text) const;
    // A new entry for the key at the free slot.
    qsizetype Place(size_t slot, Key key, Entry entry);
    void Rehash(size_t slotCount);

    std::vector<char16_t, LargeAllocator<char16_t>> FText;
    std::vector<Entry, LargeAllocator<Entry>> FEntries;
    std::vector<SharedPart> FShared;
    std::vector<Slot, LargeAllocator<Slot>> FTable; // a power of two, at most half used
};
