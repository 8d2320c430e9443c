// Readings of hotspot files shared while held, and read again once the
// file changed or nobody holds them.

#include "HotspotFileReadings.h"
#include "PictozonesScrollBox.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Readings : public ::testing::Test {
protected:
    QString File() const { return dir.filePath("a.hsf"); }

    QTemporaryDir dir;
    THotspotFileReadings readings;
};

TEST_F(Readings, AReadingHeldIsSharedUntilTheFileChanges)
{
    WriteBytes(File(), "a.bmp/One=-1;1,1;5,5;\r\na.bmp/Two=-1;1,1;5,5;\r\n");
    const THotspotFileReadings::TReading first = readings.Read(File());
    EXPECT_EQ(first->Lines, (QStringList{"a.bmp/One=-1;1,1;5,5;", "a.bmp/Two=-1;1,1;5,5;"}));
    EXPECT_EQ(readings.Read(File()), first);
    EXPECT_EQ(readings.HeldCount(), 1);

    // Written again (another size): read again, whoever holds the old one.
    WriteBytes(File(), "a.bmp/Three=-1;1,1;5,5;\r\n");
    const THotspotFileReadings::TReading second = readings.Read(File());
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Lines, QStringList{"a.bmp/Three=-1;1,1;5,5;"});

    // Beyond the bound it is too large, held or not.
    EXPECT_THROW(readings.Read(File(), 8), EFileTooLarge);
    EXPECT_THROW(readings.Read(dir.filePath("none.hsf")), EFOpenError);
}

TEST_F(Readings, NothingIsHeldOnceItsHoldersLetGo)
{
    WriteBytes(File(), "a.bmp/One=-1;1,1;5,5;\r\n");
    readings.Read(File());
    EXPECT_EQ(readings.HeldCount(), 0);
    for (int i = 0; i < 200; ++i) {
        WriteBytes(dir.filePath(QString("f%1.hsf").arg(i)), "x\r\n");
        readings.Read(dir.filePath(QString("f%1.hsf").arg(i)));
    }
    EXPECT_EQ(readings.HeldCount(), 0);
}

// Held gives only what another reader holds of the file as it is now, and
// neither reads nor keeps anything itself.
TEST_F(Readings, HeldGivesOnlyAReadingHeldOfTheFileAsItIs)
{
    WriteBytes(File(), "a.bmp/One=-1;1,1;5,5;\r\n");
    EXPECT_EQ(readings.Held(File()), nullptr);
    EXPECT_EQ(readings.Held(dir.filePath("none.hsf")), nullptr);
    EXPECT_EQ(readings.HeldCount(), 0);
    THotspotFileReadings::TReading first = readings.Read(File());
    EXPECT_EQ(readings.Held(File()), first);
    EXPECT_EQ(readings.Held(File(), 8), nullptr) << "beyond the bound";
    WriteBytes(File(), "a.bmp/Three=-1;1,1;5,5;\r\n");
    EXPECT_EQ(readings.Held(File()), nullptr) << "changed since";
    first = readings.Read(File());
    first.reset();
    EXPECT_EQ(readings.Held(File()), nullptr) << "let go";
}

// Two picture boxes over the same file hold its lines' texts once.
TEST_F(Readings, BoxesOfOneFileShareItsLines)
{
    WriteBytes(File(), "a.bmp/One=-1;1,1;5,5;\r\na.bmp/Two=-1;1,1;5,5;\r\n");
    TPictozonesScrollBox first;
    TPictozonesScrollBox second;
    for (TPictozonesScrollBox* box : {&first, &second}) {
        box->SetFileReadings(&readings);
        box->SetPicturesDir(dir.path() + '/');
    }
    first.SetHotSpotFiles({"a.hsf"});
    second.LoadHotSpotFile("a.hsf", true);
    const TStringList& a = first.Pictozones()->HotspotsDef();
    const TStringList& b = second.Pictozones()->HotspotsDef();
    ASSERT_EQ(a.Count(), 2);
    ASSERT_EQ(b.Count(), 2);
    EXPECT_EQ(a[1].constData(), b[1].constData());
    EXPECT_TRUE(second.IsHotspotIn("two"));
    EXPECT_EQ(readings.HeldCount(), 1);
}

} // namespace
