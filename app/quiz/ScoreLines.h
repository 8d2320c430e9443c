#pragma once
// Lines of "score.dat": "name=score", one entry per line, best first.

#include <QString>

struct TScoreEntry {
    QString Name;
    QString ScoreText; // as read or written; a number only when the program wrote it
    bool operator==(const TScoreEntry&) const = default;
};

// The order of every sort: -1 when a has the higher score, 1 when the
// lower, 0 when equal. A score text that is not a whole number ranks below
// every number (and equal to any other such text).
int CompareScores(const TScoreEntry& a, const TScoreEntry& b);

// Split at the last "=", so a name holding "=" survives; a line without
// "=" is a score with an empty name.
TScoreEntry ScoreEntryOfLine(const QString& line);
QString ScoreLineOfEntry(const TScoreEntry& entry);
