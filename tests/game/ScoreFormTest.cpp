/*
 * Checks the high-score list kept in score.dat. A TScoreForm built on a folder reads the file when
 * constructed, and AddScore enters positive scores best first, trimming beyond thirty. SaveScores
 * rereads the file, merges in the entries this form added since its last save, and writes lines
 * "name=score", each ending in CRLF. The fixture gives each test a fresh temporary folder, plus
 * helpers that write numbered lines and read back the tree view's rows. SaveScoreFile and
 * CompareScores are also called directly. Further tests cover two running copies sharing the file
 * through a folder lock, ANSI files, the window's layout, and the OK button, which saves and
 * hides, or shows the error through fake dialogs and stays open.
 */
#include "FakeDialogs.h"
#include "FileSizeLimit.h"
#include "OtherUser.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "core/Exceptions.h"
#include "core/FolderLock.h"
#include "quiz/uScoreForm.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QTreeWidget>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

// Found by argument-dependent lookup, so it lives beside TScoreEntry.
void PrintTo(const TScoreEntry& e, std::ostream* os)
{
    *os << e.Name.toStdString() << '=' << e.ScoreText.toStdString();
}

namespace {

// Each test gets its own QTemporaryDir, removed with the fixture, so score.dat is absent unless
// the test writes it.
class Scores : public ::testing::Test {
protected:
    // The form is given the folder with its trailing separator; MissingFileIsAnEmptyList expects
    // FileName() to be exactly this folder plus score.dat.
    QString Folder() const { return dir.path() + "/"; }
    QString File() const { return dir.filePath("score.dat"); }
    std::unique_ptr<TScoreForm> Make() { return std::make_unique<TScoreForm>(Folder()); }
    // n lines "p<i>=<first - i * step>".
    static QByteArray Lines(int n, int first, int step)
    {
        QByteArray bytes;
        // For example, Lines(3, 1000, 10) gives "p0=1000\r\np1=990\r\np2=980\r\n", and Lines(30,
        // 1000, 10) runs down to p29=710.
        for (int i = 0; i < n; ++i)
            bytes += "p" + QByteArray::number(i) + "=" + QByteArray::number(first - i * step) + "\r\n";
        return bytes;
    }
    // Joins each top-level row's player and score columns with "|" in view order, so checks see
    // what the window shows and not only Entries().
    static QStringList Rows(const TScoreForm& form)
    {
        QStringList rows;
        for (int i = 0; i < form.ListView1->topLevelItemCount(); ++i)
            rows.push_back(form.ListView1->topLevelItem(i)->text(0) + "|" + form.ListView1->topLevelItem(i)->text(1));
        return rows;
    }

