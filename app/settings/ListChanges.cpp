/*
 * Merges this copy's list edits into the current file list using hash sets, exact or caseless,
 * built over each list's strings.
 */
#include "settings/ListChanges.h"

#include "core/CaselessText.h"

#include <QHash>
#include <unordered_set>

namespace {

struct ExactHash {
    std::size_t operator()(QStringView text) const noexcept { return qHash(text); }
};
using ExactSet = std::unordered_set<QStringView, ExactHash>;

// The sets hold views into the list's strings, so they are valid only while the lists live, as
// they do within Merge.
template <class Set>
Set SetOf(const QStringList& list)
{
    Set set;
    set.reserve(std::size_t(list.size()));
    for (const QString& entry : list)
        set.insert(entry);
    return set;
}

template <class Set>
QStringList Merge(const QStringList& base, const QStringList& ours, const QStringList& theirs)
{
    const Set inBase = SetOf<Set>(base);
    const Set inOurs = SetOf<Set>(ours);
    const Set inTheirs = SetOf<Set>(theirs);
    QStringList merged;
    // With base a,b; ours a,c; theirs b,d: a is dropped, c kept, then d is added, giving c,d.
    for (const QString& entry : ours)
        if (inTheirs.contains(entry) || !inBase.contains(entry))
            merged.push_back(entry);
    for (const QString& entry : theirs)
        if (!inBase.contains(entry) && !inOurs.contains(entry))
            merged.push_back(entry);
    return merged;
}

} // namespace

QStringList MergeListChanges(const QStringList& base, const QStringList& ours, const QStringList& theirs,
                             Qt::CaseSensitivity cs)
{
    return cs == Qt::CaseSensitive ? Merge<ExactSet>(base, ours, theirs) : Merge<CaselessSet>(base, ours, theirs);
}
