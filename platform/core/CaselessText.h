#pragma once
// Texts told apart ignoring letter case exactly as QString::compare with
// Qt::CaseInsensitive tells them apart (each UTF-16 unit folded on its own,
// a low surrogate with the high one before it), for hash look-ups: texts
// that compare equal hash alike. A look-up among a hundred thousand names
// costs one pass over the name instead of a comparison with each.

#include <QStringView>
#include <QtGlobal>
#include <cstddef>
#include <unordered_set>
#include <vector>

struct CaselessHash {
    std::size_t operator()(QStringView text) const noexcept;
};

struct CaselessEqual {
    bool operator()(QStringView a, QStringView b) const noexcept
    {
        // Texts that compare equal are as long; most that do are the same.
        return a.size() == b.size() && (a == b || a.compare(b, Qt::CaseInsensitive) == 0);
    }
};

// The views must outlive the set, and their texts stay unchanged.
using CaselessSet = std::unordered_set<QStringView, CaselessHash, CaselessEqual>;

// Numbers texts as they come in (0, 1, ...), texts equal ignoring case
// sharing the number of the first: a set or a map (by number) of a hundred
// thousand names in two flat arrays. The views must outlive it, and their
// texts stay unchanged.
class CaselessNumbering {
public:
    // Room for this many distinct texts without growing.
    void Reserve(qsizetype texts);
    // The number of the text, a new one when no equal text came before.
    qsizetype Add(QStringView text);
    // -1 when no equal text came.
    qsizetype Find(QStringView text) const;
    bool Contains(QStringView text) const { return Find(text) >= 0; }
    qsizetype Size() const { return qsizetype(FTexts.size()); }

private:
    struct Slot {
        quint32 Number; // + 1; 0: free
        quint32 Hash;
    };
    // The slot of the text, or the free one where it would go.
    std::size_t SlotOf(QStringView text, quint32 hash) const;
    void Rehash(std::size_t slotCount);

    std::vector<QStringView> FTexts;
    std::vector<Slot> FTable; // a power of two, at most half used
};
