// The hotspot report, byte for byte against small fixtures.

#include "HotspotReport.h"
#include "QtPrinters.h"
#include "core/Exceptions.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads a fixture from the test data folder. If it cannot be opened, the test fails here and
// readAll returns an empty array, so the comparison that uses it fails too.
QByteArray Fixture(const char* name)
{
    QFile file(QStringLiteral(ZARN_EDITOR_TEST_DATA "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

TStringList Lines(const QStringList& lines)
{
    TStringList list(true);
    list.AddStrings(lines);
    return list;
}

TEST(HotspotReport, MatchesTheFixtures)
{
    const QString lake = "map1.jpg/Lake=3;10,10;50,10;30,40;";
    struct Case {
        const char* Fixture;
        QString Name;
        QStringList Lines;
    };
    const Case cases[] = {
        {"report_empty.txt", "Europe", {}},
        {"report_polygon.txt", "Europe", {lake}},
        // The line that does not decode is counted but gets no entry.
        {"report_shapes.txt",
         "Europe",
         {"map1.jpg/Park=-1;12,30;80,75;", "map1.jpg/Pond=-3;1,2;3,4;", "map1.jpg/Bay=-2;0,0;40,40;5,5;",
          "map1.jpg/Bad=x;"}},
        {"report_two_pictures.txt", "Europe", {lake, "MAP1.JPG/Cape=-1;1,1;5,5;"}},
        {"report_unnamed.txt", "", {lake}},
    };
    for (const Case& c : cases) {
        // A fixed date string keeps the fixtures independent of the day and the locale. The
        // locale-based date is checked separately, through ReportHeading.
        const TReportHeading heading{c.Name, "12/17/26"};
        // The comparison is on UTF-8 bytes, so spacing and line endings must match the fixture
        // exactly.
        EXPECT_EQ(HotspotReportText(heading, Lines(c.Lines)).toUtf8(), Fixture(c.Fixture)) << c.Fixture;
    }
}

TEST(HotspotReport, SavedToAFileAsItReads)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("report.txt");
    // The file written must be byte for byte the same polygon fixture that HotspotReportText is
    // checked against.
    SaveHotspotReport(file, {"Europe", "12/17/26"}, Lines({"map1.jpg/Lake=3;10,10;50,10;30,40;"}));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), Fixture("report_polygon.txt"));
    // A folder that does not exist: an error naming the file.
    try {
        // Expected to throw. If the call returns normally, the test records a failure.
        SaveHotspotReport(dir.filePath("missing/report.txt"), {"Europe", "12/17/26"}, Lines({}));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains("missing/report.txt")) << e.Message().toStdString();
    }
}

TEST(HotspotReport, StopsBetweenLinesWhenAsked)
{
    const TStringList lines = Lines({"a.jpg/A=-1;0,0;1,1;", "a.jpg/B=-1;0,0;1,1;", "a.jpg/C=-1;0,0;1,1;"});
    QStringList written;
    std::vector<std::pair<int, int>> steps;
    // The progress callback receives a line index and the total count, and false stops the report.
    // Here 0 < 1 continues and 1 < 1 stops, which leaves B in the output but C out of it.
    const bool complete = WriteHotspotReport(
        {"Set", "d"}, lines, [&](const QString& line) { written << line; },
        [&](int line, int count) {
            steps.emplace_back(line, count);
            return line < 1;
        });
    EXPECT_FALSE(complete);
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}}));
    // mid(7) skips what the test takes to be seven heading lines. Next come a blank line and the
    // picture heading, then two lines per hotspot with the points indented.
    EXPECT_EQ(written.mid(7), (QStringList{"", "Picture: a.jpg", "Rectangle A", "          0,0;1,1;", "Rectangle B",
                                           "          0,0;1,1;"}));
}

TEST(HotspotReport, TheDateFollowsTheUsersShortFormat)
{
    const QDate day(2026, 12, 17);
    // The expected date is built with the same system short format, since its text depends on the
    // machine's locale.
    EXPECT_EQ(ReportHeading("Europe", day).Date, QLocale::system().toString(day, QLocale::ShortFormat));
    EXPECT_EQ(ReportHeading("Europe", day).Name, "Europe");
}

} // namespace
