// Load From File of a file from the web: a file of one line repeated
// millions of times takes about its bytes, not a text per line.

#include "EditorFixture.h"
#include "PeakMemory.h"

namespace {

using EditorLoadsAFile = EditorOnMap;

TEST_F(EditorLoadsAFile, RepeatedLinesTakeAboutTheFilesBytes)
{
    if (!PeakMemory::Available())
        GTEST_SKIP() << "memory is weighed under the address sanitizer only";
    const struct {
        const char* Name;
        QByteArray Bytes;
        QStringList Lines;
    } cases[] = {
        {"a letter", QByteArray("a\n").repeated(1 << 20), {"a"}},
        {"a hotspot", QByteArray("map.bmp/Lake=-1;10,10;50,40;\r\n").repeated(1 << 16), {"map.bmp/Lake=-1;10,10;50,40;"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = dir.filePath("big.hsf");
        WriteBytes(file, c.Bytes);
        RunEditor(zones, [&](THSEditForm& e) {
            dialogs.FileNames = {file};
            const PeakMemory peak;
            e.LoadFromFileClick();
            EXPECT_LE(peak.Peak(), 10 * size_t(c.Bytes.size()));
            EXPECT_EQ(e.WorkCopy()->HotspotsDef().Lines(), c.Lines);
        });
        EXPECT_TRUE(dialogs.Errors.isEmpty());
    }
}

} // namespace
