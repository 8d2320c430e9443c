// Scan of a program folder holding 10,000 hotspot files in 1,000 folders
// into the hotspot-file tree, as the selected-hotspots dialog does it at
// start and at every refresh (scan, removal of empty folders, check all).

#include "core/ProgramFolder.h"
#include "trees/uHSFTreeView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

bool WriteFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("m.jpg/Place=-1;0,0;5,5;\r\n") > 0;
}

// 20 regions of 49 countries each: 1,000 folders, 10 hotspot files and
// one picture in each.
bool MakeWorld(const QString& root)
{
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::blue);
    if (!QDir().mkpath(root + "Components") || !icon.save(root + "Components/map.bmp") ||
        !icon.save(root + "Components/hsf2.bmp"))
        return false;
    int folders = 0;
    for (int region = 0; region < 20; ++region) {
        const QString regionDir = root + QStringLiteral("maps/Region %1/").arg(region);
        for (int country = -1; country < 49; ++country) {
            const QString dir = country < 0 ? regionDir : regionDir + QStringLiteral("Country %1/").arg(country);
            if (!QDir().mkpath(dir) || !WriteFile(dir + "map.jpg"))
                return false;
            for (int file = 0; file < 10; ++file)
                if (!WriteFile(dir + QStringLiteral("layer %1.hsf").arg(file)))
                    return false;
            ++folders;
        }
    }
    return folders == 1000;
}

// range(0): 1 when the tree is on screen (a refresh while the dialog is
// open), 0 when not (the scan at start).
void BM_HsfTreeScan10k(benchmark::State& state)
{
    const bool shown = state.range(0) != 0;
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    if (!MakeWorld(root)) {
        state.SkipWithError("cannot build the program folder");
        return;
    }
    const ScopedProgramFolder program(root);
    int files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<THSFTreeView>();
        if (shown) {
            tree->resize(260, 400);
            tree->show();
            QApplication::processEvents();
        }
        state.ResumeTiming();
        tree->SetDirectory(root);
        if (shown)
            QApplication::processEvents(); // the repaint the scan asked for
        files = static_cast<int>(tree->Files().size());
        benchmark::DoNotOptimize(tree->Count());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["files"] = files;
}
BENCHMARK(BM_HsfTreeScan10k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
