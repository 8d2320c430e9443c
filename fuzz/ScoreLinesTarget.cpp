// The lines of "score.dat", which sits in the program folder for anyone to
// edit. Every line gives an entry that is written back as a line giving
// the same entry (a line holding "=" comes back as it was), and the
// comparison of scores sorts any mix of numbers and other text.

#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "quiz/ScoreLines.h"
#include "core/TextFile.h"

#include <algorithm>
#include <vector>

int FuzzScoreLines(const std::uint8_t* data, std::size_t size)
{
    const TextLines file = DecodeTextLines(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    std::vector<TScoreEntry> entries;
    for (const QString& line : file.Lines) {
        const TScoreEntry entry = ScoreEntryOfLine(line);
        FUZZ_CHECK(!entry.ScoreText.contains(u'='));
        const QString written = ScoreLineOfEntry(entry);
        FUZZ_CHECK(ScoreEntryOfLine(written) == entry);
        FUZZ_CHECK(written == line || !line.contains(u'='));
        entries.push_back(entry);
    }

    // An order: never a < a, a < b exactly when b > a, and sorting gives a
    // list where no later entry beats an earlier one.
    for (const TScoreEntry& entry : entries)
        FUZZ_CHECK(CompareScores(entry, entry) == 0);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TScoreEntry& a, const TScoreEntry& b) { return CompareScores(a, b) < 0; });
    constexpr std::size_t kPairsUpTo = 200; // all pairs of a long file would be slow
    const std::size_t n = std::min(entries.size(), kPairsUpTo);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            FUZZ_CHECK(CompareScores(entries[i], entries[j]) <= 0);
            FUZZ_CHECK(CompareScores(entries[j], entries[i]) == -CompareScores(entries[i], entries[j]));
        }
    }
    return 0;
}
