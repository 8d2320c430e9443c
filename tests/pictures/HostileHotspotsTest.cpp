// Hotspot files found by fuzzing: every line whose numbers fit in 32 bits
// builds its region, hit-tests, centres, highlights and draws, at any zoom.

#include "CustomPictoz.h"
#include "FakeDialogs.h"
#include "TestFiles.h"
#include "gui/PaintBox.h"

#include <QTemporaryDir>
#include <QTest>
#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>

namespace {

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

struct Probe {
    QPoint at; // picture pixels, at 100 %
    QStringList names;
};

struct HostileFile {
    const char* file;
    std::vector<Probe> probes;
    std::vector<std::pair<QString, QPoint>> centres; // at 100 %
    std::optional<QPoint> inverted; // a pixel the first one's highlight covers at 100 %
};

void PrintTo(const HostileFile& file, std::ostream* os)
{
    *os << file.file;
}

class HostileHotspots : public ::testing::TestWithParam<HostileFile> {
protected:
    void SetUp() override
    {
        WritePicture(dir.filePath("p.jpg"), 200, 100);
        zones.SetPicturesDir(dir.path());
        zones.LoadHotspots(CorpusFile("hotspot_file", GetParam().file));
        zones.SetAutoScalePanel(true);
        zones.LoadPicture("p.jpg");
    }

    QStringList At(QPoint p) const
    {
        QStringList names;
        zones.HotspotsAt(p.x(), p.y(), names);
        return names;
    }

    QTemporaryDir dir;
    FakeDialogs dialogs;
    TCustomPictozones zones;
};

TEST_P(HostileHotspots, HitTestCentreHighlightAndDrawAtAnyZoom)
{
    const HostileFile& c = GetParam();
    EXPECT_EQ(zones.Regions().size(), size_t(zones.HotspotsDef().Count()));
    for (const Probe& probe : c.probes)
        EXPECT_EQ(At(probe.at), probe.names) << probe.at.x() << "," << probe.at.y();
    for (const auto& [name, centre] : c.centres)
        EXPECT_EQ(zones.HotspotCentre(name), centre) << name.toStdString();

    zones.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&zones));
    if (c.inverted) {
        zones.HighlightHotspot(c.centres.front().first);
        EXPECT_EQ(zones.PaintBox()->grab().toImage().pixelColor(*c.inverted), QColor(Qt::black));
    }
    zones.SetShowHotspots(true);
    for (const int scale : {100, 500, 1, 37}) {
        zones.SetScale(scale);
        for (const auto& [name, centre] : c.centres) {
            zones.HighlightHotspot(name);
            EXPECT_GE(zones.HotIndex(), 0);
            EXPECT_FALSE(zones.PaintBox()->grab().toImage().isNull());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, HostileHotspots,
    ::testing::Values(
        // Taller than a raster region can be made: it used to have no
        // region, and centring it dereferenced nothing.
        HostileFile{"hotspot-file-ellipse-null-region.hsf", {{{8, 50001}, {"A"}}, {{0, 2}, {}}, {{17, 50001}, {}}},
                    {{"A", {8, 50001}}},
                    std::nullopt},
        // Corners more than the int range apart: widths, centres and
        // corner sizes overflowed.
        HostileFile{"hotspot-file-int-overflow.hsf",
                    {{{100, 5}, {"A", "D"}}, {{kMin, 0}, {"A", "D"}}, {{kMax, 5}, {}}, {{0, 10}, {}}},
                    {{"A", {-1, 5}}, {"D", {-1, 5}}},
                    QPoint(100, 5)},
        // A zigzag of 100 vertices 40,000 pixels tall: its raster region
        // took half a minute to make.
        HostileFile{"hotspot-file-slow-polygon.hsf",
                    {{{100, 200}, {"Z"}}, {{600, 200}, {}}, {{3, 200}, {}}, {{990, 39590}, {"Z"}}},
                    {{"Z", {500, 19800}}},
                    QPoint(100, 50)}),
    [](const ::testing::TestParamInfo<HostileFile>& info) {
        std::string name = info.param.file;
        name = name.substr(std::string("hotspot-file-").size());
        name = name.substr(0, name.find('.'));
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

} // namespace
