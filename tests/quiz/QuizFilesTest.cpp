// A new game over a hotspot file from the web: one line repeated millions
// of times takes about the file's bytes to set up, however many names the
// draw weighs.

#include "PeakMemory.h"
#include "QuizFixture.h"
#include "AppForms.h"

namespace {

using QuizFiles = QuizFixture;

TEST_F(QuizFiles, ANewGameOverRepeatedLinesTakesAboutTheFilesBytes)
{
    if (!PeakMemory::Available())
        GTEST_SKIP() << "memory is weighed under the address sanitizer only";
    // Many copies of two names, in a set of six: the draw must still
    // find six names, each weighed by its lines.
    QByteArray bytes = QByteArray("Land.bmp/Lake=-1;250,20;350,80;\r\n"
                                  "Land.bmp/Island=-1;300,200;380,280;\r\n").repeated(1 << 15);
    bytes += "Land.bmp/Continent=-1;0,0;200,150;\r\nLand.bmp/Country=-1;20,20;180,140;\r\n"
             "Land.bmp/City=-1;150,110;170,130;\r\nLand.bmp/Cape=-1;220,220;260,260;\r\n";
    WriteBytes(Path("Land/Land.hsf"), bytes);
    ZarnController->SelectedFiles = QStringList{Path("Land/Land.hsf")};
    ZarnController->ExcludedTargets.clear();
    ZarnController->QPL = 6;
    {
        const PeakMemory peak;
        StartGame();
        EXPECT_LE(peak.Peak(), 10 * size_t(bytes.size()));
    }
    EXPECT_EQ(Panel().PossibleValuesList().size(), (1 << 16) + 4);
    EXPECT_EQ(Buttons().size(), 6);
    EXPECT_TRUE(dialogs.Errors.isEmpty());
}

// A hotspot name of megabytes, shown in the main window as the program
// starts and then played: the window and the level together take at most
// ten bytes for every byte of the file. As text (2 bytes a character) the
// main window holds the line and its list's name, the level the names it
// draws from and the line of the shown map, and a file's bytes are read
// whole; the boxes that answer for the name hold it as part of its line,
// and only the names are decoded for the draw.
TEST_F(QuizFiles, ALongNameShownAndPlayedTakesAtMostTenBytesPerByteOfTheFile)
{
    if (!PeakMemory::Available())
        GTEST_SKIP() << "memory is weighed under the address sanitizer only";
    // Just under 4 MiB, so that the file's bytes fill whole huge pages (as
    // those of a file of 31 MB nearly do).
    const QString longName = QString((1 << 22) - 64, u'N');
    const QByteArray bytes = "Sea.bmp/" + longName.toLatin1() + "=-1;0,0;50,50;\r\n";
    WriteBytes(Path("Sea/Long.hsf"), bytes);
    ZarnController->AllHsfFiles = QStringList{Path("Empty/Ghost.hsf"), Path("Land/Land.hsf"), Path("Land/Secret.hsf"),
                                              Path("Sea/Long.hsf"), Path("Sea/Sea.hsf")};
    ZarnController->SelectedFiles = QStringList{Path("Land/Land.hsf"), Path("Sea/Long.hsf")};
    ZarnController->ExcludedTargets.clear();
    {
        const PeakMemory peak;
        ShowForm(main.get());
        ASSERT_TRUE(main->CurrentPictozone() && main->CurrentPictozone()->IsHotspotIn(longName));
        StartGame();
        EXPECT_LE(peak.Peak(), 10 * size_t(bytes.size()));
    }
    EXPECT_TRUE(Panel().PossibleValuesList().contains(longName));
    ASSERT_NE(quiz->CurrentPictozone(), nullptr);
    EXPECT_EQ(quiz->CurrentPictozone()->PicturesDir(), Path("Sea/"));
    EXPECT_TRUE(quiz->CurrentPictozone()->IsHotspotIn(longName.toLower()));
    EXPECT_FALSE(quiz->CurrentPictozone()->IsHotspotIn(longName.chopped(1)));
    EXPECT_FALSE(quiz->CurrentPictozone()->IsHotspotIn(longName.chopped(1) + u'M'));
    EXPECT_TRUE(dialogs.Errors.isEmpty());
}

// A level over a file of many short names that the main window shows: the
// quiz shares the main window's reading of it (its boxes the lines' texts,
// the candidates their names as parts of them), so the level start holds
// little more than its box's regions and names, well under what the main
// window took to show the file.
TEST_F(QuizFiles, ALevelOverAFileTheMainWindowShowsSharesItsReading)
{
    if (!PeakMemory::Available())
        GTEST_SKIP() << "memory is weighed under the address sanitizer only";
    constexpr int kLines = 20000;
    QByteArray bytes;
    for (int i = 0; i < kLines; ++i) // lines of 48 bytes
        bytes += QString::asprintf("Sea.bmp/Place %010d=-1;%04d,%03d;%04d,%03d;\r\n", i, i % 190, i % 180,
                                   i % 190 + 9, i % 180 + 9)
                     .toLatin1();
    ASSERT_EQ(bytes.size(), 48 * kLines);
    WriteBytes(Path("Sea/Places.hsf"), bytes);
    ZarnController->AllHsfFiles = QStringList{Path("Empty/Ghost.hsf"), Path("Land/Land.hsf"), Path("Land/Secret.hsf"),
                                              Path("Sea/Places.hsf"), Path("Sea/Sea.hsf")};
    ZarnController->SelectedFiles = QStringList{Path("Sea/Places.hsf")};
    ZarnController->ExcludedTargets.clear();
    size_t browse = 0;
    {
        const PeakMemory peak;
        ShowForm(main.get());
        browse = peak.Peak();
    }
    ASSERT_TRUE(main->CurrentPictozone() && main->HotSpotList()->count() == kLines);
    size_t level = 0;
    {
        const PeakMemory peak;
        StartGame();
        level = peak.Peak();
    }
    EXPECT_EQ(Panel().PossibleValuesList().size(), kLines);
    EXPECT_EQ(Buttons().size(), 3);
    ASSERT_NE(quiz->CurrentPictozone(), nullptr);
    const TStringList& shown = main->CurrentPictozone()->Pictozones()->HotspotsDef();
    const TStringList& played = quiz->CurrentPictozone()->Pictozones()->HotspotsDef();
    ASSERT_EQ(played.Count(), kLines);
    ASSERT_EQ(shown.Count(), kLines);
    for (const int i : {0, kLines / 2, kLines - 1}) {
        EXPECT_EQ(played[i], shown[i]);
        EXPECT_EQ(played[i].constData(), shown[i].constData()) << "one text for both windows";
    }
    EXPECT_LE(4 * level, 3 * browse) << "per line: the level start " << level / kLines << " bytes, the main window "
                                     << browse / kLines;
    EXPECT_TRUE(dialogs.Errors.isEmpty());
}

// A level over a selected file that no window shows (its folder has no
// picture): the level holds the file's names, not its lines, and once the
// game is over nothing of it. The lines are 400 bytes, the names 6
// characters: as text the lines would take twice the file's bytes, the
// names (text, list entry, candidate) under a hundred bytes a line.
TEST_F(QuizFiles, AFileNoWindowShowsCostsALevelItsNamesAndNothingAfterTheGame)
{
    if (!PeakMemory::Available())
        GTEST_SKIP() << "memory is weighed under the address sanitizer only";
    // A first game leaves the quiz window's tree and Land map behind, so
    // that what the second one keeps is the file's.
    ZarnController->SelectedFiles = QStringList{Path("Land/Land.hsf"), Path("Empty/Ghost.hsf")};
    StartGame();
    dialogs.Answers = {mrYes};
    quiz->close();
    ASSERT_TRUE(CurrentGame->Ended());

    constexpr int kLines = 20000;
    QByteArray bytes;
    for (int i = 0; i < kLines; ++i) {
        QByteArray line = QString::asprintf("Nowhere.bmp/N%05d=-1;", i).toLatin1();
        while (line.size() < 398)
            line += QString::asprintf("%04d,%04d;", i % 1000, int(line.size())).toLatin1();
        bytes += line.left(398) + "\r\n";
    }
    ASSERT_EQ(bytes.size(), 400 * kLines);
    WriteBytes(Path("Empty/Many.hsf"), bytes);
    ZarnController->AllHsfFiles << Path("Empty/Many.hsf");
    ZarnController->SelectedFiles = QStringList{Path("Land/Land.hsf"), Path("Empty/Many.hsf")};
    ZarnController->ExcludedTargets.clear();
    const PeakMemory peak;
    StartGame();
    const std::ptrdiff_t level = peak.Now();
    EXPECT_EQ(Panel().PossibleValues().Count(), kLines + 6);
    EXPECT_EQ(Buttons().size(), 3);
    // Only the shown map's file is held for others.
    EXPECT_EQ(forms.HotspotReadings.HeldCount(), 1);
    EXPECT_LE(level, std::ptrdiff_t(bytes.size() / 3)) << level / kLines << " bytes a line";

    dialogs.Answers = {mrYes};
    quiz->close();
    ASSERT_TRUE(CurrentGame->Ended());
    const std::ptrdiff_t after = peak.Now();
    EXPECT_EQ(Panel().PossibleValues().Count(), 0);
    // What stays is the second game's own (about 160 KB whatever the file).
    EXPECT_LE(after, std::ptrdiff_t(16 * kLines)) << "after the game, " << after / kLines << " bytes a line";
    EXPECT_TRUE(dialogs.Errors.isEmpty());
}

enum class LevelEnd { Won, Aborted, RevealEnded, ReplacedByANewGame, CannotBeDrawn };

struct LevelEndCase {
    const char* name;
    LevelEnd end;
};

class LevelEnds : public QuizFiles, public ::testing::WithParamInterface<LevelEndCase> {};

// The candidates serve the level's draws only: whichever way the level
// ends, with the game or before the next level, the panel holds none.
TEST_P(LevelEnds, LetTheLevelsCandidatesGo)
{
    if (GetParam().end == LevelEnd::CannotBeDrawn) {
        // 7 candidates pass the count; Continent and Country are left.
        ZarnController->ExcludedTargets = QStringList{"cape", "lake", "island", "ghost", "city"};
        NewGame();
        StartNextLevel();
        ASSERT_EQ(dialogs.Errors, QStringList{"No values to generate test"});
        EXPECT_TRUE(CurrentGame->Ended());
    } else {
        StartGame();
        ASSERT_EQ(Panel().PossibleValues().Count(), 6);
        switch (GetParam().end) {
        case LevelEnd::Won:
            WinLevel();
            timers.Advance(2500); // the pause, then the level message
            ASSERT_EQ(CurrentGame->Level(), 2);
            break;
        case LevelEnd::Aborted:
            dialogs.Answers = {mrYes};
            quiz->close();
            EXPECT_TRUE(CurrentGame->Ended());
            break;
        case LevelEnd::RevealEnded:
            timers.Advance(25000 + 4 * 4000);
            EXPECT_TRUE(CurrentGame->Ended());
            break;
        case LevelEnd::ReplacedByANewGame:
            NewGame();
            EXPECT_FALSE(CurrentGame->Ended());
            break;
        case LevelEnd::CannotBeDrawn:
            break;
        }
    }
    EXPECT_FALSE(quiz->isVisible());
    EXPECT_EQ(Panel().PossibleValues().Count(), 0);
    if (GetParam().end == LevelEnd::CannotBeDrawn)
        return;
    // The next level, or the next game, reads them again.
    if (GetParam().end == LevelEnd::Won || GetParam().end == LevelEnd::ReplacedByANewGame)
        StartNextLevel();
    else
        StartGame();
    ASSERT_TRUE(quiz->isVisible());
    EXPECT_EQ(Panel().PossibleValues().Count(), 6);
    EXPECT_EQ(Buttons().size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Quiz, LevelEnds,
                         ::testing::Values(LevelEndCase{"Won", LevelEnd::Won}, LevelEndCase{"Aborted", LevelEnd::Aborted},
                                           LevelEndCase{"RevealEnded", LevelEnd::RevealEnded},
                                           LevelEndCase{"ReplacedByANewGame", LevelEnd::ReplacedByANewGame},
                                           LevelEndCase{"CannotBeDrawn", LevelEnd::CannotBeDrawn}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
