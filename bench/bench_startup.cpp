// Start-up to the first painted main window, offscreen, on the sample maps
// laid beside this program (the build's bin/ folder): settings, every
// window of the start, the main window's first show (scan, tree, picture
// boxes, the selected map loaded) and its first paint. Then the same with
// 100,000 more hotspots of 20 vertices on the World map (a 20 MB file), with
// the memory it takes per byte of the file.

#include "ShippedFolders.h"
#include "PictozonesScrollBox.h"
#include "ProcessStatus.h"
#include "ZarnpickForms.h"
#include "core/ProgramFolder.h"
#include "browse/uListBrowseMaps.h"
#include "settings/uZarnController.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <QDir>
#include <QDirIterator>
#include <cstdio>
#include <random>
#include <string>

namespace {

// One start to the first paint; false when no map was shown. With a state,
// the closing afterwards is not timed.
bool StartOnce(benchmark::State* state = nullptr)
{
    QTemporaryDir store; // a first start: no settings yet
    CreateSettings(store.filePath("registry.reg"), ProgramFolder());
    bool painted = false;
    {
        // As the program starts: the hidden windows come after the first frame.
        TZarnpickForms forms(TZarnpickForms::TStart::MainWindowFirst);
        TListBrowseMaps* main = forms.Forms().ListBrowseMaps;
        main->show();
        main->repaint();
        if (TPictozonesScrollBox* box = main->CurrentPictozone())
            box->viewport()->repaint();
        painted = main->CurrentPictozone() != nullptr;
        if (state)
            state->PauseTiming();
        main->hide();
    }
    DestroySettings();
    if (state)
        state->ResumeTiming();
    return painted;
}

void BM_StartUpToFirstPaint(benchmark::State& state)
{
    bool painted = false;
    for (auto _ : state)
        painted = StartOnce(&state);
    if (!painted)
        state.SkipWithError("no map was shown: are the sample maps beside the program?");
    state.counters["rss_MiB"] = static_cast<double>(ResidentKiB()) / 1024.0;
}
BENCHMARK(BM_StartUpToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

// A program folder with the World map only, whose hotspot file has 100,000
// more lines of 20 vertices each. Returns the size of that file.
qint64 MakeBigWorldFolder(const QString& folder)
{
    CopyShippedFolders(folder, {QStringLiteral("Components"), QStringLiteral("World")});
    QFile hsf(folder + QStringLiteral("World/World.hsf"));
    if (!hsf.open(QIODevice::Append))
        return 0;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> cx(30, 2370), cy(30, 990), jitter(-30, 30);
    for (int i = 0; i < 100000; ++i) {
        const int x = cx(random);
        const int y = cy(random);
        QByteArray line = QStringLiteral("World.jpg/Place %1=20;").arg(i, 6, 10, QChar(u'0')).toUtf8();
        for (int v = 0; v < 20; ++v)
            line += QByteArray::number(x + jitter(random)) + ',' + QByteArray::number(y + jitter(random)) + ';';
        hsf.write(line + "\r\n");
    }
    return hsf.size();
}

void BM_StartUpWith100kHotspots(benchmark::State& state)
{
    // A start on the sample maps first: what a start takes anyway is not
    // counted against the file.
    StartOnce();
    const long before = ProcessStatusKiB("VmHWM:");
    QTemporaryDir folder;
    const qint64 fileBytes = MakeBigWorldFolder(folder.path() + u'/');
    const ScopedProgramFolder program(folder.path());
    long peak = 0;
    bool painted = true;
    for (auto _ : state) {
        painted = StartOnce() && painted;
        peak = std::max(peak, ProcessStatusKiB("VmHWM:"));
    }
    if (!painted)
        state.SkipWithError("the World map was not shown");
    state.counters["file_MiB"] = double(fileBytes) / (1024 * 1024);
    // The peak of resident memory beyond that of a start on the sample
    // maps, per byte of the hotspot file. A process's peak only grows: it
    // is right for the first repetition only, so it is printed then, not
    // aggregated over repetitions.
    static bool printed = false;
    if (!printed) {
        printed = true;
        std::printf("start with 100,000 more hotspots of 20 vertices: peak memory %.1f bytes per byte of the "
                    "%.1f MB file (target <= 8)\n",
                    double(peak - before) * 1024 / double(fileBytes), double(fileBytes) / 1e6);
    }
}
BENCHMARK(BM_StartUpWith100kHotspots)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
