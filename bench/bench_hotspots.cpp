// Hit test of one click on a world-sized map with 250 polygon hotspots of
// up to 100 vertices, loading a hotspots file of 100,000 lines (again and
// again in one process, and once in a fresh process, as a user's first
// load is), the cost of one hostile line: its region, a click, its centre
// and its highlight, whatever its coordinates; and the main window showing
// a file of 100,000 names against LoadHotspots of that file, with the
// memory the file costs at the start.

#include "CustomPictoz.h"
#include "PictozonesScrollBox.h"
#include "ProcessStatus.h"
#include "ShippedFolders.h"
#include "ZarnpickForms.h"
#include "browse/uListBrowseMaps.h"
#include "settings/uZarnController.h"
#include "trees/uZarnListView.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <vector>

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

// 100,000 lines over 40 pictures; false when the file cannot be written.
bool Write100kLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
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
    return true;
}

void BM_LoadHotspots100k(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.hsf");
    if (!Write100kLines(path))
        state.SkipWithError("cannot write the test file");
    TCustomPictozones zones;
    for (auto _ : state) {
        zones.LoadHotspots(path);
        benchmark::DoNotOptimize(zones.HotspotsDef().Count());
    }
    state.counters["lines"] = zones.HotspotsDef().Count();
}
BENCHMARK(BM_LoadHotspots100k)->Unit(benchmark::kMillisecond);

// The child's part of the cold load: the first LoadHotspots of the process,
// printed in microseconds.
constexpr char ColdLoadFlag[] = "--cold-load";

int LoadOnceInThisProcess(const QString& path)
{
    TCustomPictozones zones;
    const auto start = std::chrono::steady_clock::now();
    zones.LoadHotspots(path);
    const auto took = std::chrono::steady_clock::now() - start;
    std::printf("lines %d us %lld\n", zones.HotspotsDef().Count(),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
    return 0;
}

// The first load in a fresh process (the file in the page cache), as the
// program meets it when it shows a map set: each iteration starts this
// program again to load once, and times that load only.
void BM_LoadHotspots100kCold(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.hsf");
    if (!Write100kLines(path))
        state.SkipWithError("cannot write the test file");
    std::vector<double> loads;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ColdLoadFlag), path});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            state.SkipWithError("the child did not load the file");
            break;
        }
        const QList<QByteArray> words = child.readAllStandardOutput().simplified().split(' ');
        if (words.size() != 4 || words[1].toInt() < 99000) { // a few duplicates are dropped
            state.SkipWithError("the child loaded something else");
            break;
        }
        const double seconds = words[3].toDouble() / 1e6;
        state.SetIterationTime(seconds);
        loads.push_back(seconds * 1000);
    }
    if (!loads.empty()) {
        std::sort(loads.begin(), loads.end());
        state.counters["median_ms"] = loads[loads.size() / 2];
    }
}
BENCHMARK(BM_LoadHotspots100kCold)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);

// Lines shaped to be expensive: huge and tall shapes, zigzags, numbers
// at both ends of the int range.
QStringList HostileLines()
{
    const qint64 lo = std::numeric_limits<int>::min();
    const qint64 hi = std::numeric_limits<int>::max();
    QStringList lines;
    auto zigzag = [](qint64 top, qint64 bottom, qint64 left, qint64 right) {
        QString line = QStringLiteral("p.jpg/Zigzag=100;");
        for (int v = 0; v < 100; ++v)
            line += QStringLiteral("%1,%2;").arg(v % 2 ? right : left).arg(top + (bottom - top) * v / 99);
        return line;
    };
    lines << zigzag(0, 40000, 0, 1000) << zigzag(lo, hi, lo, hi) << zigzag(0, 8000, 0, 8000);
    lines << QStringLiteral("p.jpg/Tall=-3;0,0;16,100001;");
    lines << QStringLiteral("p.jpg/Huge=-3;%1,%1;%2,%2;").arg(lo).arg(hi);
    lines << QStringLiteral("p.jpg/Rounded=-2;%1,%1;%2,%2;%1,%1;").arg(lo).arg(hi);
    lines << QStringLiteral("p.jpg/Wide=-1;%1,0;%2,10;").arg(lo).arg(hi);
    lines << QStringLiteral("p.jpg/Band=4;%1,0;%2,0;%2,10;%1,10;").arg(lo).arg(hi);
    QString star = QStringLiteral("p.jpg/Star=100;");
    for (int v = 0; v < 100; ++v) // every edge crosses most others
        star += QStringLiteral("%1,%2;").arg(qint64(std::cos(v * 2.6) * 1e9)).arg(qint64(std::sin(v * 2.6) * 1e9));
    lines << star;
    return lines;
}

