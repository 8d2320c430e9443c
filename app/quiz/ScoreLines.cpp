/*
 * Parses, formats and ranks score lines, and CompareScores parses both score texts on every call.
 */
#include "quiz/ScoreLines.h"

#include "core/Convert.h"

#include <optional>

int CompareScores(const TScoreEntry& a, const TScoreEntry& b)
{
    const std::optional<qint32> x = TryStrToInt(a.ScoreText);
    const std::optional<qint32> y = TryStrToInt(b.ScoreText);
    // nullopt orders below every value.
    if (x == y)
        return 0;
    // An empty optional compares below any number, so "abc" against "5" gives 1 and "abc" sorts
    // after.
    return x < y ? 1 : -1;
}

TScoreEntry ScoreEntryOfLine(const QString& line)
{
    const qsizetype at = line.lastIndexOf(QLatin1Char('='));
    if (at < 0)
        return {QString(), line};
    // "a=b=7" gives name "a=b" and score "7".
    return {line.left(at), line.mid(at + 1)};
}

QString ScoreLineOfEntry(const TScoreEntry& entry)
{
    return entry.Name + QLatin1Char('=') + entry.ScoreText;
}
