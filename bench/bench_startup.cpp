// Start-up to the first painted main window, offscreen, on the sample maps
// laid beside this program (the build's bin/ folder): settings, every
// window of the start, the main window's first show (scan, tree, picture
// boxes, the selected map loaded) and its first paint.

#include "PictozonesScrollBox.h"
#include "ZarnpickForms.h"
#include "core/ProgramFolder.h"
#include "uListBrowseMaps.h"
#include "uZarnController.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void BM_StartUpToFirstPaint(benchmark::State& state)
{
    bool painted = false;
    for (auto _ : state) {
        QTemporaryDir store; // a first start: no settings yet
        CreateSettings(store.filePath("registry.reg"), ProgramFolder());
        {
            TZarnpickForms forms;
            TListBrowseMaps* main = forms.Forms().ListBrowseMaps;
            main->show();
            main->repaint();
            if (TPictozonesScrollBox* box = main->CurrentPictozone())
                box->viewport()->repaint();
            painted = main->CurrentPictozone() != nullptr;
            state.PauseTiming();
            main->hide();
        }
        DestroySettings();
        state.ResumeTiming();
    }
    if (!painted)
        state.SkipWithError("no map was shown: are the sample maps beside the program?");
    state.counters["rss_MiB"] = static_cast<double>(ResidentKiB()) / 1024.0;
}
BENCHMARK(BM_StartUpToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