// One line at a time: regions built, one click, the centre, and the
// highlight pixels of a 2000 x 1500 view. Prints the worst line.
void BM_HostileLine(benchmark::State& state)
{
    const QStringList lines = HostileLines();
    TCustomPictozones zones;
    std::vector<double> best(static_cast<size_t>(lines.size()), std::numeric_limits<double>::max());
    QStringList names;
    for (auto _ : state) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            zones.FreeRegions(zones.HotspotsDef(), zones.Regions());
            zones.HotspotsDef().Clear();
            zones.HotspotsDef().Add(lines[i]);
            zones.BuildRegions(zones.HotspotsDef(), zones.Regions(), "p.jpg");
            zones.HotspotsAt(500, 500, names);
            const QString name = names.isEmpty() ? QString() : names.first();
            benchmark::DoNotOptimize(zones.HotspotCentre(name));
            const ValueRegion* region = zones.Regions().front().Region.get();
            if (region)
                benchmark::DoNotOptimize(region->Region(QRect(0, 0, 2000, 1500)));
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            best[static_cast<size_t>(i)] = std::min(best[static_cast<size_t>(i)], took.count());
        }
    }
    const auto worst = std::max_element(best.begin(), best.end());
    state.counters["worst_ms"] = *worst;
    state.SetLabel(lines[worst - best.begin()].section(u'=', 0, 0).toStdString());
}
BENCHMARK(BM_HostileLine)->Unit(benchmark::kMillisecond);

// --- Showing a file of 100,000 names in the main window ----------------------

constexpr char ShowFlag[] = "--show-names";

// 100,000 rectangles with distinct names on the World map, as a map set of
// many small places has them (about 45 bytes a line).
qint64 WriteNamesFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    std::mt19937 random(9);
    for (int i = 0; i < 100000; ++i)
        file.write(QStringLiteral("World.jpg/Place %1 %2=-1;%3,%4;%5,%6;\r\n")
                       .arg(i)
                       .arg(random() % 1000)
                       .arg(i % 2300)
                       .arg(i % 1000)
                       .arg(i % 2300 + 30)
                       .arg(i % 1000 + 15)
                       .toUtf8());
    return file.size();
}

double MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The child's part: starts the main window on the program folder given (its
// World folder holds "Names.hsf" and "World.hsf"; "Names" is the first
// tab, shown at the start), then shows the World tab and the Names tab
// again, timing the second, and LoadHotspots of Names.hsf. Prints
// "start_ms show_ms load_ms peak_kib", the peak of the start.
int ShowNamesOnce(const QString& folder)
{
    const ScopedProgramFolder program(folder);
    QTemporaryDir store;
    CreateSettings(store.filePath("registry.reg"), ProgramFolder());
    double startMs = 0;
    double showMs = 0;
    double loadMs = 0;
    long peakKiB = 0;
    {
        const auto start = std::chrono::steady_clock::now();
        TZarnpickForms forms(TZarnpickForms::TStart::MainWindowFirst);
        TListBrowseMaps* main = forms.Forms().ListBrowseMaps;
        main->show();
        main->repaint();
        startMs = MsSince(start);
        peakKiB = ProcessStatusKiB("VmHWM:");
        QTabBar* tabs = main->TabControl1();
        if (!main->CurrentPictozone() || tabs->count() != 2 || tabs->tabText(0) != QStringLiteral("Names")) {
            std::fprintf(stderr, "the start did not show the Names tab of the World map\n");
            return 1;
        }
        tabs->setCurrentIndex(1);
        main->repaint();
        const auto show = std::chrono::steady_clock::now();
        tabs->setCurrentIndex(0);
        main->repaint();
        showMs = MsSince(show);
        const bool withNames = QFileInfo(folder + QStringLiteral("World/Names.hsf")).size() > 0;
        if (withNames && main->HotSpotList()->count() < 99000) {
            std::fprintf(stderr, "the list shows %d names\n", main->HotSpotList()->count());
            return 1;
        }
        TCustomPictozones zones;
        const auto load = std::chrono::steady_clock::now();
        zones.LoadHotspots(folder + QStringLiteral("World/Names.hsf"));
        loadMs = MsSince(load);
        main->hide();
    }
    DestroySettings();
    std::printf("%.3f %.3f %.3f %ld\n", startMs, showMs, loadMs, peakKiB);
    return 0;
}

