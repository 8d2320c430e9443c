// A new game over a hotspot file from the web: one line repeated millions
// of times takes about the file's bytes to set up, however many names the
// draw weighs.

#include "PeakMemory.h"
#include "QuizFixture.h"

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

} // namespace
