#include "quiz/uOvalButtonsPanelDraw.h"

#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <vector>

TRandomIndex SystemRandomIndex()
{
    return [](int count) { return static_cast<int>(QRandomGenerator::global()->bounded(count)); };
}

QStringList DrawDistinctValues(const QStringList& candidates, int n, const TRandomIndex& random)
{
    QStringList keys;
    keys.reserve(candidates.size());
    for (const QString& candidate : candidates)
        keys.push_back(candidate.toCaseFolded());
    if (QSet<QString>(keys.begin(), keys.end()).size() < n)
        throw ENoValues(QStringLiteral("No values to generate test"));

    // Picking among the positions whose value is not drawn yet is the same
    // as picking among all and picking again on a value already drawn, but
    // it always ends.
    std::vector<int> open(static_cast<size_t>(candidates.size()));
    for (size_t i = 0; i < open.size(); ++i)
        open[i] = static_cast<int>(i);
    QStringList values;
    for (int k = 0; k < n; ++k) {
        const int count = static_cast<int>(open.size());
        const int pick = std::clamp(random(count), 0, count - 1);
        const int position = open[static_cast<size_t>(pick)];
        values.push_back(candidates[position]);
        const QString key = keys.at(position);
        std::erase_if(open, [&](int i) { return keys.at(i) == key; });
    }
    return values;
}

QStringList WithoutExcluded(QStringList candidates, const QStringList& excluded)
{
    for (const QString& name : excluded) {
        const auto found = std::find_if(candidates.begin(), candidates.end(), [&](const QString& candidate) {
            return candidate.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found != candidates.end())
            candidates.erase(found);
    }
    return candidates;
}
