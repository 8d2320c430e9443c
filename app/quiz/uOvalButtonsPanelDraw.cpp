#include "quiz/uOvalButtonsPanelDraw.h"

#include <QRandomGenerator>
#include <algorithm>
#include <vector>

TRandomIndex SystemRandomIndex()
{
    return [](int count) { return static_cast<int>(QRandomGenerator::global()->bounded(count)); };
}

QStringList DrawDistinctValues(const QStringList& candidates, int n, const TRandomIndex& random)
{
    return TQuizCandidates(candidates).Draw(n, random);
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
