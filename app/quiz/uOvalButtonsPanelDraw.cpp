/*
 * Thin wrappers around TQuizCandidates: a random index source backed by Qt's global generator, a
 * draw of distinct values, and removal of excluded names.
 */
#include "quiz/uOvalButtonsPanelDraw.h"

#include <QRandomGenerator>
#include <algorithm>
#include <vector>

TRandomIndex SystemRandomIndex()
{
    // bounded(count) yields 0 to count-1, so count must be above 0.
    return [](int count) { return static_cast<int>(QRandomGenerator::global()->bounded(count)); };
}

QStringList DrawDistinctValues(const QStringList& candidates, int n, const TRandomIndex& random)
{
    return TQuizCandidates(candidates).Draw(n, random);
}

QStringList WithoutExcluded(QStringList candidates, const QStringList& excluded)
{
    TQuizCandidates held(candidates);
    held.Exclude(excluded);
    return held.Names();
}
