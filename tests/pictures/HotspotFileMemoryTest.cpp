// What reading a hotspot file costs, by every reader of the picture layer:
// a file of one line repeated millions of times (a small download once
// zipped) costs about what its bytes cost, not a text per line.

#include "PeakMemory.h"
#include "PictozonesScrollBox.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct RepeatedFile {
    const char* Name;
    QByteArray Line; // with its end
    int Times;
    int DistinctLines;
    QString Target; // of the line, or empty
};

const RepeatedFile kFiles[] = {
    {"a letter", "a\n", 1 << 20, 1, {}},
    {"an empty line", "\r\n", 1 << 20, 1, {}},
    {"a hotspot", "p.bmp/Lake=-1;1,1;5,5;\r\n", 1 << 16, 1, "Lake"},
};

struct Reader {
    const char* Name;
    // Reads the file (in the box's folder) as the program does.
    std::function<void(TPictozonesScrollBox& box, const QString& file, QStringList& names)> Read;
};

const Reader kReaders[] = {
    {"LoadHotspots", [](TPictozonesScrollBox& box, const QString& file,
                        QStringList&) { box.Pictozones()->LoadHotspots(box.PicturesDir() + file); }},
    {"HotSpotFiles", [](TPictozonesScrollBox& box, const QString& file, QStringList&) { box.SetHotSpotFiles({file}); }},
    {"LoadHotSpotFile",
     [](TPictozonesScrollBox& box, const QString& file, QStringList&) { box.LoadHotSpotFile(file, true); }},
    {"LoadHotSpotNames", [](TPictozonesScrollBox& box, const QString& file, QStringList& names) {
         box.Pictozones()->HotspotsDef().AddStrings(
             TPictozonesScrollBox::LoadHotSpotNames(box.PicturesDir() + file, names));
     }},
};

TEST(HotspotFileMemory, EveryReaderOfRepeatedLinesTakesAboutTheFilesBytes)
{
    if (!PeakMemory::Available())
        GTEST_SKIP() << "memory is weighed under the address sanitizer only";
    QTemporaryDir dir;
    WritePicture(dir.filePath("p.bmp"), 40, 30);
    for (const RepeatedFile& file : kFiles) {
        const QByteArray bytes = file.Line.repeated(file.Times);
        WriteBytes(dir.filePath("big.hsf"), bytes);
        for (const Reader& reader : kReaders) {
            SCOPED_TRACE(std::string(file.Name) + ", " + reader.Name);
            TPictozonesScrollBox box;
            box.SetPicturesDir(dir.path());
            box.SetPicturePath(dir.filePath("p.bmp"));
            ASSERT_TRUE(box.EnsureImageLoaded()); // lines of the shown picture get regions
            QStringList names;
            {
                const PeakMemory peak;
                reader.Read(box, "big.hsf", names);
                EXPECT_LE(peak.Peak(), 10 * size_t(bytes.size()));
            }
            EXPECT_EQ(box.Pictozones()->HotspotsDef().Count(), file.DistinctLines);
            // The names of the quiz: one for every line that has one.
            if (reader.Name == std::string("LoadHotSpotNames"))
                EXPECT_EQ(names.size(), file.Target.isEmpty() ? 0 : file.Times);
            // The box's own readers hold the names and build the regions.
            const bool boxReader = reader.Name == std::string("HotSpotFiles") || reader.Name == std::string("LoadHotSpotFile");
            if (boxReader && !file.Target.isEmpty()) {
                EXPECT_TRUE(box.IsHotspotIn(file.Target.toUpper()));
                EXPECT_EQ(box.Pictozones()->Regions().size(), 1u);
            }
        }
    }
}

} // namespace
