// What reading a hotspot file costs, by every reader of the picture layer:
// a file of one line repeated millions of times (a small download once
// zipped) costs about what its bytes cost, not a text per line.

#include "PeakMemory.h"
#include "PictozonesScrollBox.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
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

// A box holds the name of each line it loads, so that the quiz can ask
// for it: a name of megabytes is held as part of its line, which the box
// keeps anyway, not as a copy beside it; also where the unlabelled-picture
// rule changes the line (it changes the picture's name). The name stays
// held, exactly, after another file replaced the lines.
TEST(HotspotFileMemory, ABoxHoldsALongNameAsPartOfItsLine)
{
    if (!PeakMemory::Available())
        GTEST_SKIP() << "memory is weighed under the address sanitizer only";
    QTemporaryDir dir;
    WritePicture(dir.filePath("p.bmp"), 40, 30);
    const QString name = QString(1 << 21, u'N');
    WriteBytes(dir.filePath("long.hsf"), "p.bmp/" + name.toLatin1() + "=-1;1,1;5,5;\r\n");
    WriteBytes(dir.filePath("other.hsf"), "p.bmp/Lake=-1;1,1;5,5;\r\n");
    // What the line takes as text, and a little.
    const size_t line = 2 * size_t(name.size()) + 65536;
    for (const bool mute : {false, true}) {
        for (const Reader& reader : kReaders) {
            const bool boxReader = reader.Name == std::string("HotSpotFiles") || reader.Name == std::string("LoadHotSpotFile");
            if (!boxReader)
                continue;
            SCOPED_TRACE(std::string(reader.Name) + (mute ? ", unlabelled" : ""));
            TPictozonesScrollBox box;
            box.SetPicturesDir(dir.path());
            box.SetPicturePath(dir.filePath("p.bmp"));
            box.SetMute(mute);
            ASSERT_TRUE(box.EnsureImageLoaded());
            QStringList names;
            {
                const PeakMemory peak;
                reader.Read(box, "long.hsf", names);
                EXPECT_LE(size_t(std::max<std::ptrdiff_t>(peak.Now(), 0)), line);
            }
            ASSERT_EQ(box.Pictozones()->HotspotsDef().Count(), 1);
            EXPECT_TRUE(box.Pictozones()->HotspotsDef()[0].startsWith(mute ? "m.bmp/NNN" : "p.bmp/NNN"));
            reader.Read(box, "other.hsf", names);
            EXPECT_TRUE(box.IsHotspotIn(name.toLower()));
            EXPECT_FALSE(box.IsHotspotIn(name.chopped(1)));
            EXPECT_FALSE(box.IsHotspotIn(name.chopped(1) + u'M'));
            EXPECT_TRUE(box.IsHotspotIn("LAKE"));
        }
    }
}

} // namespace
