#include "settings/TargetChecks.h"

#include "core/CaselessText.h"

void ApplyTargetChecks(QStringList& excluded, const std::vector<TTargetCheck>& targets)
{
    if (targets.empty())
        return;
    // Every entry the list holds on the way, in list order (an entry is
    // appended only at the end); the entries of one name (ignoring case)
    // still held are chained in that order, so the first of them is the
    // one an inclusion removes, and an exclusion asks only whether a chain
    // is empty.
    struct Entry {
        QString Name;
        qsizetype Next = -1;
        bool Held = true;
    };
    struct Chain {
        qsizetype First = -1;
        qsizetype Last = -1;
    };
    std::vector<Entry> entries;
    entries.reserve(std::size_t(excluded.size()) + targets.size());
    // A chain per name, numbered by views of the entries' and targets'
    // texts, which stay put.
    CaselessNumbering names;
    names.Reserve(excluded.size() + qsizetype(targets.size()));
    std::vector<Chain> chains;
    chains.reserve(std::size_t(excluded.size()) + targets.size());
    const auto chainOf = [&](const QString& name) -> Chain& {
        const auto number = std::size_t(names.Add(name));
        if (number == chains.size())
            chains.emplace_back();
        return chains[number];
    };
    const auto append = [&](const QString& name, Chain& chain) {
        const qsizetype at = qsizetype(entries.size());
        entries.push_back({name});
        if (chain.Last >= 0)
            entries[std::size_t(chain.Last)].Next = at;
        else
            chain.First = at;
        chain.Last = at;
    };
    for (const QString& name : std::as_const(excluded))
        append(name, chainOf(name));
    for (const TTargetCheck& target : targets) {
        if (!target.Checked) {
            if (Chain& chain = chainOf(target.Name); chain.First < 0)
                append(target.Name, chain);
            continue;
        }
        const qsizetype number = names.Find(target.Name);
        if (number < 0 || chains[std::size_t(number)].First < 0)
            continue;
        Chain& chain = chains[std::size_t(number)];
        Entry& first = entries[std::size_t(chain.First)];
        first.Held = false;
        chain.First = first.Next;
        if (chain.First < 0)
            chain.Last = -1;
    }
    QStringList result;
    result.reserve(qsizetype(entries.size()));
    for (Entry& entry : entries)
        if (entry.Held)
            result.push_back(std::move(entry.Name));
    excluded = std::move(result);
}
