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

} // namespace

