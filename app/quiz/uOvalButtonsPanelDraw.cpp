#include "quiz/uOvalButtonsPanelDraw.h"

#include "core/CaselessText.h"
#include "core/FoldedTextSet.h"

#include <QRandomGenerator>
#include <algorithm>
#include <vector>

TRandomIndex SystemRandomIndex()
{
    return [](int count) { return static_cast<int>(QRandomGenerator::global()->bounded(count)); };
}

QStringList DrawDistinctValues(const QStringList& candidates, int n, const TRandomIndex& random)
{
    // Each candidate's value as a number, equal ignoring case: a file's
    // many lines of one name cost a number each, not a text.
    FoldedTextSet values;
    std::vector<qint32> keys;
    keys.reserve(size_t(candidates.size()));
    for (const QString& candidate : candidates)
        keys.push_back(qint32(values.Add(candidate, 0, candidate.size()))); // a long one is not copied
    if (values.Size() < n)
        throw ENoValues(QStringLiteral("No values to generate test"));

    // Picking among the positions whose value is not drawn yet is the same
    // as picking among all and picking again on a value already drawn, but
    // it always ends.
    std::vector<int> open(static_cast<size_t>(candidates.size()));
    for (size_t i = 0; i < open.size(); ++i)
        open[i] = static_cast<int>(i);
    QStringList drawn;
    for (int k = 0; k < n; ++k) {
        const int count = static_cast<int>(open.size());
        const int pick = std::clamp(random(count), 0, count - 1);
        const int position = open[static_cast<size_t>(pick)];
        drawn.push_back(candidates[position]);
        const qint32 key = keys.at(size_t(position));
        std::erase_if(open, [&](int i) { return keys.at(size_t(i)) == key; });
    }
    return drawn;
}

QStringList WithoutExcluded(QStringList candidates, const QStringList& excluded)
{
    // Each entry takes the first copy of its name that is still there, so
    // a name entered k times takes its first k copies: counted per name in
    // one pass, not searched for once per entry.
    CaselessNumbering names;
    names.Reserve(excluded.size());
    std::vector<int> left;
    for (const QString& name : excluded) {
        const qsizetype number = names.Add(name);
        if (number == qsizetype(left.size()))
            left.push_back(0);
        ++left[size_t(number)];
    }
    if (names.Size() == 0)
        return candidates;
    QStringList kept;
    kept.reserve(candidates.size());
    for (QString& candidate : candidates) {
        const qsizetype number = names.Find(candidate);
        if (number >= 0 && left[size_t(number)] > 0)
            --left[size_t(number)];
        else
            kept.push_back(std::move(candidate));
    }
    return kept;
}