struct ShowFigures {
    double StartMs = 0;
    double ShowMs = 0;
    double LoadMs = 0;
    long PeakKiB = 0;
};

std::optional<ShowFigures> RunShowChild(const QString& folder)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ShowFlag), folder});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> words = child.readAllStandardOutput().simplified().split(' ');
    if (words.size() != 4)
        return std::nullopt;
    return ShowFigures{words[0].toDouble(), words[1].toDouble(), words[2].toDouble(), words[3].toLong()};
}

// Each iteration a fresh process: the start with the file, then the tab of
// the file shown again (TabControl1Change and the repaint), against
// LoadHotspots of the same file in that process. The memory the file
// costs is the peak of a start with it beyond that of a start without it,
// per byte of the file: a process's peak only grows, so it is taken once,
// from the first pair of processes, and printed, not aggregated.
void BM_ShowHotspotFile100k(benchmark::State& state)
{
    QTemporaryDir with;
    QTemporaryDir without;
    const QString withFolder = with.path() + u'/';
    const QString withoutFolder = without.path() + u'/';
    CopyShippedFolders(withFolder, {QStringLiteral("Components"), QStringLiteral("World")});
    CopyShippedFolders(withoutFolder, {QStringLiteral("Components"), QStringLiteral("World")});
    const qint64 fileBytes = WriteNamesFile(withFolder + QStringLiteral("World/Names.hsf"));
    // The same two tabs, the first one empty.
    QFile empty(withoutFolder + QStringLiteral("World/Names.hsf"));
    if (fileBytes == 0 || !empty.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the test files");
        return;
    }
    empty.close();
    static bool memoryPrinted = false;
    std::vector<double> shows;
    std::vector<double> loads;
    for (auto _ : state) {
        const std::optional<ShowFigures> figures = RunShowChild(withFolder);
        if (!figures) {
            state.SkipWithError("the child did not show the file");
            break;
        }
        state.SetIterationTime(figures->ShowMs / 1000);
        shows.push_back(figures->ShowMs);
        loads.push_back(figures->LoadMs);
        if (!memoryPrinted) {
            memoryPrinted = true;
            const std::optional<ShowFigures> plain = RunShowChild(withoutFolder);
            if (plain)
                std::printf("start with 100,000 names: %.1f ms, without: %.1f ms; peak memory for the file "
                            "(%.1f MB, %lld lines): %.1f bytes per byte, %.0f bytes per line (target <= 10 per byte)\n",
                            figures->StartMs, plain->StartMs, double(fileBytes) / 1e6, 100000LL,
                            double(figures->PeakKiB - plain->PeakKiB) * 1024 / double(fileBytes),
                            double(figures->PeakKiB - plain->PeakKiB) * 1024 / 100000);
        }
    }
    if (shows.empty())
        return;
    std::sort(shows.begin(), shows.end());
    std::sort(loads.begin(), loads.end());
    state.counters["show_ms"] = shows[shows.size() / 2];
    state.counters["load_ms"] = loads[loads.size() / 2];
    state.counters["show_per_load"] = shows[shows.size() / 2] / loads[loads.size() / 2];
}
BENCHMARK(BM_ShowHotspotFile100k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], ColdLoadFlag) == 0)
        return LoadOnceInThisProcess(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], ShowFlag) == 0)
        return ShowNamesOnce(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
