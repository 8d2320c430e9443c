#pragma once
// The draw of a test: distinct values picked at random from candidates.

#include "core/Exceptions.h"
#include "quiz/QuizCandidates.h"

#include <QStringList>
#include <functional>

// Too few distinct candidates for a test: "No values to generate test".
class ENoValues : public Exception {
public:
    using Exception::Exception;
};

// The program's random source.
TRandomIndex SystemRandomIndex();

// n values of candidates, each distinct from the others ignoring letter
// case, in the order drawn. A candidate held several times is that many
// times as likely to be drawn. Raises ENoValues when candidates hold fewer
// than n distinct values; nothing is drawn then.
QStringList DrawDistinctValues(const QStringList& candidates, int n, const TRandomIndex& random);

// The candidates of a level without its excluded targets: each excluded
// name removes the first candidate equal to it ignoring case, one copy per
// entry, so further copies stay.
QStringList WithoutExcluded(QStringList candidates, const QStringList& excluded);
