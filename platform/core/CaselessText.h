#pragma once
// Texts told apart ignoring letter case exactly as QString::compare with
// Qt::CaseInsensitive tells them apart (each UTF-16 unit folded on its own,
// a low surrogate with the high one before it), for hash look-ups: texts
// that compare equal hash alike. A look-up among a hundred thousand names
// costs one pass over the name instead of a comparison with each.

#include <QStringView>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>

struct CaselessHash {
    std::size_t operator()(QStringView text) const noexcept;
};

struct CaselessEqual {
    bool operator()(QStringView a, QStringView b) const noexcept { return a.compare(b, Qt::CaseInsensitive) == 0; }
};

// The views must outlive the set, and their texts stay unchanged.
using CaselessSet = std::unordered_set<QStringView, CaselessHash, CaselessEqual>;
template <class T>
using CaselessMap = std::unordered_map<QStringView, T, CaselessHash, CaselessEqual>;
