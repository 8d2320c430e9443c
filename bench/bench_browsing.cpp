// Memory while browsing: the main window on the sample maps laid beside this
// program, each map set shown in turn (picture, tabs, hotspot list), round
// after round. Once the picture cache is full, more rounds must not make the
// process grow: prints the resident memory the rounds add per 100 rounds,
// and what the shown boxes hold of names, beside the target.

#include "PictozonesScrollBox.h"
#include "ProcessStatus.h"
#include "ZarnpickForms.h"
#include "browse/uListBrowseMaps.h"
#include "core/ProgramFolder.h"
#include "settings/uZarnController.h"
#include "trees/uPictozonesTreeView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <vector>

namespace {

constexpr int kWarmRounds = 3; // the picture cache is full after the first
constexpr int kMeasuredRounds = 100;
constexpr double kTargetMiBPer100 = 2.0;

// Resident memory once the heap has given back what it can: what is left
// is what the program holds.
double SettledResidentMiB()
{
    malloc_trim(0);
    return static_cast<double>(ResidentKiB()) / 1024.0;
}

void BM_BrowsingRounds(benchmark::State& state)
{
    QTemporaryDir store; // fresh settings
    CreateSettings(store.filePath("registry.reg"), ProgramFolder());
    double growthPer100 = 0;
    double heldNamesPerRound = 0;
    bool shownAll = true;
    for (auto _ : state) {
        TZarnpickForms forms(TZarnpickForms::TStart::MainWindowFirst);
        TListBrowseMaps* main = forms.Forms().ListBrowseMaps;
        main->show();
        QApplication::processEvents();
        TPictozonesTreeView* tree = main->TreeView();
        // The nodes that show a map: each set's folder (its ".jpg" maps are
        // reached only that way).
        std::vector<TTreeNode*> maps;
        for (TTreeNode* node = tree->FirstNode(); node; node = node->GetNext())
            if (node->Parent() && node->Parent() == tree->FirstNode())
                maps.push_back(node);
        const auto heldNames = [&] {
            qsizetype names = 0;
            for (const TPictozonesScrollBox* box : main->findChildren<TPictozonesScrollBox*>())
                names += box->HotSpotsList().size();
            return names;
        };
        const auto round = [&] {
            for (TTreeNode* node : maps) {
                tree->SetSelected(node);
                QApplication::processEvents(); // painted as a user sees it
                shownAll = shownAll && main->CurrentPictozone() && main->CurrentPictozone()->Loaded();
            }
        };
        for (int i = 0; i < kWarmRounds; ++i)
            round();
        const double before = SettledResidentMiB();
        const qsizetype namesBefore = heldNames();
        for (int i = 0; i < kMeasuredRounds; ++i)
            round();
        growthPer100 = (SettledResidentMiB() - before) * 100.0 / kMeasuredRounds;
        heldNamesPerRound = static_cast<double>(heldNames() - namesBefore) / kMeasuredRounds;
        state.counters["maps"] = static_cast<double>(maps.size());
        main->close();
    }
    DestroySettings();
    if (!shownAll)
        state.SkipWithError("a map was not shown: are the sample maps beside the program?");
    state.counters["rss_MiB_per_100_rounds"] = growthPer100;
    state.counters["names_held_per_round"] = heldNamesPerRound;
    std::printf("resident memory added per 100 rounds after %d warm rounds: %.2f MiB (target < %.0f MiB)\n",
                kWarmRounds, growthPer100, kTargetMiBPer100);
    std::printf("hotspot names the boxes hold more per round: %.1f (target 0)\n", heldNamesPerRound);
}
BENCHMARK(BM_BrowsingRounds)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
