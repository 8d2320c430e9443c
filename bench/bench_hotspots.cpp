// Hit test of one click on a world-sized map with 250 polygon hotspots of
// up to 100 vertices, and loading a hotspots file of 100,000 lines.

#include "CustomPictoz.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

// 250 irregular polygons in a 25 x 10 grid over a 2000 x 1000 picture.
QStringList WorldLines(const QString& picture, int vertices)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(0.55, 1.0);
    QStringList lines;
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 25; ++col) {
            const double cx = col * 80 + 40;
            const double cy = row * 100 + 50;
            QString line = QStringLiteral("%1/Country %2 %3=%4;").arg(picture).arg(row).arg(col).arg(vertices);
            for (int v = 0; v < vertices; ++v) {
                const double angle = 2 * M_PI * v / vertices;
                const double r = jitter(random);
                line += QStringLiteral("%1,%2;").arg(int(cx + 42 * r * std::cos(angle))).arg(int(cy + 52 * r * std::sin(angle)));
            }
            lines << line;
        }
    }
    return lines;
}

void BM_HotspotsAtOneClick(benchmark::State& state)
{
    TCustomPictozones zones;
    zones.HotspotsDef().AddStrings(WorldLines("world.jpg", static_cast<int>(state.range(0))));
    zones.BuildRegions(zones.HotspotsDef(), zones.Regions(), "world.jpg");
    zones.SetScale(150);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(0, 2999);
    std::uniform_int_distribution<int> y(0, 1499);
    QStringList names;
    int hits = 0;
    for (auto _ : state) {
        hits += zones.HotspotsAt(x(random), y(random), names) ? 1 : 0;
        benchmark::DoNotOptimize(names);
    }
    state.counters["hit_rate"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HotspotsAtOneClick)->Arg(100)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_LoadHotspots100k(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.hsf");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the test file");
        std::mt19937 random(3);
        for (int i = 0; i < 100000; ++i) {
            const int picture = i % 40;
            file.write(QStringLiteral("map%1.jpg/Place %2=-1;%3,%4;%5,%6;\r\n")
                           .arg(picture)
                           .arg(random() % 1000000)
                           .arg(i % 2000)
                           .arg(i % 1000)
                           .arg(i % 2000 + 30)
                           .arg(i % 1000 + 20)
                           .toUtf8());
        }
    }
    TCustomPictozones zones;
    for (auto _ : state) {
        zones.LoadHotspots(path);
        benchmark::DoNotOptimize(zones.HotspotsDef().Count());
    }
    state.counters["lines"] = zones.HotspotsDef().Count();
}
BENCHMARK(BM_LoadHotspots100k)->Unit(benchmark::kMillisecond);

} // namespace
