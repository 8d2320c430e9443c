#pragma once
// "score.dat" of the program folder, which every copy of the program
// running there shares: read at start, and saved by merging what one copy
// added into the file as it is at that moment, so a copy never writes over
// the scores another one saved.

#include "quiz/ScoreLines.h"
#include "core/TextFile.h"

#include <QString>
#include <vector>

struct TScoreFile {
    std::vector<TScoreEntry> Entries;
    TextEncoding Encoding = TextEncoding::Utf8;
};

// The file's lines as entries, in file order and without limit. Throws
// EFOpenError when the file cannot be read (a missing file too).
TScoreFile ReadScoreFile(const QString& fileName);

// Best first; tied entries keep their order.
void SortScoreEntries(std::vector<TScoreEntry>& entries);
// Appends entry and sorts; when the list then holds more than maxScores
// entries, its last one goes (one, never more).
void AddScoreEntry(std::vector<TScoreEntry>& entries, TScoreEntry entry, int maxScores);

// Under a lock on the file's folder (taken by every copy that saves):
// reads the file as it is now (a missing one as empty), adds each of added
// by AddScoreEntry, sorts the result when sorted, and writes it unless the
// file holds it already. A new file takes newFileEncoding. Returns what
// the file holds afterwards. Throws EFCreateError when the lock cannot be
// taken or the file cannot be written, and EFOpenError when the file is
// there but cannot be read; the file is then as it was.
TScoreFile SaveScoreFile(const QString& fileName, const std::vector<TScoreEntry>& added, bool sorted,
                         int maxScores, TextEncoding newFileEncoding);
