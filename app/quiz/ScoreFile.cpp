#include "quiz/ScoreFile.h"

#include "core/Exceptions.h"
#include "core/FolderLock.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// A copy holds the lock only while it reads and writes a small file.
constexpr int kLockTimeoutMs = 10000;

} // namespace

TScoreFile ReadScoreFile(const QString& fileName)
{
    const TextLines file = ReadTextLines(fileName);
    TScoreFile scores;
    scores.Encoding = file.Encoding;
    scores.Entries.reserve(static_cast<std::size_t>(file.Lines.size()));
    for (const QString& line : file.Lines)
        scores.Entries.push_back(ScoreEntryOfLine(line));
    return scores;
}

void SortScoreEntries(std::vector<TScoreEntry>& entries)
{
    // Stable: tied entries keep their order, so a new score that ties the
    // lowest of a full list is the one dropped.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TScoreEntry& a, const TScoreEntry& b) { return CompareScores(a, b) < 0; });
}

void AddScoreEntry(std::vector<TScoreEntry>& entries, TScoreEntry entry, int maxScores)
{
    entries.push_back(std::move(entry));
    SortScoreEntries(entries);
    if (static_cast<int>(entries.size()) > maxScores)
        entries.pop_back();
}

TScoreFile SaveScoreFile(const QString& fileName, const std::vector<TScoreEntry>& added, bool sorted,
                         int maxScores, TextEncoding newFileEncoding)
{
    const FolderLock lock(QFileInfo(fileName).absolutePath(), kLockTimeoutMs);
    if (!lock.Locked())
        throw EFCreateError(QStringLiteral("Cannot create file %1: %2").arg(fileName, lock.Error()));
    TScoreFile scores;
    scores.Encoding = newFileEncoding;
    try {
        scores = ReadScoreFile(fileName);
    } catch (const EFOpenError&) {
        // No list yet; but one that is there and cannot be read is not
        // written over.
        if (QFileInfo(fileName).exists())
            throw;
    }
    for (const TScoreEntry& entry : added)
        AddScoreEntry(scores.Entries, entry, maxScores);
    if (sorted)
        SortScoreEntries(scores.Entries);
    QStringList lines;
    for (const TScoreEntry& entry : scores.Entries)
        lines.push_back(ScoreLineOfEntry(entry));
    // An unchanged list leaves the file alone: OK in the window after
    // looking at it never fails for want of disk space.
    UpdateTextLines(fileName, lines, scores.Encoding);
    return scores;
}
