/*
 * Checks how quiz answers are drawn and filtered. DrawDistinctValues takes values that differ
 * ignoring case, asking a scripted or system random source for a position among the entries not
 * yet drawn. It throws ENoValues before asking anything when too few distinct values exist.
 * WithoutExcluded and TQuizCandidates::Exclude remove one matching copy per excluded name.
 * TQuizCandidates built from a file's lines, or read from the file alone, must give the same
 * names, weights and draws.
 */
#include "PanelTestSupport.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "core/TextFile.h"

#include <QTemporaryDir>

#include <QRandomGenerator>
#include <algorithm>

namespace {

// picks are the positions the source hands back in turn; counts are the bounds it was asked with,
// one per draw.
struct DrawCase {
    const char* name;
    QStringList candidates;
    int n;
    std::deque<int> picks;
    QStringList drawn;
    std::vector<int> counts; // what the source was asked
};

class Draw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(Draw, DistinctValuesIgnoringCase)
{
    // The test checks the drawn list, every bound asked, and that all scripted picks were used up.
    const DrawCase c = GetParam();
    ScriptedRandom random{c.picks, {}};
    EXPECT_EQ(DrawDistinctValues(c.candidates, c.n, random.Source()), c.drawn);
    EXPECT_EQ(random.counts, c.counts);
    EXPECT_TRUE(random.picks.empty());
}

// The bound counts every remaining entry, copies too. In CopiesLast, pick 4 of 5 is Congo. The
// four Nile spellings remain, so the next bound is 4, and pick 1 gives "NILE". In RomeFirst,
// drawing Rome leaves Paris and paris, a bound of 2.
INSTANTIATE_TEST_SUITE_P(
    Game, Draw,
    ::testing::Values(
        // Picks are positions among the candidates not drawn yet.
        DrawCase{"InOrder", {"Oslo", "Rome", "Bern", "Kyiv"}, 4, {0, 0, 0, 0}, {"Oslo", "Rome", "Bern", "Kyiv"}, {4, 3, 2, 1}},
        DrawCase{"Backwards", {"Oslo", "Rome", "Bern", "Kyiv"}, 3, {3, 2, 1}, {"Kyiv", "Bern", "Rome"}, {4, 3, 2}},
        // Paris and paris are one value: the other form is never drawn too.
        DrawCase{"FirstForm", {"Paris", "paris", "Rome"}, 2, {0, 0}, {"Paris", "Rome"}, {3, 1}},
        DrawCase{"SecondForm", {"Paris", "paris", "Rome"}, 2, {1, 0}, {"paris", "Rome"}, {3, 1}},
        DrawCase{"RomeFirst", {"Paris", "paris", "Rome"}, 2, {2, 1}, {"Rome", "paris"}, {3, 2}},
        // Many copies of one name: more likely, still drawn once.
        DrawCase{"Copies", {"Nile", "NILE", "nile", "Nile", "Congo"}, 2, {3, 0}, {"Nile", "Congo"}, {5, 1}},
        DrawCase{"CopiesLast", {"Nile", "NILE", "nile", "Nile", "Congo"}, 2, {4, 1}, {"Congo", "NILE"}, {5, 4}},
        DrawCase{"CaseOfNonAscii", {"Åland", "ÅLAND", "Öland"}, 2, {1, 0}, {"ÅLAND", "Öland"}, {3, 1}},
        DrawCase{"NothingAsked", {"Oslo"}, 0, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets of candidates with fewer distinct values than n, ignoring case; e.g. {A, a, A, b, B} holds
// only two for n = 3.
struct TooFewCase {
    QStringList candidates;
    int n;
};

class TooFew : public ::testing::TestWithParam<TooFewCase> {};

TEST_P(TooFew, RaisesENoValuesBeforeDrawing)
{
    ScriptedRandom random;
    try {
        DrawDistinctValues(GetParam().candidates, GetParam().n, random.Source());
        FAIL() << "no exception";
    } catch (const ENoValues& e) {
        EXPECT_EQ(e.Message(), "No values to generate test");
    }
    // No bound was asked: the check comes before any draw.
    EXPECT_TRUE(random.counts.empty());
}

INSTANTIATE_TEST_SUITE_P(Game, TooFew,
                         ::testing::Values(TooFewCase{{"Paris", "paris", "Rome"}, 3}, TooFewCase{{}, 1},
                                           TooFewCase{{"A", "a", "A", "b", "B"}, 3},
                                           TooFewCase{{"Oslo", "Rome"}, 50}));

// Drawing all seven from the system source must give each exactly once; sorting makes the order
// irrelevant.
TEST(Draw, SystemSourceStaysInRangeAndDrawsEveryValue)
{
    const QStringList candidates{"a", "b", "c", "d", "e", "f", "g"};
    for (int run = 0; run < 50; ++run) {
        QStringList drawn = DrawDistinctValues(candidates, 7, SystemRandomIndex());
        drawn.sort();
        ASSERT_EQ(drawn, candidates);
    }
}

struct ExclusionCase {
    QStringList candidates;
    QStringList excluded;
    QStringList left;
};

class Exclusions : public ::testing::TestWithParam<ExclusionCase> {};

// The free function and a level's candidate list must agree on every case.
TEST_P(Exclusions, RemoveOneCopyPerEntryIgnoringCase)
{
    EXPECT_EQ(WithoutExcluded(GetParam().candidates, GetParam().excluded), GetParam().left);
    // The same for a level's candidates.
    TQuizCandidates held(GetParam().candidates);
    held.Exclude(GetParam().excluded);
    EXPECT_EQ(held.Names(), GetParam().left);
    EXPECT_EQ(held.Count(), GetParam().left.size());
}

// Each entry removes only the first match: excluding "Rome" from {Rome, Oslo, ROME} keeps ROME,
// and naming it twice removes both.
INSTANTIATE_TEST_SUITE_P(
    Game, Exclusions,
    ::testing::Values(ExclusionCase{{"Oslo", "Rome", "Bern"}, {"rome"}, {"Oslo", "Bern"}},
                      ExclusionCase{{"Rome", "Oslo", "ROME"}, {"Rome"}, {"Oslo", "ROME"}},
                      ExclusionCase{{"Rome", "Oslo", "ROME"}, {"rome", "Rome"}, {"Oslo"}},
                      ExclusionCase{{"Oslo"}, {"Paris"}, {"Oslo"}},
                      ExclusionCase{{"Oslo", "Rome"}, {}, {"Oslo", "Rome"}}));

// Random lists of few names in several spellings, repeated, against the
// rule said plainly: each entry removes the first copy still there.
TEST(Exclusions, AgreeWithRemovingTheFirstCopyForEachEntry)
{
    // The trailing-space and empty spellings differ from every other entry even ignoring case, so
    // they test exact matching apart from case.
    const QStringList spellings{"Rome", "ROME", "rome", "Oslo", "oslo", "Bern", "Kyiv", QStringLiteral("Zürich"),
                                QStringLiteral("ZÜRICH"), "Bern ", ""};
    // A fixed seed makes every run repeat the same 300 lists.
    QRandomGenerator random(7);
    for (int run = 0; run < 300; ++run) {
        QStringList candidates, excluded;
        for (int i = int(random.bounded(12)); i > 0; --i)
            candidates << spellings[int(random.bounded(spellings.size()))];
        for (int i = int(random.bounded(8)); i > 0; --i)
            excluded << spellings[int(random.bounded(spellings.size()))];
        // Reference model: for each excluded name, erase the first remaining candidate equal to it
        // ignoring case.
        QStringList expected = candidates;
        for (const QString& name : excluded) {
            const auto found = std::find_if(expected.begin(), expected.end(), [&](const QString& candidate) {
                return candidate.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (found != expected.end())
                expected.erase(found);
        }
        // On a mismatch, prints both lists joined by "|" so the case can be rebuilt.
        ASSERT_EQ(WithoutExcluded(candidates, excluded), expected) << "candidates " << candidates.join(u'|').toStdString()
                                                                   << ", excluded " << excluded.join(u'|').toStdString();
    }
}

TEST(Exclusions, ExcludedNamesAreNeverDrawnWhileOthersRemain)
{
    // "Bern" removes the first Bern only, so the lowercase "bern" stays a candidate.
    const QStringList candidates = WithoutExcluded({"Oslo", "Rome", "Bern", "Kyiv", "bern"}, {"ROME", "Bern"});
    ASSERT_EQ(candidates, (QStringList{"Oslo", "Kyiv", "bern"}));
    ScriptedRandom random{{0, 0, 0}, {}};
    EXPECT_EQ(DrawDistinctValues(candidates, 3, random.Source()), (QStringList{"Oslo", "Kyiv", "bern"}));
    // The three left are distinct, so asking for four throws before drawing.
    EXPECT_THROW(DrawDistinctValues(candidates, 4, random.Source()), ENoValues);
}

// A file's equal lines are one candidate standing for all of them: it
// counts and weighs as many, sits at its first line, and an exclusion takes
// one of them. A line without a name adds none.
TEST(Candidates, EqualLinesOfAFileAreOneCandidateWeighedByTheirNumber)
{
    // Three equal Nile lines become one candidate of weight three; the "no name" line adds
    // nothing, so Count is 4.
    TQuizCandidates candidates;
    candidates.AppendNamesOf(std::make_shared<const DistinctLines>(
        DecodeDistinctLines("m.bmp/Nile=-1;1,1;2,2;\r\nm.bmp/Congo=-1;1,1;2,2;\r\nm.bmp/Nile=-1;1,1;2,2;\r\n"
                            "no name\r\nm.bmp/Nile=-1;1,1;2,2;\r\n")));
    EXPECT_EQ(candidates.Count(), 4);
    EXPECT_EQ(candidates.Names(), (QStringList{"Nile", "Nile", "Nile", "Congo"}));
    // Places 0 to 2 are Nile, 3 is Congo.
    ScriptedRandom first{{2, 0}, {}};
    EXPECT_EQ(candidates.Draw(2, first.Source()), (QStringList{"Nile", "Congo"}));
    EXPECT_EQ(first.counts, (std::vector<int>{4, 1}));
    // Pick 3 is Congo; the three Nile places remain, bound 3, and pick 2 gives Nile.
    ScriptedRandom last{{3, 2}, {}};
    EXPECT_EQ(candidates.Draw(2, last.Source()), (QStringList{"Congo", "Nile"}));
    EXPECT_EQ(last.counts, (std::vector<int>{4, 3}));
    // Two exclusions take two of the three Nile lines, leaving one.
    candidates.Exclude({"NILE", "nile"});
    EXPECT_EQ(candidates.Names(), (QStringList{"Nile", "Congo"}));
    candidates.Exclude({"congo"});
    EXPECT_EQ(candidates.Names(), QStringList{"Nile"});
    // One distinct name cannot fill two draws.
    EXPECT_THROW(candidates.Draw(2, SystemRandomIndex()), ENoValues);
}

// A file no window holds gives its names alone, read from its bytes: the
// same candidates, in the same places and weighed the same, as its reading
// gives, whatever the file's encoding.
TEST(Candidates, AFileReadForItsNamesAloneGivesWhatItsReadingGives)
{
    // Writes the file once in each encoding; both must yield the name checked below.
    QTemporaryDir dir;
    const QByteArray utf8 = "m.bmp/Nile=-1;1,1;2,2;\r\nm.bmp/Congo=-1;1,1;2,2;\r\nm.bmp/Nile=-1;1,1;2,2;\r\n"
                            "no name\r\nm.bmp/nile=-1;5,5;6,6;\r\n=-1;1,1;\r\nm.bmp/Nile=-1;1,1;2,2;\r\n"
                            "m.bmp/\xc3\x85land=-1;1,1;2,2;";
    const QByteArray ansi = "m.bmp/\xc5land=-1;1,1;2,2;\r\nm.bmp/Nile=-1;1,1;2,2;\r\n";
    for (const QByteArray& bytes : {utf8, ansi}) {
        const QString file = dir.filePath("f.hsf");
        WriteBytes(file, bytes);
        TQuizCandidates shared;
        shared.AppendNamesOf(std::make_shared<const DistinctLines>(ReadDistinctLines(file)));
        TQuizCandidates alone;
        alone.AppendNamesOfFile(file);
        EXPECT_EQ(alone.Count(), shared.Count());
        EXPECT_EQ(alone.Names(), shared.Names());
        EXPECT_TRUE(alone.Names().contains(QString::fromUtf8("\xc3\x85land")));
        // Starts a draw from every place, then takes place 0, comparing both the draws and the
        // bounds asked.
        for (int first = 0; first < alone.Count(); ++first) {
            ScriptedRandom a{{first, 0}, {}};
            ScriptedRandom b{{first, 0}, {}};
            EXPECT_EQ(alone.Draw(2, a.Source()), shared.Draw(2, b.Source())) << first;
            EXPECT_EQ(a.counts, b.counts);
        }
        alone.Exclude({"NILE", "congo"});
        shared.Exclude({"NILE", "congo"});
        EXPECT_EQ(alone.Names(), shared.Names());
    }
    EXPECT_EQ(TQuizCandidates().Names(), QStringList{});
    TQuizCandidates none;
    // A missing file throws EFOpenError; passing 4 as the second argument makes it throw
    // EFileTooLarge; neither adds a candidate.
    EXPECT_THROW(none.AppendNamesOfFile(dir.filePath("none.hsf")), EFOpenError);
    EXPECT_THROW(none.AppendNamesOfFile(dir.filePath("f.hsf"), 4), EFileTooLarge);
    EXPECT_EQ(none.Count(), 0);
}

} // namespace