    QTemporaryDir dir;
};

TEST_F(Scores, MissingFileIsAnEmptyListAndNothingIsWritten)
{
    // With no file, the list is empty, the limit is 30 and construction creates nothing on disk.
    auto form = Make();
    EXPECT_TRUE(form->Entries().empty());
    EXPECT_EQ(form->MaxScores(), 30);
    EXPECT_EQ(form->FileName(), File());
    EXPECT_FALSE(QFile::exists(File()));
}

TEST_F(Scores, EmptyFileIsAnEmptyListAndAnEmptyListWritesAnEmptyFile)
{
    WriteBytes(File(), "");
    auto form = Make();
    EXPECT_TRUE(form->Entries().empty());
    // A score of 0 is not entered (see the next test), so the save writes the empty list and
    // leaves an empty file.
    form->AddScore("anna", 0);
    form->SaveScores();
    EXPECT_EQ(ReadBytes(File()), "");
}

TEST_F(Scores, AddedScoresAreWrittenBestFirstWithCrLf)
{
    auto form = Make();
    // Only positive scores are entered: 0 and -40 appear neither in the file nor in the rows,
    // while the repeated name "default" stays as two entries.
    form->AddScore("default", 1234);
    form->AddScore("anna", 0);
    form->AddScore("bob", -40);
    form->AddScore("carl", 5000);
    form->AddScore("default", 7);
    form->SaveScores();
    EXPECT_EQ(ReadBytes(File()), "carl=5000\r\ndefault=1234\r\ndefault=7\r\n");
    EXPECT_EQ(Rows(*form), (QStringList{"carl|5000", "default|1234", "default|7"}));
}

TEST_F(Scores, LinesAreReadInFileOrderAndSortedWhenAScoreIsAdded)
{
    // CRLF, a bare LF and a final bare CR all end a line, and reading alone does not sort.
    WriteBytes(File(), "low=3\r\nhigh=90\nmid=40\r");
    auto form = Make();
    EXPECT_EQ(form->Entries(), (std::vector<TScoreEntry>{{"low", "3"}, {"high", "90"}, {"mid", "40"}}));
    form->AddScore("new", 40); // ties keep their order: the new one after mid
    form->SaveScores();
    EXPECT_EQ(ReadBytes(File()), "high=90\r\nmid=40\r\nnew=40\r\nlow=3\r\n");
}

// One row of the table: lines in the file (1000 counting down by 10), the score added, the size
// expected afterwards, and whether "new" survived.
struct TrimCase {
    const char* name;
    int lines;
    int added;
    int kept;               // entries afterwards
    bool addedKept;
};

class Trimming : public Scores, public ::testing::WithParamInterface<TrimCase> {};

// Adding to a list already at or above thirty drops one entry, the lowest after sorting, so a
// forty-line file stays at forty instead of shrinking to thirty.
TEST_P(Trimming, AtMostOneEntryGoesBeyondThirty)
{
    const TrimCase c = GetParam();
    WriteBytes(File(), Lines(c.lines, 1000, 10)); // 1000, 990, ...
    auto form = Make();
    ASSERT_EQ(int(form->Entries().size()), c.lines);
    form->AddScore("new", c.added);
    EXPECT_EQ(int(form->Entries().size()), c.kept);
    const bool kept = std::any_of(form->Entries().begin(), form->Entries().end(),
                                  [](const TScoreEntry& e) { return e.Name == "new"; });
    EXPECT_EQ(kept, c.addedKept);
    form->SaveScores();
    EXPECT_EQ(ReadBytes(File()).count("\r\n"), c.kept);
}

// With 30 lines the lowest is p29=710. Adding 710 ties it, and because the new entry sorts after
// the tie, it is the one dropped. Adding 995 instead pushes out p29.
INSTANTIATE_TEST_SUITE_P(Game, Trimming,
                         ::testing::Values(TrimCase{"Below", 29, 1, 30, true},
                                           TrimCase{"FullHigher", 30, 995, 30, true},
                                           TrimCase{"FullLower", 30, 1, 30, false},
                                           TrimCase{"FullTiesTheLowest", 30, 710, 30, false},
                                           TrimCase{"FortyKeepForty", 40, 5000, 40, true},
                                           TrimCase{"FortyLower", 40, 1, 40, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scores, FullListDropsTheLowestForAHigherScore)
{
    WriteBytes(File(), Lines(30, 1000, 10));
    auto form = Make();
    form->AddScore("new", 995);
    // 995 sorts between p0=1000 and p1=990; p29=710 is gone, which leaves p28=720 last.
    EXPECT_EQ(form->Entries()[1], (TScoreEntry{"new", "995"}));
    EXPECT_EQ(form->Entries().back(), (TScoreEntry{"p28", "720"}));
}

struct LineCase {
    const char* name;
    QByteArray line;
    QString playerName;
    QString scoreText;
};

class LineSplit : public Scores, public ::testing::WithParamInterface<LineCase> {};

// A line without '=' becomes an entry with an empty name, which is saved back with a leading '='.
TEST_P(LineSplit, AtTheLastEquals)
{
    const LineCase c = GetParam();
    WriteBytes(File(), c.line + "\r\n");
    auto form = Make();
    ASSERT_EQ(form->Entries().size(), 1u);
    EXPECT_EQ(form->Entries()[0], (TScoreEntry{c.playerName, c.scoreText}));
    form->SaveScores(); // round trip
    // Lines holding '=' come back byte for byte, including the non-numeric and space-padded
    // scores. "lonely" returns as "=lonely" and the empty line as "=".
    EXPECT_EQ(ReadBytes(File()), (c.line.contains('=') ? c.line : "=" + c.line) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Game, LineSplit,
                         ::testing::Values(LineCase{"Plain", "default=1234", "default", "1234"},
                                           LineCase{"NameWithEquals", "a=b=12", "a=b", "12"},
                                           LineCase{"EmptyName", "=7", "", "7"},
                                           LineCase{"NoEquals", "lonely", "", "lonely"},
                                           LineCase{"EmptyLine", "", "", ""},
                                           LineCase{"NotANumber", "x=abc", "x", "abc"},
                                           LineCase{"Spaces", "Jean Luc= 42", "Jean Luc", " 42"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scores, NamesWithEqualsAndEmptyNamesComeBackWhole)
{
    auto form = Make();
    // Splitting at the last '=' keeps "x=y" whole, because an integer score written by AddScore
    // holds no '='.
    form->AddScore("x=y", 50);
    form->AddScore("", 20);
    form->SaveScores();
    EXPECT_EQ(ReadBytes(File()), "x=y=50\r\n=20\r\n");
    auto again = Make();
    EXPECT_EQ(again->Entries(), (std::vector<TScoreEntry>{{"x=y", "50"}, {"", "20"}}));
}

// Two copies of the program share "score.dat": a save reads the file
// again and puts this copy's new entries in, so no copy's scores are lost,
// whatever the other read at its start.
TEST_F(Scores, TwoCopiesKeepEachOthersScores)
{
    WriteBytes(File(), "old=10\r\n");
    // Both forms read "old=10" before either saves.
    auto a = Make();
    auto b = Make();
    a->AddScore("anna", 32);
    a->SaveScores();
    b->AddScore("bob", 0); // a game over at 0 points still saves
    b->SaveScores();
    // bob's 0 is not entered, yet b's save still rereads the file, so b's rows now include anna.
    EXPECT_EQ(ReadBytes(File()), "anna=32\r\nold=10\r\n");
    EXPECT_EQ(Rows(*b), (QStringList{"anna|32", "old|10"}));

    b->AddScore("bob", 20);
    a->AddScore("anna", 5);
    // Each save adds only the entries that copy has not saved before, so a's save writes anna=5
    // without repeating anna=32.
    b->SaveScores();
    a->SaveScores();
    EXPECT_EQ(ReadBytes(File()), "anna=32\r\nbob=20\r\nold=10\r\nanna=5\r\n");
    EXPECT_EQ(Rows(*a), (QStringList{"anna|32", "bob|20", "old|10", "anna|5"})) << "the file's after the save";

    // The thirty-entry rule applies to the file as it is at the save.
    WriteBytes(File(), Lines(30, 1000, 10)); // written by a third copy
    a->AddScore("low", 1);
    b->AddScore("high", 995);
    // a's low=1 would be the 31st and lowest entry, so it is dropped. b then rereads a's file,
    // puts high=995 second and pushes out p29=710.
    a->SaveScores();
    b->SaveScores();
    const QByteArray file = ReadBytes(File());
    EXPECT_EQ(file.count("\r\n"), 30);
    EXPECT_TRUE(file.startsWith("p0=1000\r\nhigh=995\r\n"));
    EXPECT_FALSE(file.contains("low="));
    EXPECT_FALSE(file.contains("p29="));
}

// While another copy saves, a save waits for it, then reads the file as
// that copy left it.
TEST_F(Scores, ASaveWaitsWhileAnotherCopyHoldsTheFolder)
{
    WriteBytes(File(), "old=10\r\n");
    // Holds the folder lock as another copy would, before the saver starts.
    auto other = std::make_unique<FolderLock>(dir.path(), 0);
    ASSERT_TRUE(other->Locked());
    std::atomic<bool> saved = false;
    // Joined before the test ends.
    std::thread saver([file = File(), &saved] {
        try {
            SaveScoreFile(file, {{"anna", "32"}}, true, 30, TextEncoding::Utf8);
            saved = true;
        } catch (const Exception&) {
        }
    });
    // After 300 ms the save must still be waiting on the lock.
    QThread::msleep(300);
    EXPECT_FALSE(saved);
    WriteBytes(File(), "old=10\r\nbob=20\r\n"); // the other copy's save
    // Releasing the lock lets the waiting save read the file, now holding bob, and merge anna in
    // best first.
    other.reset();
    saver.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(ReadBytes(File()), "anna=32\r\nbob=20\r\nold=10\r\n");
}

// A shared install: score.dat may be written by anyone, the program folder
// only by its owner. The scores are written into the file in place.
TEST_F(Scores, AScoreFileThatMayBeWrittenInAFolderThatMayNotIsSaved)
{
    WriteBytes(File(), "old=10\r\n");
    // Only the file is writable by the other user, not its folder, so the save can succeed only by
    // writing into the existing file.
    ASSERT_TRUE(MakeWritableByAnyone(File()));
    ASSERT_TRUE(MakeFolderReadOnlyForOtherUser(dir.path()));
    QString error;
    ASSERT_TRUE(RunAsOtherUser([&] {
        try {
            SaveScoreFile(File(), {{"anna", "32"}}, true, 30, TextEncoding::Utf8);
        } catch (const Exception& e) {
            error = e.Message();
        }
    }));
    MakeFolderWritableAgain(dir.path());
    // An empty message means no Exception reached the catch.
    EXPECT_EQ(error, "");
    EXPECT_EQ(ReadBytes(File()), "anna=32\r\nold=10\r\n");
}

struct CompareCase {
    QString a;
    QString b;
    int result;
};

class Comparison : public ::testing::TestWithParam<CompareCase> {};

// A negative result means the first entry ranks above the second; checking both orders requires
// the result to flip sign.
TEST_P(Comparison, HigherFirstAndTextBelowNumbers)
{
    const CompareCase c = GetParam();
    EXPECT_EQ(CompareScores({"a", c.a}, {"b", c.b}), c.result);
    EXPECT_EQ(CompareScores({"b", c.b}, {"a", c.a}), -c.result);
}

// Numbers rank higher first. Text, including an empty score, ranks below every number, even the
// most negative int, and two texts compare equal. "99999999999", which is beyond int, ranks below
// 1.
INSTANTIATE_TEST_SUITE_P(Game, Comparison,
                         ::testing::Values(CompareCase{"10", "9", -1}, CompareCase{"9", "10", 1},
                                           CompareCase{"7", "7", 0}, CompareCase{"-5", "0", 1},
                                           CompareCase{"abc", "1", 1}, CompareCase{"abc", "-2147483648", 1},
                                           CompareCase{"abc", "", 0}, CompareCase{"$10", "15", -1},
                                           CompareCase{"99999999999", "1", 1}));

TEST_F(Scores, ScoresThatAreNotNumbersSortLowestInsteadOfFailing)
{
    // The texts follow the numbers in their file order, and z=-3 from the file stays even though
    // AddScore would not enter it.
    WriteBytes(File(), "x=abc\r\ny=5\r\nlonely\r\nz=-3\r\n");
    auto form = Make();
    EXPECT_NO_THROW(form->AddScore("new", 6));
    form->SaveScores();
    EXPECT_EQ(ReadBytes(File()), "new=6\r\ny=5\r\nz=-3\r\nx=abc\r\n=lonely\r\n");
}

TEST_F(Scores, OldAnsiFilesStayAnsi)
{
    // \xEB on its own is not valid UTF-8, so the file is read as a single-byte encoding, and the
    // save writes the new name in that encoding too.
    WriteBytes(File(), "Zo\xEB=10\r\n");
    auto form = Make();
    EXPECT_EQ(form->Entries()[0].Name, QString::fromUtf8("Zoë"));
    form->AddScore(QString::fromUtf8("Renée"), 20);
    form->SaveScores();
    EXPECT_EQ(ReadBytes(File()), "Ren\xE9" "e=20\r\nZo\xEB=10\r\n");
}

TEST_F(Scores, AFileThatCannotBeWrittenFailsAndKeepsTheEntries)
{
    // The folder "missing/" does not exist, so score.dat cannot be created there.
    TScoreForm form(dir.filePath("missing/"));
    form.AddScore("anna", 10);
    EXPECT_THROW(form.SaveScores(), EFCreateError);
    // A failed save keeps the entry in the form for a later attempt.
    EXPECT_EQ(form.Entries().size(), 1u);
}

TEST_F(Scores, TheWindowShowsPlayersAndScoresBestFirst)
{
    WriteBytes(File(), "low=3\r\nhigh=90\r\n");
    auto form = Make();
    EXPECT_EQ(form->windowTitle(), "High Scores");
    EXPECT_EQ(form->size(), QSize(306, 458));
    EXPECT_EQ(form->BestLabel->text(), "THE BEST");
    EXPECT_EQ(form->BestLabel->pos(), QPoint(80, 8));
    EXPECT_EQ(form->ListView1->geometry(), QRect(0, 56, 305, 329));
    EXPECT_EQ(form->ListView1->headerItem()->text(0), "Player");
    EXPECT_EQ(form->ListView1->headerItem()->text(1), "Score");
    EXPECT_EQ(form->ListView1->columnWidth(0), 150);
    EXPECT_EQ(form->ListView1->columnWidth(1), 150);
    EXPECT_EQ(form->OkButton->text(), "OK");
    EXPECT_EQ(form->OkButton->geometry(), QRect(96, 400, 105, 33));
    EXPECT_EQ(Rows(*form), (QStringList{"low|3", "high|90"})); // as read

    form->show(); // showing sorts
    EXPECT_EQ(Rows(*form), (QStringList{"high|90", "low|3"}));
    EXPECT_EQ(form->Entries()[0], (TScoreEntry{"high", "90"}));
    EXPECT_EQ(ReadBytes(File()), "low=3\r\nhigh=90\r\n"); // showing writes nothing
}

TEST_F(Scores, OkSavesAndHides)
{
    WriteBytes(File(), "low=3\r\nhigh=90\r\n");
    auto form = Make();
    form->show();
    QTest::mouseClick(form->OkButton, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    // OK writes the list in the order that showing gave it.
    EXPECT_EQ(ReadBytes(File()), "high=90\r\nlow=3\r\n");
}

// View > Scores > OK on a full disk: a list that did not
// change is not written, so there is nothing to fail; a list that did
// change fails, says why, and leaves the file whole.
TEST_F(Scores, OkOnAFullDiskWritesNothingUnchangedAndLosesNothing)
{
    FakeDialogs dialogs;
    const QByteArray old = "high=90\r\nlow=3\r\n";
    WriteBytes(File(), old);
    auto form = Make();
    {
        // While full is in scope no byte can be written. The first OK finds the list unchanged, so
        // it must write nothing and raise no dialog.
        const FileSizeLimit full(0);
        form->show();
        QTest::mouseClick(form->OkButton, Qt::LeftButton);
        EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join(' ').toStdString();
        EXPECT_FALSE(form->isVisible());

        form->AddScore("new", 50);
        form->show();
        // The list has now changed, so this OK attempts the save, which fails.
        QTest::mouseClick(form->OkButton, Qt::LeftButton);
    }
    EXPECT_EQ(dialogs.Errors, QStringList{"Cannot create file " + File() + ": File too large"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ReadBytes(File()), old);
    // Once the limit is gone, the entry that was kept saves on the next try.
    form->SaveScores();
    EXPECT_EQ(ReadBytes(File()), "high=90\r\nnew=50\r\nlow=3\r\n");
}

TEST_F(Scores, OkThatCannotWriteShowsTheErrorAndStaysOpen)
{
    FakeDialogs dialogs;
    TScoreForm form(dir.filePath("missing/"));
    form.show();
    QTest::mouseClick(form.OkButton, Qt::LeftButton);
    // The error reaches the user through a dialog rather than escaping the click.
    EXPECT_EQ(dialogs.Errors, QStringList{"Cannot create file " + dir.filePath("missing/score.dat") + ": No such file or directory"});
    EXPECT_TRUE(form.isVisible());
}

} // namespace
