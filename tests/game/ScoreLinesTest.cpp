// The lines of "score.dat" apart from the form that reads and writes them.

#include "QtPrinters.h"
#include "quiz/ScoreLines.h"

#include <gtest/gtest.h>

namespace {

struct ScoreLineCase {
    QString Line;
    QString Name;
    QString ScoreText;
    QString Written; // the line that the entry is saved as
};

class ScoreLine : public ::testing::TestWithParam<ScoreLineCase> {};

// Reading the written line back must give the same entry, which also holds where Written differs
// from Line.
TEST_P(ScoreLine, SplitsAtTheLastEqualsAndIsWrittenBack)
{
    const ScoreLineCase& c = GetParam();
    const TScoreEntry entry = ScoreEntryOfLine(c.Line);
    EXPECT_EQ(entry.Name, c.Name);
    EXPECT_EQ(entry.ScoreText, c.ScoreText);
    EXPECT_EQ(ScoreLineOfEntry(entry), c.Written);
    EXPECT_TRUE(ScoreEntryOfLine(ScoreLineOfEntry(entry)) == entry);
}

// "==" splits at its second '=' into the name "=" and an empty score. A line with no '=' gains one
// in front when written, so "" is written as "=".
INSTANTIATE_TEST_SUITE_P(Game, ScoreLine,
                         ::testing::Values(ScoreLineCase{"ann=120", "ann", "120", "ann=120"},
                                           ScoreLineCase{"a=b=12", "a=b", "12", "a=b=12"},
                                           ScoreLineCase{"trailing=", "trailing", "", "trailing="},
                                           ScoreLineCase{"=7", "", "7", "=7"},
                                           ScoreLineCase{"==", "=", "", "=="},
                                           ScoreLineCase{"lonely", "", "lonely", "=lonely"},
                                           ScoreLineCase{"", "", "", "="}));

} // namespace
